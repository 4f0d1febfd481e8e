#pragma once
// A list whose rows show a picture and a caption: column 1 the row's picture, fitted into its
// cell (shrunk to fit, proportions kept, never enlarged, centred), the other columns the row's
// caption, centred and wrapped. The base of the lists of layout objects and overlay graphics:
// a subclass counts the rows and gives their pictures and captions, and Refresh shows them.
// A click on a row selects it, Shift extends the selection and Control toggles a row; a change
// of the selection sends the list's event (mListSelection). Rows and columns from 1.
//
// A view resource names the class on a QTableWidget; its property `columns` gives the number of
// columns (2 when absent).

#include "windows/framework/Controls.h"

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

class TBaseImportList : public TControl {
public:
    TBaseImportList() : TControl(mListSelection) {}

    virtual int CountRows() const { return 0; }
    // The picture of the row; a null image draws nothing.
    virtual QImage GetPicture(int row) const;
    virtual std::string GetText(int row, int column) const;
    // Adds a record (a picture, its mask, a name and a number) to the subclass's list.
    virtual void AddRecord(const QImage& picture, const QImage& mask, const std::string& name, long reference);
    // Deletes the selected rows' records.
    virtual void Delete() {}

    // Shows the rows again, as the subclass now counts and describes them.
    void Refresh();
    // The selected rows, ascending.
    std::vector<int> GetSelectedRows() const;
    void SelectRow(int row);
    void ClearSelection();

protected:
    void ConnectWidget() override;
};

// Where a picture of `picture` size is drawn in `cell`: at its own size when it fits, else
// shrunk by the larger of its height and width percentages, centred.
QRect pictureRectInCell(QSize picture, const QRect& cell);
// Where a caption is drawn: the cell less a margin at top and bottom that centres one line in a
// row of `rowHeight`, its right edge 1 pixel in; a caption wider than 120 pixels gets 10 more
// pixels above and below (it wraps onto more lines).
QRect captionRectInCell(const QRect& cell, int rowHeight, int lineHeight, int textWidth);
