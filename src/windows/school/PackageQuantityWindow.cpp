/*
 * Asks the operator how many of each package a student orders and hands the answer back as a new
 * tStudentOrder. askPackageQuantitiesOnScreen builds the window, names its rows with Setup, fills
 * them with SetQuantities, poses it and reads the fields back with GetQuantities after OK. While
 * it is posed, the text fields are where the quantities live: clicks come through DoEvent and
 * function keys through an event filter, and both end in Bump, which reads a field and writes it
 * again. Setup has to run first, because with fRows at 0 Bump refuses each row and GetQuantities
 * reads none.
 */
#include "windows/school/PackageQuantityWindow.h"

#include "imaging/ImageFileReading.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/Packages.h"

#include <QApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <charconv>

namespace {

// Row n has the identifier base + n as a plain number, so past row 9 the last character runs on
// beyond the digits: row 10 is 'pck:' with its field 'qnt:'.
constexpr OSType kButtonBase = fourCC("pck0");
constexpr OSType kFieldBase = fourCC("qnt0");
constexpr OSType kClear = fourCC("clea");
constexpr OSType kStudent = fourCC("stID");
constexpr OSType kFile = fourCC("file");
constexpr OSType kPicture = fourCC("pict");
constexpr short kFunctionKeyPackages = 15;
constexpr double kPictureSide = 280;
constexpr int kMostOfAPackage = 999;

bool altHeld() { return QApplication::keyboardModifiers() & Qt::AltModifier; }

// F1 to F15 reach the window as a package number, whatever widget has the focus. A digit typed
// into a field that shows 0 takes the 0's place: "0" and 7 is 7, never 07 (nor 012 for 12 and a
// lost third digit).
class CQuantityKeys : public QObject {
public:
    CQuantityKeys(TPackageQuantityWindow& window, QObject* parent) : QObject(parent), fWindow(window.Reference()) {}
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The 0 is only selected here and the event goes on, so the field itself then replaces it
        // with the digit.
        if (auto* edit = qobject_cast<QLineEdit*>(target);
            edit && edit->text() == "0" && key->text().size() == 1 && key->text().front().isDigit())
            edit->selectAll();
        // Qt numbers the function keys in sequence, so F1 gives 1 and F15 gives 15; another key
        // falls outside the range and goes on to its widget.
        const int n = key->key() - Qt::Key_F1 + 1;
        if (n < 1 || n > kFunctionKeyPackages)
            return false;
        if (auto* window = static_cast<TPackageQuantityWindow*>(fWindow.get()))
            runAsEvent([&] { window->Bump(short(n), key->modifiers() & Qt::AltModifier); });
        return true;
    }

private:
    CHandlerRef fWindow;
};

} // namespace

void TPackageQuantityWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    for (short n = 1; n <= kOrderEntryCount; ++n) {
        if (auto* button = findSubViewAs<TButton>(*this, kButtonBase + n))
            button->SetEventNumber(mButtonHit);
        // Whole numbers 0 to 999 only, taken as typed (a checked field would beep for each).
        if (auto* field = findSubViewAs<TEditText>(*this, kFieldBase + n))
            if (auto* edit = widgetOf<QLineEdit>(*field))
                edit->setValidator(new QIntValidator(0, kMostOfAPackage, edit));
    }
    // Qt sends a key to the focused widget first, so the filter sits on each child as well as on
    // the window's widget. A child created after this point would need it installed too.
    if (QWidget* widget = widgetOf(*this)) {
        auto* keys = new CQuantityKeys(*this, widget);
        widget->installEventFilter(keys);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(keys);
    }
}

void TPackageQuantityWindow::Setup(const std::vector<std::string>& names) {
    // An order has kOrderEntryCount entries, so packages beyond that get no row.
    fRows = short(std::min<size_t>(names.size(), kOrderEntryCount));
    for (short n = 1; n <= kOrderEntryCount; ++n) {
        const bool used = n <= fRows;
        if (auto* button = findSubViewAs<TButton>(*this, kButtonBase + n)) {
            // A row past the packages reads "Unavailable", dimmed, so the rows keep their places.
            button->SetTitle(used ? names[n - 1] : "Unavailable");
            EnableControl(button, used);
        }
        if (auto* field = findSubViewAs<TEditText>(*this, kFieldBase + n)) {
            field->Show(used);
            if (!used)
                field->SetText("0");
        }
    }
}

void TPackageQuantityWindow::SetQuantities(const tStudentOrder& order) {
    for (short n = 1; n <= kOrderEntryCount; ++n)
        if (auto* field = findSubViewAs<TEditText>(*this, kFieldBase + n))
            field->SetText(std::to_string(order.entries[n - 1].quantity));
}

// from_chars leaves value at 0 when the text is empty, does not start with a number or is too
// large for an int, so such a field counts as 0. The clamp holds for text that did not come
// through the validator: 1200 reads as 999.
short TPackageQuantityWindow::FieldValue(short package) const {
    const auto* field = findSubViewAs<TEditText>(*const_cast<TPackageQuantityWindow*>(this), kFieldBase + package);
    const std::string text = field ? field->GetText() : std::string();
    int value = 0;
    (void)std::from_chars(text.data(), text.data() + text.size(), value);
    return short(std::clamp(value, 0, kMostOfAPackage));
}

tStudentOrder TPackageQuantityWindow::GetQuantities() const {
    tStudentOrder order;
    // Only rows in use are read, so a quantity held for a package past fRows is not carried into
    // the answer.
    for (short n = 1; n <= fRows; ++n)
        order.setQuantity(n, FieldValue(n));
    return order;
}

void TPackageQuantityWindow::Bump(short package, bool down) {
    if (package < 1 || package > fRows)
        return;
    auto* field = findSubViewAs<TEditText>(*this, kFieldBase + package);
    if (!field || !field->IsShown())
        return;
    // Both ends hold: 0 less one stays 0, and 999 plus one stays 999.
    field->SetText(std::to_string(std::clamp(FieldValue(package) + (down ? -1 : 1), 0, kMostOfAPackage)));
}

void TPackageQuantityWindow::ClearAll() {
    for (short n = 1; n <= kOrderEntryCount; ++n)
        if (auto* field = findSubViewAs<TEditText>(*this, kFieldBase + n))
            field->SetText("0");
}

void TPackageQuantityWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    // The base itself is excluded because rows count from 1; 'pck3' less 'pck0' gives package 3.
    if (identifier > kButtonBase && identifier <= kButtonBase + kOrderEntryCount) {
        Bump(short(identifier - kButtonBase), altHeld());
        return;
    }
    if (identifier == kClear) {
        ClearAll();
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

// The empty result stands for a window that could not be made or was left without OK; callers must
// keep it apart from an order whose quantities are all 0.
std::optional<tStudentOrder> askPackageQuantitiesOnScreen(const tQuantityQuestion& question) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kPackageQuantityViewID);
    auto* window = dynamic_cast<TPackageQuantityWindow*>(made.get());
    if (!window)
        return std::nullopt;
    std::vector<std::string> names;
    for (short n = 1; n <= std::min<short>(GetNumberOfPackages(), kOrderEntryCount); ++n)
        names.push_back(GetMyPackageName(n).toUtf8());
    window->Setup(names);
    window->SetQuantities(question.order);
    if (auto* student = findSubViewAs<TStaticText>(*window, kStudent))
        student->SetText(question.student);
    if (auto* file = findSubViewAs<TStaticText>(*window, kFile))
        file->SetText(question.fileName);
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*window, kPicture); picture && !question.image.empty()) {
        // Decoded no larger than the picture is shown.
        const vorn::tTargetSize fit = [](int width, int height) {
            // The longer side is brought down to 280 and a smaller image keeps its size: 2240 by
            // 1120 gives a scale of 0.125, so 280 by 140. The 1 in the max prevents a division by
            // zero, and Point takes the height first.
            const double scale = std::min(1.0, kPictureSide / double(std::max({width, height, 1})));
            return Point{SInt16(height * scale), SInt16(width * scale)};
        };
        short resolution = 0;
        Point size{};
        if (GWorldPtr world = readPictureAtLeast(question.image, fit, resolution, size))
            picture->SetOffscreen(vorn::tOwnedOffscreen(world));
    }
    if (PoseModally(*window) != kOKIdentifier)
        return std::nullopt;
    const tStudentOrder order = window->GetQuantities();
    SysBeep(1);
    SysBeep(1);
    return order;
}
