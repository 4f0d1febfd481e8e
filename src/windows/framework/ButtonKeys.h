#pragma once
// A button's key (its underlined letter with Alt, or a key it was given) clicks it at once, as
// the key is handled. Qt only starts a click of a tenth of a second and clicks when it ends, so a
// key typed after it (or waiting behind it while the event thread was busy) acted first: in the
// spooler, Alt+P then Ctrl+Q was a quit refused while the loop ran, then the pause. Keys act in
// the order they were typed. The window filter installs it on the application with the first
// window. Event thread only.

#include <QObject>

class CButtonKeys final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Whether the Alt held now is a button's: from a key that clicked a button with Alt held (its
// underlined letter) until Alt is let go or pressed anew, or the pointer is pressed, Alt is that
// key's, not the Option key held for the click.
bool altIsAButtonsKey();
