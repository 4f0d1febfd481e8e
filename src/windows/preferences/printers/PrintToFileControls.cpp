/*
 * Moves the print-to-file values between a panel's controls and a plain value struct, for
 * whichever panel is passed in. showPrintToFileControls fills the controls and
 * takePrintToFileControls reads them back; controls the panel lacks are skipped. In between,
 * followPrintToFileControl keeps the extension and the base name group in step with the popups,
 * and refusePrintToFileNames checks the two name fields. Nothing is kept here between calls.
 */
#include "windows/preferences/printers/PrintToFileControls.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/PrintToFileSettings.h"

#include <QWidget>

#include <array>

namespace {

constexpr OSType kUseDefaultBox = fourCC("defa");
constexpr OSType kOrientationCluster = fourCC("clus");
constexpr OSType kLandscape = fourCC("land");
constexpr OSType kPortrait = fourCC("port");
constexpr OSType kTurnPopup = fourCC("rota");
constexpr OSType kFormatPopup = fourCC("frmt");
constexpr OSType kBaseNameField = fourCC("bsnm");
constexpr OSType kExtensionField = fourCC("exte");
constexpr OSType kForceBox = fourCC("foor");
constexpr OSType kNamingPopup = fourCC("nmtp");
constexpr OSType kAskBox = fourCC("prom");
constexpr OSType kPropertiesBox = fourCC("sapc");
constexpr OSType kBaseNameGroup = fourCC("view");

struct tBoxWord {
    OSType box;
    SInt16 tPrintToFileControlValues::*word;
};
constexpr std::array<tBoxWord, 4> kBoxes{{
    {kUseDefaultBox, &tPrintToFileControlValues::useDefaultFolder},
    {kForceBox, &tPrintToFileControlValues::forceOrientation},
    {kAskBox, &tPrintToFileControlValues::askBaseName},
    {kPropertiesBox, &tPrintToFileControlValues::propertiesSwitch},
}};

// Acts on the group's Qt widget, and does nothing when the group or its widget does not exist.
void showBaseNameGroup(TView& panel, bool shown) {
    if (TView* group = panel.FindSubView(kBaseNameGroup))
        if (QWidget* widget = widgetOf(*group))
            widget->setVisible(shown);
}

bool holdsSeparator(const std::string& text) { return text.find_first_of("/:") != std::string::npos; }

} // namespace

void showPrintToFileControls(TView& panel, const tPrintToFileControlValues& values) {
    for (const tBoxWord& entry : kBoxes)
        if (auto* box = findSubViewAs<TCheckBox>(panel, entry.box))
            box->SetOn(values.*entry.word != 0);
    // Only orientation 1 is landscape; another value shows as portrait and is read back as 2.
    if (auto* cluster = findSubViewAs<TCluster>(panel, kOrientationCluster))
        cluster->SetChosen(values.orientation == 1 ? kLandscape : kPortrait);
    // Items and directions run in opposite order: direction 2 is item 1, and any other value is
    // item 2. Reading back turns item 1 into 2 and the rest into 1, so a direction of 0 returns as
    // 1.
    if (auto* turn = findSubViewAs<TPopup>(panel, kTurnPopup))
        turn->SetChosenItem(values.turnDirection == 2 ? 1 : 2);
    if (auto* format = findSubViewAs<TPopup>(panel, kFormatPopup))
        format->SetChosenItem(values.fileType);
    if (auto* naming = findSubViewAs<TPopup>(panel, kNamingPopup))
        naming->SetChosenItem(values.namingMethod);
    if (auto* name = findSubViewAs<TEditText>(panel, kBaseNameField))
        name->SetText(values.baseName);
    if (auto* extension = findSubViewAs<TEditText>(panel, kExtensionField))
        extension->SetText(values.extension);
    // The base name group belongs to naming method 1; followPrintToFileControl applies the same
    // rule when the popup changes.
    showBaseNameGroup(panel, values.namingMethod == 1);
}

// `values` comes in by value and serves as the fallback: a field whose control is missing is
// returned as it was passed.
tPrintToFileControlValues takePrintToFileControls(TView& panel, tPrintToFileControlValues values) {
    for (const tBoxWord& entry : kBoxes)
        if (auto* box = findSubViewAs<TCheckBox>(panel, entry.box))
            values.*entry.word = box->IsOn() ? 1 : 0;
    if (auto* cluster = findSubViewAs<TCluster>(panel, kOrientationCluster))
        values.orientation = cluster->GetChosen() == kLandscape ? 1 : 2;
    if (auto* turn = findSubViewAs<TPopup>(panel, kTurnPopup))
        values.turnDirection = turn->GetChosenItem() == 1 ? 2 : 1;
    // An item of 0 or less means no choice; the former file type is kept, and likewise the naming
    // method below.
    if (auto* format = findSubViewAs<TPopup>(panel, kFormatPopup); format && format->GetChosenItem() > 0)
        values.fileType = format->GetChosenItem();
    if (auto* naming = findSubViewAs<TPopup>(panel, kNamingPopup); naming && naming->GetChosenItem() > 0)
        values.namingMethod = naming->GetChosenItem();
    if (auto* name = findSubViewAs<TEditText>(panel, kBaseNameField))
        values.baseName = name->GetText();
    if (auto* extension = findSubViewAs<TEditText>(panel, kExtensionField))
        values.extension = extension->GetText();
    return values;
}

// Returns true when the source was the format or naming popup, even if there was nothing to
// update, and false for other sources so the caller can go on handling them.
bool followPrintToFileControl(TView& panel, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (!view)
        return false;
    if (view->GetIdentifier() == kFormatPopup) {
        const auto* format = dynamic_cast<const TPopup*>(view);
        // Choosing a format replaces the text in the extension field, including one the operator
        // typed.
        if (auto* extension = findSubViewAs<TEditText>(panel, kExtensionField); extension && format)
            extension->SetText(getExtensionFromFileType(format->GetChosenItem()).toUtf8());
        return true;
    }
    if (view->GetIdentifier() == kNamingPopup) {
        if (const auto* naming = dynamic_cast<const TPopup*>(view))
            showBaseNameGroup(panel, naming->GetChosenItem() == 1);
        return true;
    }
    return false;
}

// The cluster is handled through its two buttons, 'port' and 'land'. Codes the panel does not
// have, or that are not a TControl, are passed over.
void enablePrintToFileControls(TView& panel, bool enable) {
    for (OSType identifier : {kPrintToFileFolderButton, kUseDefaultBox, kFormatPopup, kBaseNameField, fourCC("ustn"),
                              kExtensionField, kForceBox, kPortrait, kLandscape, kTurnPopup, kNamingPopup, kAskBox,
                              kPropertiesBox})
        if (auto* control = findSubViewAs<TControl>(panel, identifier))
            control->SetEnabled(enable);
}

// Returns the first refusal, the base name before the extension, with the field's code and a
// message; nullopt means both passed. An empty text is not refused here.
std::optional<tPanelRefusal> refusePrintToFileNames(TView& panel, size_t baseNameCapacity, size_t extensionCapacity) {
    struct tNameField {
        OSType field;
        size_t capacity;
        const char* what;
    };
    for (const tNameField& entry : {tNameField{kBaseNameField, baseNameCapacity, "The base name"},
                                    tNameField{kExtensionField, extensionCapacity, "The extension"}}) {
        auto* field = findSubViewAs<TEditText>(panel, entry.field);
        // A missing or disabled field cannot be corrected by the operator, so it is not checked.
        if (!field || !field->IsEnabled())
            continue;
        const std::string text = field->GetText();
        if (holdsSeparator(text))
            return tPanelRefusal{entry.field, std::string(entry.what) + " may not hold \"/\" or \":\"."};
        // The length is taken after conversion to Str255, not from the UTF-8 bytes. The capacity
        // itself is allowed: with 31, a text of length 31 passes and one of 32 is refused.
        if (Str255::fromUtf8(text).length() > entry.capacity)
            return tPanelRefusal{entry.field, std::string(entry.what) + " may be at most " +
                                                  std::to_string(entry.capacity) + " characters long."};
    }
    return std::nullopt;
}
