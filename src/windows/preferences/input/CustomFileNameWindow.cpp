/*
 * Lets the operator set how copied images are named, keeping the window's controls in step with
 * the chosen scheme. runCustomFileNameWindow builds and poses the window; DoPostCreate fills the
 * controls from the global start-sitting record through SetSettings, and GetSettings writes them
 * back after OK. In between, the controls alone hold the choices: DoEvent answers a change by
 * reading them again, enabling what applies and renewing the examples. The tables pair control
 * identifiers with record members, so showing and storing work from the same pairs.
 */
#include "windows/preferences/input/CustomFileNameWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/preferences/input/PanelWidgets.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/text/DateTimeTexts.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

using N = tBaseNameStruct;

constexpr OSType kSchemeCluster = fourCC("clus");
// Schemes, radios and option groups run in parallel, counted from these first identifiers: scheme
// 3 is 'rad1' + 3 = 'rad4', with its options in 'vue1' + 3 = 'vue4'.
constexpr OSType kFirstScheme = fourCC("rad1");
constexpr OSType kFirstOptionGroup = fourCC("vue1");
constexpr OSType kNumberingCluster = fourCC("cls2");
constexpr OSType kFirstNumbering = fourCC("fff1");
constexpr OSType kExistingCluster = fourCC("cls3");
constexpr OSType kFirstExisting = fourCC("wri1");
constexpr OSType kPadBox = fourCC("padz");
constexpr OSType kDigitField = fourCC("digi");
constexpr OSType kPadGroup = fourCC("cls4");
constexpr OSType kSmallestExample = fourCC("smp1");
constexpr OSType kLargestExample = fourCC("smp2");
constexpr OSType kCustom1Example = fourCC("eg.3");
constexpr OSType kPromptGroup = fourCC("vvf2");
constexpr OSType kFillGapsBox = fourCC("figa");
constexpr OSType kNumberingGroup = fourCC("mmmm");
constexpr OSType kSchoolGroup = fourCC("ctop");

constexpr short kSchemeCount = 7;
constexpr SInt16 kDateCodedScheme = 3;
constexpr SInt16 kOriginalNameScheme = 4;
constexpr SInt16 kCustom3Scheme = 5;
constexpr SInt16 kCustom4Scheme = 6;
constexpr SInt16 kDateCodedDigits = 5;
constexpr short kFewestDigits = 1;
constexpr short kMostDigits = 6;
constexpr short kDateForm = 3; // MM-DD-YYYY

constexpr std::array<tSwitchWord<N>, 3> kCustom1Switches{{
    {fourCC("uscn"), &N::custom1UseText},
    {fourCC("usdt"), &N::custom1UseDate},
    {fourCC("uslo"), &N::custom1UseLocation},
}};
constexpr std::array<tSwitchWord<tCopyImagesPref>, 2> kAskSwitches{{
    {fourCC("ask1"), &tCopyImagesPref::askPhotographerID},
    {fourCC("ask2"), &tCopyImagesPref::askCardNumber},
}};
constexpr std::array<tSwitchWord<tStartSittingPrefStruct>, 1> kSittingSwitches{{
    {kFillGapsBox, &tStartSittingPrefStruct::fillNumberGaps},
}};

// Ties an edit field to the record text it shows and is stored into; SetSettings and GetSettings
// both walk the table of these.
struct tTextWord {
    OSType field;
    Str31 N::*text;
};
constexpr std::array<tTextWord, 2> kTexts{{
    {fourCC("flnm"), &N::fixedText},
    {fourCC("bas3"), &N::custom1Text},
}};

constexpr std::array<tClusterWord<N>, 3> kClusters{{
    {kSchemeCluster, kFirstScheme, &N::scheme},
    {kNumberingCluster, kFirstNumbering, &N::numberingMode},
    {kExistingCluster, kFirstExisting, &N::existingNameRule},
}};

tBaseNameStruct& baseName() { return getMyStartSittingPrefs()->copyImages.baseName; }

void choose(TView& window, OSType cluster, OSType radio) {
    if (auto* found = findSubViewAs<TCluster>(window, cluster))
        found->SetChosen(radio);
}

// Gives 0 when the window lacks the cluster; SetViews takes that as no scheme.
OSType chosenIn(TView& window, OSType cluster) {
    const auto* found = findSubViewAs<TCluster>(window, cluster);
    return found ? found->GetChosen() : 0;
}

std::string quotedExample(SInt32 number, short pad, short digits) {
    return "\"baseName_" + FormImageNumber(number, pad, digits).toUtf8() + ".ext\"";
}

} // namespace

void TCustomFileNameWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    SetSettings();
}

// The controls must be filled before SetViews runs, because it reads the scheme from them and not
// from the record. It may then replace what was just shown: with the date-coded scheme the digit
// field ends at 5 whatever digitCount held.
void TCustomFileNameWindow::SetSettings() {
    const N& record = baseName();
    showClusters<N>(*this, kClusters, record);
    showSwitches<N>(*this, kCustom1Switches, record);
    for (const tTextWord& entry : kTexts)
        if (auto* field = findSubViewAs<TEditText>(*this, entry.field))
            field->SetText((record.*entry.text).toUtf8());
    // Any stored value other than 1 shows the box off, and OK then stores 0.
    if (auto* pad = findSubViewAs<TCheckBox>(*this, kPadBox))
        pad->SetOn(record.padZeros == 1);
    if (auto* digits = findSubViewAs<TEditText>(*this, kDigitField))
        digits->SetText(std::to_string(record.digitCount));
    showSwitches<tCopyImagesPref>(*this, kAskSwitches, getMyStartSittingPrefs()->copyImages);
    showSwitches<tStartSittingPrefStruct>(*this, kSittingSwitches, *getMyStartSittingPrefs());
    SetViews();
    SetViews3();
    ShowCustom1Example();
}

// Repairing comes last, once every control has been stored, because it works on the whole
// start-sitting record.
void TCustomFileNameWindow::GetSettings() {
    N& record = baseName();
    storeSwitches<N>(*this, kCustom1Switches, record);
    for (const tTextWord& entry : kTexts)
        if (const auto* field = findSubViewAs<TEditText>(*this, entry.field))
            record.*entry.text = Str31::fromUtf8(field->GetText());
    storeClusters<N>(*this, kClusters, record);
    record.padZeros = isBoxOn(*this, kPadBox) ? 1 : 0;
    SetViews3(); // brings the digit count into its range
    // Read from the field after the call above, so an entry of 9 is stored as 6.
    if (const auto* digits = findSubViewAs<TEditText>(*this, kDigitField))
        record.digitCount = SInt16(std::atoi(digits->GetText().c_str()));
    storeSwitches<tCopyImagesPref>(*this, kAskSwitches, getMyStartSittingPrefs()->copyImages);
    storeSwitches<tStartSittingPrefStruct>(*this, kSittingSwitches, *getMyStartSittingPrefs());
    validateStartSittingPrefs(getMyStartSittingPrefs());
}

void TCustomFileNameWindow::SetViews() {
    const OSType choice = chosenIn(*this, kSchemeCluster);
    // A choice outside 'rad1' to 'rad7' becomes -1, which leaves the option groups as they are.
    const short scheme =
        choice >= kFirstScheme && choice < kFirstScheme + kSchemeCount ? short(choice - kFirstScheme) : short(-1);
    if (scheme >= 0) {
        // Only the chosen scheme's options show.
        for (short n = 0; n < kSchemeCount; ++n)
            showSubView(*this, kFirstOptionGroup + OSType(n), n == scheme);
        // The date-coded scheme has a fixed digit count, so the field is overwritten and the
        // numbering group disabled. EnableMoreOptionsViews enables the group again once another
        // scheme is chosen.
        if (scheme == kDateCodedScheme) {
            if (auto* digits = findSubViewAs<TEditText>(*this, kDigitField))
                digits->SetText(std::to_string(kDateCodedDigits));
            enableSubView(*this, kNumberingGroup, false);
            SetViews3();
        } else if (scheme == kOriginalNameScheme || scheme == kCustom3Scheme) {
            // These two schemes work with the first numbering choice only. It is set here, before
            // EnableMoreOptionsViews locks the cluster and AdjustPromptView reads the choice.
            choose(*this, kNumberingCluster, kFirstNumbering);
            SetViews3();
        } else if (scheme == kCustom4Scheme) {
            // The second numbering is only preset for this scheme: the cluster stays enabled
            // outside school mode, so the operator can still change it.
            choose(*this, kNumberingCluster, kFirstNumbering + 1);
            SetViews3();
        }
    }
    EnableMoreOptionsViews(choice);
}

// Enables everything first and then takes away what the scheme, the boxes and school mode rule
// out, so nothing stays disabled from an earlier scheme. The order matters, as later steps
// override earlier ones. The date-coded scheme skips the enabling, which keeps the numbering group
// as SetViews left it.
void TCustomFileNameWindow::EnableMoreOptionsViews(OSType choice) {
    const OSType dateCoded = kFirstScheme + OSType(kDateCodedScheme);
    if (choice != dateCoded) {
        for (OSType id : {kNumberingGroup, kNumberingCluster, kExistingCluster, kPadGroup, kDigitField})
            enableSubView(*this, id, true);
        if (choice == kFirstScheme + OSType(kOriginalNameScheme) || choice == kFirstScheme + OSType(kCustom3Scheme))
            enableSubView(*this, kNumberingCluster, false);
        AdjustPadZeroView();
        AdjustPromptView();
    }
    // Comes last so that it wins over the enabling above, whatever the scheme.
    if (IsSchoolPhotographyMode())
        for (OSType id : {kSchoolGroup, kNumberingCluster, kExistingCluster})
            enableSubView(*this, id, false);
}

// The first numbering choice disables both the prompts and the gap filling, the second allows only
// gap filling, and a later one only the prompts.
void TCustomFileNameWindow::AdjustPromptView() {
    const OSType numbering = chosenIn(*this, kNumberingCluster);
    if (!FindSubView(kNumberingCluster))
        return;
    enableSubView(*this, kPromptGroup, numbering != kFirstNumbering && numbering != kFirstNumbering + 1);
    enableSubView(*this, kFillGapsBox, numbering == kFirstNumbering + 1);
}

void TCustomFileNameWindow::AdjustPadZeroView() { enableSubView(*this, kPadGroup, isBoxOn(*this, kPadBox)); }

// Works from the controls, not the record, and may rewrite the digit field. If the field, the box
// or the first example is absent, it does nothing, so the digit count is not checked either.
void TCustomFileNameWindow::SetViews3() {
    auto* digitField = findSubViewAs<TEditText>(*this, kDigitField);
    auto* smallest = findSubViewAs<TStaticText>(*this, kSmallestExample);
    if (!digitField || !smallest || !FindSubView(kPadBox))
        return;
    const short pad = isBoxOn(*this, kPadBox) ? 1 : 0;
    short digits = short(std::atoi(digitField->GetText().c_str()));
    // Text without a leading number reads as 0 and so becomes 1; 8 becomes 6.
    if (digits < kFewestDigits || digits > kMostDigits) {
        digits = digits < kFewestDigits ? kFewestDigits : kMostDigits;
        digitField->SetText(std::to_string(digits));
    }
    smallest->SetText(quotedExample(1, pad, digits));
    // Ten to the power of the digit count, less one, is the largest number that fits: 3 digits
    // give 1000 - 1 = 999. The limit of 6 digits keeps the product at 1000000, well within SInt32.
    SInt32 largest = 1;
    for (short n = 0; n < digits; ++n)
        largest *= 10;
    if (auto* example = findSubViewAs<TStaticText>(*this, kLargestExample))
        example->SetText(quotedExample(largest - 1, pad, digits));
}

// Joins the parts that are switched on in the order text, date, location.
void TCustomFileNameWindow::ShowCustom1Example() {
    auto* example = findSubViewAs<TStaticText>(*this, kCustom1Example);
    if (!example)
        return;
    // As the operator sees the parts now, uncut: the stored name is cut to 31 characters.
    std::string name;
    if (isBoxOn(*this, fourCC("uscn")))
        if (const auto* text = findSubViewAs<TEditText>(*this, fourCC("bas3")))
            name = text->GetText();
    const bool date = isBoxOn(*this, fourCC("usdt"));
    const bool location = isBoxOn(*this, fourCC("uslo"));
    // An underscore goes in only when something stands before it. With the text "Team" and all
    // three boxes on, the result is "Team_", the date, "_" and the location; with an empty text
    // and only the location on, it is the location alone.
    if (date && !name.empty())
        name += "_";
    if (date)
        name += getCurrentDateString(kDateForm).toUtf8();
    if (location && (date || !name.empty()))
        name += "_";
    if (location)
        name += getLocationIDString(true).toUtf8();
    example->SetText(name);
}

// The window's own controls are brought up to date before the framework handles the event. A
// source that is not a view gives identifier 0 and matches no branch.
void TCustomFileNameWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kSchemeCluster)
        SetViews();
    else if (identifier == kNumberingCluster)
        AdjustPromptView();
    else if (identifier == kPadBox)
        AdjustPadZeroView();
    // Done for every event, so the digit and text fields need no branch of their own. It must
    // follow SetViews, which may have changed the digits.
    SetViews3();
    ShowCustom1Example();
    TWindow::DoEvent(eventNumber, source);
}

bool runCustomFileNameWindow() {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kCustomFileNameViewID);
    auto* window = dynamic_cast<TCustomFileNameWindow*>(made.get());
    // Any ending but OK returns before GetSettings, which leaves the record as it was. The
    // controls are read while `made` still owns the window.
    if (!window || PoseModally(*window) != kOKIdentifier)
        return false;
    window->GetSettings();
    return true;
}
