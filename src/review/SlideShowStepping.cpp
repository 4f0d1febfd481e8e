/*
 * Works out which images a slide show puts on its next page, from a list position and a snapshot
 * of the sitting. slideImagesOf takes the snapshot; nextSlidePage then advances the position cell
 * by cell and lets getNextImageFile turn each position into an image number or wrap it. No state
 * is kept here: the position in the returned page has to be passed in again for the page after.
 */
#include "review/SlideShowStepping.h"

#include "preferences/general/ExternalDisplaySettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"

#include <algorithm>

tSlideImages slideImagesOf(const TVORNFileHandler& handler) {
    tSlideImages images;
    const TImageFileList* list = handler.GetFileList();
    // Positions are shorts, so a longer list is cut to its first 32767 images.
    images.count = list ? short(std::min<long>(list->GetSize(), 0x7FFF)) : 0;
    const short marked = handler.GetNumberOfMarkedImages();
    for (short n = 1; n <= marked; ++n)
        images.marked.push_back(handler.GetMarkedImageNumber(n));
    return images;
}

short getNextImageFile(short& position, bool markedOnly, const tSlideImages& images) {
    if (!markedOnly) {
        if (position < 1 || position > images.count)
            position = 1;
        return position;
    }
    // With images 4 and 9 marked, position 2 gives 9; position 3 gives 4 and sets the caller's
    // position back to 1.
    if (position >= 1 && std::size_t(position) <= images.marked.size())
        return images.marked[std::size_t(position - 1)];
    position = 1;
    return images.marked.empty() ? short(images.count + 1) : images.marked.front();
}

bool slideShowMarkedOnly(bool settingsMarkedOnly, const tSlideImages& images, short least) {
    // `least` is raised to 1, so marked-only paging stays off while nothing is marked, even for a
    // `least` of 0.
    return settingsMarkedOnly && images.marked.size() >= std::size_t(std::max<short>(least, 1));
}

tSlidePage nextSlidePage(short position, short cells, bool markedOnly, const tSlideImages& images) {
    tSlidePage page;
    cells = std::max<short>(cells, 1);
    // Position 0 means no page was shown yet, so the first page is always built, even when all
    // marked images fit on it.
    if (markedOnly && position != 0 && images.marked.size() <= std::size_t(cells)) {
        page.unchanged = true;
        return page;
    }
    for (short cell = 0; cell < cells; ++cell) {
        ++position;
        // The position is passed by reference, so a wrap carries on into the next cells: 5 images,
        // 4 cells and position 4 give images 5, 1, 2, 3 and leave position 3.
        page.images.push_back(getNextImageFile(position, markedOnly, images));
    }
    page.position = position;
    return page;
}

std::vector<short> slideShowDisplayOrder(short count, SInt16 shiftDirection) {
    std::vector<short> order;
    for (short number = 1; number <= count; ++number)
        order.push_back(number);
    if (shiftDirection != kNewestOnFirstDisplay)
        std::reverse(order.begin(), order.end());
    return order;
}

// The result may be 0 or negative. Stepping on from there gives 1 or a position below 1, which
// getNextImageFile turns into 1.
short previousPagePosition(short position, short columns) { return short(position - 2 * std::max<short>(columns, 1)); }

std::string slideShowStatus(const std::string& text, bool active, bool creatingPage, bool paused) {
    // This test comes first so that cancelling hides any text passed in.
    if (!active && creatingPage)
        return "Please Wait - Cancelling Slide Show\xE2\x80\xA6";
    if (!text.empty() || creatingPage)
        return text;
    if (active && paused)
        return "Paused - Press the [Resume] Button to Go On\xE2\x80\xA6";
    return active ? "Press the [Stop] Button to Stop the Slide Show\xE2\x80\xA6"
                  : "Press the [Start] Button to Start the Slide Show\xE2\x80\xA6";
}
