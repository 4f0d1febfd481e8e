/*
 * Asks the operator for a colour through Qt's dialog, reached through a replaceable function
 * pointer, and shows a colour on a widget; channels stay 16 bits wide except in the style sheet.
 */
#include "windows/framework/ColorPicker.h"

#include "windows/framework/Widgets.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <string>

namespace {

// The prompt is passed with its length because a string_view need not end in a null.
bool pickWithDialog(std::string_view prompt, RGBColor& color) {
    const QColor start = QColor::fromRgba64(color.red, color.green, color.blue);
    const QColor picked =
        QColorDialog::getColor(start, nullptr, QString::fromUtf8(prompt.data(), qsizetype(prompt.size())));
    if (!picked.isValid())
        return false;
    const QRgba64 rgb = picked.rgba64();
    color = RGBColor{rgb.red(), rgb.green(), rgb.blue()};
    return true;
}

} // namespace

// Not a question: the stand-in is the colour dialog the operator answers; tests install their own.
constinit vorn::Installed<ColorPicker> gColorPicker{&pickWithDialog};

// name() keeps the high byte of each channel, so red 0xFFFF, green 0x8000, blue 0 gives #ff8000.
std::string colorSampleStyle(const RGBColor& color) {
    const QColor shown = QColor::fromRgba64(color.red, color.green, color.blue);
    return "background: " + shown.name().toStdString() + "; border: 1px solid #808080;";
}

void showColorSwatch(TView& view, const RGBColor& color) {
    QWidget* widget = widgetOf(view);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // The chip takes the button's icon size as it is at this call.
        QPixmap chip(button->iconSize());
        chip.fill(QColor::fromRgba64(color.red, color.green, color.blue));
        button->setIcon(QIcon(chip));
    } else if (widget) {
        widget->setStyleSheet(QString::fromStdString(colorSampleStyle(color)));
    }
}
