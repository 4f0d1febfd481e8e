/*
 * Keeps one text style in fStyle and ties a set of controls to it. SetStyleInfo copies a style in
 * and shows it; after that, control events reach the style view's DoEvent, which writes the
 * matching part of fStyle and redraws the sample. GetStyleInfo reads the face boxes and the typed
 * size once more before it hands the style out. The popups must be filled before a style is shown,
 * because ShowFont and ShowSize find their items by text; DoPostCreate keeps that order.
 */
#include "windows/preferences/canvas/FontStyleView.h"

#include "windows/framework/ColorPicker.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/graphics/Drawing.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr OSType kFontPopup = fourCC("PUFN");
constexpr OSType kSizeField = fourCC("Size");
constexpr OSType kSizePopup = fourCC("PUSZ");
constexpr OSType kStyleCluster = fourCC("Styl");
constexpr OSType kLeft = fourCC("jlft");
constexpr OSType kCentre = fourCC("jcen");
constexpr OSType kRight = fourCC("jrgt");
constexpr OSType kColour = fourCC("clor");
constexpr OSType kSample = fourCC("smpl");

// As the resources bound 'Size'.
constexpr int kSmallestSize = 1;
constexpr int kLargestSize = 999;

// Popup items count from 1. The separator that DoPostCreate inserts takes number 3, so the first
// font family is item 4, found at index 3 of the item texts.
constexpr short kSystemFontItem = 1;
constexpr short kApplicationFontItem = 2;
constexpr short kFirstNamedFontItem = 4;

constexpr OSType kPlain = fourCC("Plai");
// Pairs each box with its face bit. GetStyle and SetStyle both walk this table, so what one reads
// is what the other shows.
constexpr std::array<std::pair<OSType, Style>, 7> kFaceBoxes{{
    {fourCC("Bold"), bold},
    {fourCC("Ital"), italic},
    {fourCC("Ulin"), underline},
    {fourCC("Olin"), outline},
    {fourCC("Shad"), shadow},
    {fourCC("Cond"), condense},
    {fourCC("Xten"), extend},
}};

std::string fontNameOf(SInt16 number) {
    Str255 name;
    GetFontName(number, name);
    return pascalToUtf8(name);
}

OSType identifierOf(TEventHandler* source) {
    // A null source, or one that is no view, gives 0, which matches none of the identifiers
    // DoEvent tests for.
    const auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

bool isWithin(TView* view, OSType ancestor) {
    // The climb starts at the view itself, so the ancestor counts as within itself. A null view
    // gives false, which lets DoEvent pass the result of a failed cast.
    for (; view; view = view->GetSuperView())
        if (view->GetIdentifier() == ancestor)
            return true;
    return false;
}

// The cluster of the justification radios, whatever its own identifier.
TCluster* justificationOf(TView& styleView) {
    // Climbs from the left radio and takes the first cluster met before the style view. Without
    // one the answer is null, and the callers then leave the justification alone.
    TView* left = styleView.FindSubView(kLeft);
    for (TView* view = left ? left->GetSuperView() : nullptr; view && view != &styleView; view = view->GetSuperView())
        if (auto* cluster = dynamic_cast<TCluster*>(view))
            return cluster;
    return nullptr;
}

} // namespace

const std::vector<std::string>& fontStyleFontNames() {
    // Built on the first call and kept, so fonts installed later do not appear until the program
    // starts again.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> families;
        for (const QString& family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family))
                families.push_back(family.toStdString());
        // The sort has to come first, since unique drops only equal names that stand next to each
        // other.
        std::sort(families.begin(), families.end());
        families.erase(std::unique(families.begin(), families.end()), families.end());
        return families;
    }();
    return names;
}

const std::vector<SInt16>& fontStyleSizes() {
    // The order is that of the size popup: item n stands for element n - 1, so item 4 is 14.
    // DoEvent relies on this.
    static const std::vector<SInt16> sizes{9, 10, 12, 14, 18, 24, 36, 48, 72};
    return sizes;
}

void TRadioCheckBox::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (eventNumber == mTurnOn || eventNumber == mTurnOff)
        SetOn(eventNumber == mTurnOn);
    else
        TCheckBox::DoEvent(eventNumber, source);
}

Style TStyleCluster::GetStyle() {
    // Plain wins over whatever face boxes are on, so a box turned on counts only after Plain has
    // been turned off.
    if (const auto* plain = findSubViewAs<TCheckBox>(*this, kPlain); plain && plain->IsOn())
        return normal;
    Style face = normal;
    for (const auto& [identifier, bit] : kFaceBoxes)
        if (const auto* box = findSubViewAs<TCheckBox>(*this, identifier); box && box->IsOn())
            face = Style(face | bit);
    return face;
}

void TStyleCluster::SetStyle(Style face) {
    // Every box is set, off ones too: a box left on from an earlier style would come back into
    // the face with the next click.
    for (const auto& [identifier, bit] : kFaceBoxes)
        if (auto* box = findSubViewAs<TCheckBox>(*this, identifier))
            box->SetOn((face & bit) != 0);
    if (auto* plain = findSubViewAs<TCheckBox>(*this, kPlain))
        plain->SetOn(face == normal);
}

void TStyleCluster::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // The box already has its new state when its hit arrives here. With Bold and Ital on, turning
    // Bold off leaves italic and Plain stays off; turning Ital off as well leaves no face, and
    // Plain comes on.
    const auto* box = dynamic_cast<const TCheckBox*>(source);
    auto* plain = findSubViewAs<TCheckBox>(*this, kPlain);
    if (box && eventNumber == mCheckBoxHit && plain) {
        if (box == plain) {
            // Plain cannot be turned off by itself: some face must be chosen instead.
            if (plain->IsOn())
                SetStyle(normal);
            else
                plain->DoEvent(mTurnOn, this);
        } else if (box->IsOn()) {
            // Must happen before the event is passed on: while Plain is on GetStyle answers
            // normal, and the style view would miss the new face.
            plain->DoEvent(mTurnOff, this);
        } else if (GetStyle() == normal) {
            plain->DoEvent(mTurnOn, this);
        }
    }
    TView::DoEvent(eventNumber, source);
}

void TNewFontStyleSettingsView::DoPostCreate() {
    TView* fontPopup = FindSubView(kFontPopup);
    // A popup that already has items is left alone, so a second call does not list the fonts
    // twice.
    if (auto* fonts = fontPopup ? widgetOf<QComboBox>(*fontPopup) : nullptr; fonts && fonts->count() == 0) {
        fonts->addItem(QStringLiteral("System Font"));
        fonts->addItem(QStringLiteral("Application Font"));
        fonts->insertSeparator(fonts->count());
        for (const std::string& name : fontStyleFontNames())
            fonts->addItem(QString::fromStdString(name));
    }
    if (TView* popup = FindSubView(kSizePopup))
        if (auto* sizes = widgetOf<QComboBox>(*popup); sizes && sizes->count() == 0)
            for (SInt16 size : fontStyleSizes())
                sizes->addItem(QString::number(size));
    // Shows the style held so far, now that the popups have items to be matched with.
    SetStyleInfo(fStyle);
}

SInt16 TNewFontStyleSettingsView::GetFontNum(short item) {
    if (item == kSystemFontItem)
        return kSystemFont;
    if (item == kApplicationFontItem)
        return applFont;
    // Named items are looked up by their text: item 5 is element 4 of the texts. Item 3, the
    // separator, falls below the first named item and gives -1.
    const auto* popup = findSubViewAs<TPopup>(*this, kFontPopup);
    if (!popup || item < kFirstNamedFontItem || item > popup->CountItems())
        return -1;
    SInt16 number = -1;
    GetFNum(Str255::fromUtf8(popup->GetItemTexts()[std::size_t(item - 1)]), &number);
    return number;
}

void TNewFontStyleSettingsView::SetStyleInfo(const tTextInfo& style) {
    // Stored first, because ShowFont, ShowSize and DrawSample read fStyle and not the argument.
    fStyle = style;
    if (auto* face = findSubViewAs<TStyleCluster>(*this, kStyleCluster))
        face->SetStyle(Style(style.face));
    // 0 is left and 1 is centre; every other value shows as right, which DoEvent writes back as
    // -1.
    if (auto* justification = justificationOf(*this))
        justification->SetChosen(style.justification == 0 ? kLeft : style.justification == 1 ? kCentre : kRight);
    ShowFont();
    ShowSize();
    DrawSample();
}

tTextInfo TNewFontStyleSettingsView::GetStyleInfo() {
    // Font, colour and justification are already in fStyle, since DoEvent writes them as they
    // change. Only the face and the typed size are read again here.
    if (auto* face = findSubViewAs<TStyleCluster>(*this, kStyleCluster))
        fStyle.face = face->GetStyle();
    TakeTypedSize();
    return fStyle;
}

void TNewFontStyleSettingsView::ShowFont() {
    auto* popup = findSubViewAs<TPopup>(*this, kFontPopup);
    if (!popup)
        return;
    // These two are told by number before any name is compared, because their items carry fixed
    // texts and not font names.
    if (fStyle.font == kSystemFont || fStyle.font == applFont) {
        popup->SetChosenItem(fStyle.font == kSystemFont ? kSystemFontItem : kApplicationFontItem);
        return;
    }
    const std::string name = fontNameOf(fStyle.font);
    const std::vector<std::string> items = popup->GetItemTexts();
    // Starts at index 3, past the two fixed items and the separator, so that a family is never
    // matched with one of those.
    for (std::size_t i = kFirstNamedFontItem - 1; i < items.size(); ++i)
        if (!name.empty() && items[i] == name) {
            popup->SetChosenItem(short(i + 1));
            return;
        }
    // A font the list does not offer (kept in a stored style) is shown under its own name, so
    // that the style keeps it.
    auto* combo = widgetOf<QComboBox>(*popup);
    if (!name.empty() && combo) {
        // The new item goes to the end, so the count after adding it is also its item number.
        combo->addItem(QString::fromStdString(name));
        popup->SetChosenItem(short(combo->count()));
    } else {
        // Item 0 stands for no font: GetFontNum answers -1 for it, and DoEvent then keeps the font
        // of the style.
        popup->SetChosenItem(0);
    }
}

void TNewFontStyleSettingsView::ShowSize() {
    if (auto* field = findSubViewAs<TEditText>(*this, kSizeField))
        field->SetText(std::to_string(fStyle.size));
    if (auto* popup = findSubViewAs<TPopup>(*this, kSizePopup)) {
        // A size missing from the list leaves the popup on its first item while the field shows
        // the true one: 11 gives "11" in the field and 9 in the popup. The style's size is not
        // touched.
        short chosen = 1;
        const std::vector<std::string> items = popup->GetItemTexts();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == std::to_string(fStyle.size))
                chosen = short(i + 1);
        popup->SetChosenItem(chosen);
    }
}

// A size that is no whole number within bounds stays as it was; OK refuses it in the field.
void TNewFontStyleSettingsView::TakeTypedSize() {
    const auto* field = findSubViewAs<TEditText>(*this, kSizeField);
    if (!field)
        return;
    bool isNumber = false;
    // Blanks around the number are allowed, so " 12 " is taken as 12. "12.5" and an empty field
    // are no whole numbers, and 0 and 1000 are out of bounds; all of these keep the earlier size.
    const int size = QString::fromStdString(field->GetText()).trimmed().toInt(&isNumber);
    if (isNumber && size >= kSmallestSize && size <= kLargestSize)
        fStyle.size = SInt16(size);
}

void TNewFontStyleSettingsView::DrawSample() {
    // The swatch comes before the look-up of the sample, so a resource without a sample still
    // shows the colour.
    if (TView* swatch = FindSubView(kColour))
        showColorSwatch(*swatch, RGBColor{fStyle.red, fStyle.green, fStyle.blue});
    TView* sampleView = FindSubView(kSample);
    auto* sample = sampleView ? widgetOf<QLabel>(*sampleView) : nullptr;
    if (!sample)
        return;
    const Style face = Style(fStyle.face);
    QFont font(QString::fromStdString(fontFamilyForNumber(fStyle.font)));
    // Qt accepts only point sizes above 0, so a stored size of 0 or less is drawn at 1.
    font.setPointSize(std::max<int>(1, fStyle.size));
    font.setBold((face & bold) != 0);
    font.setItalic((face & italic) != 0);
    font.setUnderline((face & underline) != 0);
    // A font has one stretch only; when both bits are set, condense wins.
    font.setStretch((face & condense) ? QFont::Condensed : (face & extend) ? QFont::Expanded : QFont::Unstretched);
    sample->setFont(font);
    sample->setAlignment(Qt::AlignVCenter | (fStyle.justification == 0   ? Qt::AlignLeft
                                             : fStyle.justification == 1 ? Qt::AlignHCenter
                                                                         : Qt::AlignRight));
    // The style's colour parts have 16 bits, which fromRgba64 takes as they are. name() then gives
    // the #rrggbb form a style sheet understands.
    const QColor colour = QColor::fromRgba64(fStyle.red, fStyle.green, fStyle.blue);
    sample->setStyleSheet(QStringLiteral("color: %1; background: white;").arg(colour.name()));
}

void TNewFontStyleSettingsView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const OSType identifier = identifierOf(source);
    if (identifier == kColour) {
        RGBColor colour{fStyle.red, fStyle.green, fStyle.blue};
        // The picker works on a copy, and the style takes it over only when the answer is true.
        if (pickColor(colour)) {
            fStyle.red = colour.red;
            fStyle.green = colour.green;
            fStyle.blue = colour.blue;
        }
    } else if (source && source == justificationOf(*this)) {
        // The justification cluster reports a choice with the identifier of the chosen radio as
        // the event number.
        const auto chosen = OSType(eventNumber);
        fStyle.justification = chosen == kLeft ? 0 : chosen == kCentre ? 1 : -1;
    } else if (identifier == kFontPopup) {
        // The separator and unknown items give -1 and leave the font as it was.
        if (const SInt16 number = GetFontNum(findSubViewAs<TPopup>(*this, kFontPopup)->GetChosenItem()); number >= 0)
            fStyle.font = number;
    } else if (identifier == kSizePopup) {
        const short item = findSubViewAs<TPopup>(*this, kSizePopup)->GetChosenItem();
        if (item >= 1 && std::size_t(item) <= fontStyleSizes().size()) {
            fStyle.size = fontStyleSizes()[std::size_t(item - 1)];
            // The field has to follow the popup, because GetStyleInfo takes the size from the
            // field and would otherwise bring the old one back.
            if (auto* field = findSubViewAs<TEditText>(*this, kSizeField))
                field->SetText(std::to_string(fStyle.size));
        }
    } else if (identifier == kSizeField) {
        TakeTypedSize();
    } else if (isWithin(dynamic_cast<TView*>(source), kStyleCluster)) {
        // The source here is usually a box inside the cluster, which passes events on with their
        // first source. The whole face is read anew, so Plain and the other boxes are counted in.
        if (auto* face = findSubViewAs<TStyleCluster>(*this, kStyleCluster))
            fStyle.face = face->GetStyle();
    }
    DrawSample();
    TView::DoEvent(eventNumber, source);
}

void registerTextStyleViewClasses() {
    registerViewClass<TNewFontStyleSettingsView>("TNewFontStyleSettingsView");
    registerViewClass<TStyleCluster>("TStyleCluster");
    registerViewClass<TRadioCheckBox>("TRadioCheckBox");
}
