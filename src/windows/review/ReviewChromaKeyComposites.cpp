// Command 1244: the marked images composed on the page of mode 5 or 6, each saved as a file of
// its own with its student order file beside it.
#include "windows/review/PreviewImageWindow.h"

#include "droppage/DropPage.h"
#include "windows/droppage/DropView.h"
#include "platform/files/FileSpecs.h"
#include "school/StudentOrderFiles.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/CroppedCopies.h"
#include "sittings/ImageHandlerQuestions.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <filesystem>
#include <optional>

namespace {

constexpr short kCompositesFolderPrompt = 34;

// Turns the toolbox error into an empty answer, so callers need only test the optional.
std::optional<std::filesystem::path> pathOf(const FSSpec& file) {
    std::filesystem::path path;
    if (pathFromFSSpec(&file, &path) != noErr)
        return std::nullopt;
    return path;
}

// The source's student order, when it has one that reads, goes beside the composite.
void copyStudentOrder(const FSSpec& source, const FSSpec& composite) {
    // A source without a readable order, or a path that cannot be made, leaves the composite
    // without an order file; nothing is reported.
    const std::optional<std::filesystem::path> from = pathOf(source), to = pathOf(composite);
    tStudentOrder order;
    if (from && to && readStudentOrderFile(*from, &order) == OrderRead::read)
        (void)writeStudentOrderFile(*to, order);
}

} // namespace

long TPreviewImageWindow::SaveMarkedAsChromaKey() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    // Outside the composed page modes the view stays null, and so do the page and the first node
    // after it. The one test below then covers a wrong mode, an empty page and a first node
    // without an image.
    TDropView* view = isComposedPageReviewMode(fMode) ? GetDropPage() : nullptr;
    vorn::TDropPage* page = view ? &view->GetPage() : nullptr;
    const vorn::TDropNode* first = page && page->GetNumberNodes() > 0 ? page->Node(0) : nullptr;
    if (!handler || !first || !first->HasImage()) {
        DisplayFailureMessage("Please load an image first!");
        return 0;
    }
    FSSpec start{};
    handler->GetCurrentFolderFSSpec(start);
    const std::optional<FSSpec> folder = imageHandlerQuestions().ChooseFolder(kCompositesFolderPrompt, start);
    // Cancelling the folder choice returns 0, as the failed check above does, but without a
    // message.
    if (!folder)
        return 0;
    tCompositeSource source;
    source.templateName = page->TemplateFile().name.text();
    // Called with an image's position in the list; a position without an image draws with an empty
    // file name. The page and handler are held as plain pointers, so the function may run only
    // while both exist.
    source.render = [page, handler](short position) {
        const TImageFileObject* image = handler->GetImage(position);
        return page->DrawCompositeWithImage(position, image ? image->GetFileName() : Str255());
    };
    source.copyBeside = copyStudentOrder;
    return SaveMarkedFilesAsCK(*handler, *folder, source);
}
