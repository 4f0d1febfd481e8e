/*
 * Asks for an image by number, special number or name and looks it up. askJumpTarget fills the
 * window from the stored search, poses it, reads it back, stores the result and passes it to
 * jumpTarget. The search lives in the preferences that getMyFindPrefs returns by reference, so it
 * changes only when the assignment after a successful Read is reached. While the window is up, a
 * click in the cluster reaches DoEvent, which swaps the visible field.
 */
#include "windows/review/JumpToWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"

namespace {

constexpr OSType kCluster = fourCC("clus");
constexpr OSType kNumberField = fourCC("indx");
constexpr OSType kSpecialField = fourCC("numb");
constexpr OSType kNameField = fourCC("name");
constexpr OSType kOK = fourCC("ok  ");

struct tKindField {
    OSType kind;
    OSType field;
};
constexpr tKindField kKindFields[] = {
    {kFindByNumber, kNumberField}, {kFindBySpecial, kSpecialField}, {kFindByName, kNameField}};

std::string textOf(TWindow& window, OSType field) {
    auto* text = findSubViewAs<TEditText>(window, field);
    return text ? text->GetText() : std::string();
}

void setText(TWindow& window, OSType field, const std::string& value) {
    if (auto* text = findSubViewAs<TEditText>(window, field))
        text->SetText(value);
}

} // namespace

void TJumpToWindow::Fill(const tFindStruct& find) {
    setText(*this, kNumberField, std::to_string(find.imageNumber));
    setText(*this, kSpecialField, std::to_string(find.specialNumber));
    setText(*this, kNameField, find.name);
    if (auto* cluster = findSubViewAs<TCluster>(*this, kCluster))
        cluster->SetChosen(find.kind);
    ShowKind(find.kind);
}

// Fields of the kinds not chosen are read too, so their typing is kept for next time. If one of
// them holds no number, the value from `before` stays: searching by name with "abc" in the number
// field keeps the old image number.
std::optional<tFindStruct> TJumpToWindow::Read(const tFindStruct& before) {
    tFindStruct find = before;
    const auto* cluster = findSubViewAs<TCluster>(*this, kCluster);
    // With no cluster or nothing chosen in it, the search goes by image number.
    find.kind = cluster && cluster->GetChosen() ? cluster->GetChosen() : kFindByNumber;
    find.name = textOf(*this, kNameField).substr(0, kFindNameLength);
    const std::optional<SInt32> number = parseJumpNumber(textOf(*this, kNumberField));
    const std::optional<SInt32> special = parseJumpNumber(textOf(*this, kSpecialField));
    if (number)
        find.imageNumber = *number;
    if (special)
        find.specialNumber = *special;
    if ((find.kind == kFindByNumber && !number) || (find.kind == kFindBySpecial && !special))
        return std::nullopt;
    return find;
}

void TJumpToWindow::ShowKind(OSType kind) {
    for (const tKindField& entry : kKindFields)
        if (auto* field = findSubViewAs<TEditText>(*this, entry.field)) {
            // The chosen field is shown before its text is selected, so that typing replaces the
            // old entry.
            field->Show(entry.kind == kind);
            if (entry.kind == kind)
                field->SelectAll();
        }
}

void TJumpToWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    if (view && view->GetIdentifier() == kCluster) {
        // The cluster sends the chosen kind itself as its event number, so it can be compared
        // directly with the kinds in kKindFields.
        ShowKind(OSType(eventNumber));
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

long askJumpTarget(const tJumpLookups& lookups) {
    std::unique_ptr<TWindow> made;
    try {
        made = NewTemplateWindow(kJumpToWindowViewID);
    } catch (const TFailure&) {
        // A window that cannot be built answers like a cancel, so the caller does not jump.
        return 0;
    }
    auto* window = dynamic_cast<TJumpToWindow*>(made.get());
    if (!window)
        return 0;
    tFindStruct& find = getMyFindPrefs();
    window->Fill(find);
    if (PoseModally(*window) != kOK)
        return 0;
    const std::optional<tFindStruct> typed = window->Read(find);
    // Returns before the assignment, so a mistyped number does not overwrite the stored search.
    if (!typed)
        return -1;
    // Stored before the lookup, so a search that finds nothing is still offered again next time.
    find = *typed;
    saveMyFindPrefs();
    // No image is numbered 0 or below: such a search found nothing (0 is the cancel).
    const long target = jumpTarget(find, lookups);
    return target < 1 ? -1 : target;
}

void registerJumpToViewClasses() { registerViewClass<TJumpToWindow>("TJumpToWindow"); }
