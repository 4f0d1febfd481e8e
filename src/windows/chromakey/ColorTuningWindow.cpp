/*
 * Tunes a chroma key live around one colour, from a floating window bound to a key view.
 * openColorTuningWindow keeps the single window in a static slot and hands the view to
 * SetAttributes, which makes a CColorTuning on that view's manager; until then DoEvent passes
 * events to the base class. A step button or a released slider goes through Tune, which changes
 * the manager's key and posts an undoable command, and ShowChange then keys the view again. Close
 * settles the key once, kept or given back, and posts a command that empties the slot later.
 */
#include "windows/chromakey/ColorTuningWindow.h"

#include "chromakey/KeyerManager.h"
#include "windows/chromakey/ChromaKeyView.h"
#include "windows/chromakey/KeyDialogTarget.h"
#include "windows/chromakey/KeyingCommands.h"
#include "windows/chromakey/TuningSlider.h"
#include "platform/framework/Application.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/ColorPicker.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"

#include <QKeySequence>
#include <QRect>
#include <QShortcut>
#include <QWidget>

#include <string>

namespace {

constexpr OSType kSwatch = fourCC("clor");
constexpr OSType kSave = fourCC("save");
constexpr OSType kRevert = fourCC("rvrt");
constexpr OSType kValue = fourCC("valu");

// The position in these tables is the number of the tTuneShell: DoEvent casts the index to a shell
// and uses a shell as an index, so the four tables must keep one common order.
constexpr OSType kAbsolute[3] = {fourCC("scr1"), fourCC("scr2"), fourCC("scr3")};
constexpr OSType kRelative[3] = {fourCC("scr4"), fourCC("scr5"), fourCC("scr6")};
constexpr OSType kRelativeNumber[3] = {fourCC("num4"), fourCC("num5"), fourCC("num6")};
constexpr OSType kStepNumber[3] = {fourCC("num1"), fourCC("num2"), fourCC("num3")};

struct tStepButton {
    OSType identifier;
    tTuneShell shell;
    int direction;
};
// DoEvent walks this table, so a button is defined by its row alone: 'mado' calls Step(matte, -1)
// and then shows the new count in kStepNumber[int(matte)].
constexpr tStepButton kStepButtons[] = {
    {fourCC("spup"), tTuneShell::spill, 1},   {fourCC("spdo"), tTuneShell::spill, -1},
    {fourCC("maup"), tTuneShell::matte, 1},   {fourCC("mado"), tTuneShell::matte, -1},
    {fourCC("deup"), tTuneShell::detail, 1},  {fourCC("dedo"), tTuneShell::detail, -1},
};

int indexOf(const OSType (&table)[3], OSType identifier) {
    for (int i = 0; i < 3; ++i)
        if (table[i] == identifier)
            return i;
    // -1 also covers id 0, which DoEvent uses for a source that is no view; callers that index a
    // table with the result must test it first.
    return -1;
}

// The number text beside an absolute slider, in its group.
TStaticText* valueTextOf(TView& slider) {
    // The number texts share the identifier 'valu', so the search starts at the slider's own
    // group; from the window it could not tell the sliders apart.
    TView* group = slider.GetSuperView();
    return group ? findSubViewAs<TStaticText>(*group, kValue) : nullptr;
}

// The one tuning window; a closed one waits here until it is freed.
std::unique_ptr<TColorTuningWindow>& tuningWindowSlot() {
    static std::unique_ptr<TColorTuningWindow> window;
    return keptWindow(window);
}

// Frees a closed tuning window once the event that closed it is over.
class TFreeTuningWindow : public TCommand {
public:
    // Holds a reference instead of a plain pointer, because the window may be freed before the
    // posted command runs.
    explicit TFreeTuningWindow(TColorTuningWindow* window) : TCommand(cCloseTuningWindow), fWindow(window->Reference()) {}
    void DoIt() override {
        std::unique_ptr<TColorTuningWindow>& slot = tuningWindowSlot();
        // A click may have put a new window in the slot since this was posted; only the same
        // window, still closed, is freed, so the new one stays.
        if (fWindow.get() != nullptr && slot.get() == fWindow.get() && slot->IsClosed())
            slot.reset();
    }

private:
    CHandlerRef fWindow;
};

// The area the window holding the key view keeps off (`keepOff`: the node a tool window keys);
// none for a key view of a window of its own.
QRect editedBy(MKeyDialogTarget* view) {
    TChromaKeyView* keyView = view ? view->KeyView() : nullptr;
    const TWindow* window = keyView ? keyView->GetWindow() : nullptr;
    const QWidget* widget = window ? widgetOf(*window) : nullptr;
    // An empty rectangle results as well when the window has no such property.
    return widget ? widget->property(kKeepOffProperty).toRect() : QRect();
}

} // namespace

// Covers a window destroyed without Close: the key is given back as by 'rvrt'. After Close the key
// is already settled and must not be touched again.
TColorTuningWindow::~TColorTuningWindow() {
    if (!fClosed && fTuning && fView && fView->IsAlive())
        fTuning->Close(false);
}

void TColorTuningWindow::SetAttributes(const pixeli& pixel, std::unique_ptr<MKeyDialogTarget> view,
                                       Point imagePosition) {
    // A target that is missing or gone leaves the earlier binding as it was.
    if (!view || !view->IsAlive())
        return;
    // A window bound to another view's manager first gives that one its block back.
    if (fTuning && fView && &fView->KeyManager() != &view->KeyManager()) {
        fTuning->Close(false);
        fView->Refresh(false);
        // Dropped so that a new CColorTuning is made below for the new view's manager.
        fTuning.reset();
    }
    fView = std::move(view);
    // A further click under the same manager keeps this object, and with it the block from the
    // first binding; replacing it would make 'rvrt' return only to the latest click.
    if (!fTuning)
        fTuning = std::make_unique<CColorTuning>(fView->KeyManager());
    for (OSType id : kAbsolute)
        if (auto* slider = findSubViewAs<TTuningSlider>(*this, id))
            slider->SetRange(-32000, 32000);
    for (OSType id : kRelative)
        if (auto* slider = findSubViewAs<TTuningSlider>(*this, id))
            slider->SetRange(-100, 100);
    (void)fTuning->Bind(pixel, imagePosition);
    ResetSliders();
    ShowSwatch();
}

void TColorTuningWindow::ResetSliders() {
    for (OSType id : kAbsolute)
        if (auto* slider = findSubViewAs<TTuningSlider>(*this, id)) {
            slider->SetValue(0);
            if (TStaticText* text = valueTextOf(*slider))
                text->SetText("0");
        }
    // The relative sliders go back to the middle, and so do the positions their next move steps
    // from: a move to 10 after a new binding is 10 steps up whatever the last binding left.
    for (OSType id : kRelative)
        if (auto* slider = findSubViewAs<TTuningSlider>(*this, id)) {
            slider->SetValue(0);
            SetNumber(kRelativeNumber[indexOf(kRelative, id)], 0);
        }
    // Resetting the widgets alone is not enough: CColorTuning keeps its own relative positions,
    // which must agree with the sliders at 0.
    if (fTuning)
        fTuning->ResetRelative();
}

void TColorTuningWindow::ShowSwatch() {
    if (TView* swatch = FindSubView(kSwatch); swatch && fTuning)
        showColorSwatch(*swatch, fTuning->SwatchColor());
}

void TColorTuningWindow::SetNumber(OSType identifier, long value) {
    if (auto* text = findSubViewAs<TStaticText>(*this, identifier))
        text->SetText(std::to_string(value));
}

void TColorTuningWindow::ShowChange(bool compositeFirst) {
    if (!fView || !fView->IsAlive())
        return;
    // The mode is switched before the refresh, so that the picture is keyed once, in the mode to
    // be shown.
    if (compositeFirst)
        fView->SwitchDisplayMode(0);
    fView->Refresh(false);
}

// Needs a bound fTuning and a living fView, which DoEvent checks before it calls this. The change
// runs first and the command is built from the blocks and counts on both sides of it.
void TColorTuningWindow::Tune(const std::function<void()>& change) {
    TKeyerMgr2& manager = fView->KeyManager();
    // A copy, not a reference: the change works on the manager's own block, and Undo needs the
    // values from before.
    const fixcoef before = *manager.GetParameters();
    const tTuningCounts countsBefore = fTuning->Counts();
    change();
    const tTuningCounts countsAfter = fTuning->Counts();
    TChromaKeyView* keyView = fView->KeyView();
    // Without a key view or application the change stands, only without Undo.
    if (!keyView || !gApplication)
        return;
    const CHandlerRef self = Reference();
    // The command can outlive the window, so the window is looked up again through its reference.
    // If a step took a count from 2 to 3, undoing shows 2 and redoing shows 3.
    auto follow = [self, countsBefore, countsAfter](bool undone) {
        auto* window = static_cast<TColorTuningWindow*>(self.get());
        if (window && !window->fClosed && window->fTuning)
            window->ShowCounts(undone ? countsBefore : countsAfter);
    };
    gApplication->PostCommand(std::make_unique<TKeyBlockCommand>(cTuneKey, &manager, keyView->ManagerOwner(), this,
                                                                 keyView, before, *manager.GetParameters(), follow));
}

void TColorTuningWindow::ShowCounts(const tTuningCounts& counts) {
    // The tuning object takes the counts too, or the next step would count on from the undone
    // value.
    fTuning->SetCounts(counts);
    for (int i = 0; i < 3; ++i) {
        SetNumber(kStepNumber[i], counts.steps[std::size_t(i)]);
        SetNumber(kRelativeNumber[i], counts.relative[std::size_t(i)]);
        if (auto* slider = findSubViewAs<TTuningSlider>(*this, kRelative[i]))
            slider->SetValue(counts.relative[std::size_t(i)]);
    }
}

// Once the window is closed its changes are kept or given back as a whole: Undo no longer
// reaches back into them.
void TColorTuningWindow::ForgetTuningCommand() {
    if (!gApplication)
        return;
    TCommand* last = gApplication->GetLastCommand();
    // Both the number and the context must match, so that a last command from elsewhere keeps its
    // Undo.
    if (last && last->GetCommandNumber() == cTuneKey && last->GetContext() == this)
        gApplication->ForgetLastCommand(last);
}

void TColorTuningWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    const OSType id = view ? view->GetIdentifier() : 0;
    if (!fTuning || fClosed) {
        TAlignWindow::DoEvent(eventNumber, source);
        return;
    }
    if (!fView || !fView->IsAlive()) {
        // With the view gone, Close takes the Abandon branch and does not key into it.
        Close();
        return;
    }
    if (eventNumber == mTuningStep) {
        for (const tStepButton& step : kStepButtons)
            if (step.identifier == id) {
                Tune([this, step] { fTuning->Step(step.shell, step.direction); });
                // Read after Tune, so the text shows the count that the step left.
                SetNumber(kStepNumber[int(step.shell)], fTuning->StepCount(step.shell));
            }
        ShowChange(true);
        return;
    }
    if (const int shell = indexOf(kAbsolute, id); shell >= 0 && eventNumber == mTuningSliderMoved) {
        auto* slider = static_cast<TTuningSlider*>(view);
        const long value = slider->GetValue();
        if (TStaticText* text = valueTextOf(*slider))
            text->SetText(std::to_string(value));
        // While the slider is held only the number and the swatch follow; the key changes on
        // release. A drag through 100 and 300 to 500 thus posts one command, for 500.
        fTuning->PreviewSlider(tTuneShell(shell), value);
        if (!slider->IsHeld()) {
            Tune([this, shell, value] { fTuning->ApplySlider(tTuneShell(shell), value); });
            // Only the spill slider, shell 0, turns the view to the composite; the other two leave
            // the display mode as it is, so a matte on show stays there.
            ShowChange(shell == 0);
        }
        ShowSwatch();
        return;
    }
    if (const int shell = indexOf(kRelative, id); shell >= 0 && eventNumber == mTuningSliderMoved) {
        auto* slider = static_cast<TTuningSlider*>(view);
        SetNumber(kRelativeNumber[shell], slider->GetValue());
        // Dragging changes just the number; keying waits for the release, which makes the whole
        // drag one undo step.
        if (!slider->IsHeld()) {
            Tune([this, shell, value = slider->GetValue()] { fTuning->ApplyRelative(tTuneShell(shell), value); });
            ShowChange(true);
        }
        return;
    }
    if (id == kSwatch) {
        RGBColor color = fTuning->SwatchColor();
        if (pickColor(color)) {
            // Picking a colour does not go through Tune: no command is posted and the view is not
            // keyed again here. The absolute sliders return to 0 for the new colour, while the
            // relative ones keep their positions.
            fTuning->PickColor(color);
            for (OSType sliderID : kAbsolute)
                if (auto* slider = findSubViewAs<TTuningSlider>(*this, sliderID)) {
                    slider->SetValue(0);
                    if (TStaticText* text = valueTextOf(*slider))
                        text->SetText("0");
                }
            ShowSwatch();
        }
        return;
    }
    if (id == kSave || id == kRevert) {
        // Close reads fSave later, when the posted command arrives through DoMenuCommand. The
        // close box and Escape do not set it, so they give the key back.
        fSave = id == kSave;
        postWindowMenuCommand(this, cCloseTuningWindow);
        return;
    }
    TAlignWindow::DoEvent(eventNumber, source);
}

void TColorTuningWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    if (QWidget* widget = widgetOf(*this)) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget);
        QObject::connect(escape, &QShortcut::activated, widget, [this] { runAsEvent([this] { Close(); }); });
    }
}

void TColorTuningWindow::DoMenuCommand(CommandNumber command) {
    if (command == cCloseTuningWindow)
        Close();
    else
        TAlignWindow::DoMenuCommand(command);
}

void TColorTuningWindow::Close() {
    if (!fClosed) {
        // Set before anything else, so that events and undo callbacks arriving during the closing
        // find the window closed, and a second Close does not settle the key twice.
        fClosed = true;
        // No longer found as the tuning window: the key view takes events again at once.
        SetIdentifier(0);
        // Must come before the key is settled: an Undo afterwards would put an old block over the
        // result.
        ForgetTuningCommand();
        if (fTuning && fView && fView->IsAlive()) {
            fTuning->Close(fSave);
            if (!fSave)
                fView->RefreshLater();
        } else if (fTuning) {
            // The manager may have gone with the view, so there is no key to give back.
            fTuning->Abandon();
        }
        // Only the window in the slot is freed this way, and by a posted command, because deleting
        // it here would destroy the object whose method is running.
        if (gApplication && tuningWindowSlot().get() == this)
            gApplication->PostCommand(std::make_unique<TFreeTuningWindow>(this));
    }
    TAlignWindow::Close();
}

TColorTuningWindow* openColorTuningWindow(std::unique_ptr<MKeyDialogTarget> view, const pixeli& pixel,
                                          Point imagePosition) {
    std::unique_ptr<TColorTuningWindow>& slot = tuningWindowSlot();
    if (!slot || slot->IsClosed()) {
        // A closed window still waiting is freed at once; its pending TFreeTuningWindow then finds
        // nothing of its own in the slot.
        slot.reset();
        std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kColorTuningViewID);
        auto* window = dynamic_cast<TColorTuningWindow*>(made.get());
        if (!window)
            return nullptr;
        // Ownership passes to the slot only after the cast succeeded; on the failed path `made`
        // still frees the window.
        made.release();
        slot.reset(window);
    }
    // It tunes what the window of its key view edits (a page's node): it keeps off that too.
    if (QWidget* widget = widgetOf(*slot))
        widget->setProperty(kKeepOffProperty, editedBy(view.get()));
    slot->Show(true);
    slot->Select();
    // The target is moved away here, so editedBy has to read it before this call.
    slot->SetAttributes(pixel, std::move(view), imagePosition);
    // The swatch's picture makes the window taller than it was shown: placed again at its size,
    // off the other floating windows as when it shows.
    if (QWidget* widget = widgetOf(*slot)) {
        widget->adjustSize();
        placeFloatingWindowClear(*slot, true);
    }
    return slot.get();
}

TColorTuningWindow* openedColorTuningWindow() {
    std::unique_ptr<TColorTuningWindow>& slot = tuningWindowSlot();
    // A closed window can still sit in the slot until its command runs, so it is reported as none.
    return slot && !slot->IsClosed() ? slot.get() : nullptr;
}

void registerColorTuningClasses() {
    registerViewClass<TColorTuningWindow>("TColorTuningWindow");
    registerViewClass<TTuningSlider>("TTuningSlider");
}
