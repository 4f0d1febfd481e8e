/*
 * Holds canvas lists for printer types as constant arrays and hands each out as a span. Four
 * constexpr builders turn a row's arguments into an entry and leave the other members at the
 * struct's defaults. Row order matters wherever a list fills a canvas table, since canvas numbers
 * count the slots in use in order.
 */
#include "settings/CanvasFactoryLists.h"

namespace {

using E = tFactoryCanvasEntry;

constexpr E linked(const char* name, SInt16 layout, const char* templateName, SInt16 source, bool wrap,
                   SInt16 page = 0) {
    // Designated initialisers must follow the member order of tFactoryCanvasEntry, so a member
    // moved there has to move here too. minimumMarkedImages is not set and stays 0.
    return E{.kind = E::linked,
             .name = name,
             .layoutCode = layout,
             .templateName = templateName,
             .imageSource = source,
             .wrapAround = wrap,
             .pageIndex = page};
}

// Name and template file alike.
constexpr E alike(const char* name, SInt16 layout, SInt16 source = 1, SInt16 minimumMarked = 0) {
    // templateName stays null, which stands for the name itself, so renaming such a row also
    // changes the template file it is linked to. wrapAround stays false, whatever the image
    // source.
    return E{.kind = E::linked,
             .name = name,
             .layoutCode = layout,
             .imageSource = source,
             .minimumMarkedImages = minimumMarked};
}

// inUse keeps its default of 1, so a separator copied into a canvas table with that flag takes up
// a canvas number.
constexpr E separator() { return E{.kind = E::separator, .name = "-"}; }

// Passing inUse as 0 keeps a size in the list without marking it as in use.
constexpr E unlinked(const char* name, SInt16 layout, UInt8 inUse = 1) {
    return E{.kind = E::unlinked, .name = name, .layoutCode = layout, .inUse = inUse};
}

// Rows can share a template and differ in the rest: both portrait 2-5x7 rows use "2-5 x7 [Prt]
// template", with layout 2, source 1 and no wrapping for one image, but layout 3, source 2 and
// wrapping for two. Template names are file names, so their uneven spacing has to stay. The
// contact sheet's page index 1 is the template's second page.
constexpr E kSony8x10[] = {
    linked("1-8x10 [Portrait]", 1, "1-8 x10 [Prt] template", 1, false),
    linked("2-5x7 [Portrait]", 2, "2-5 x7 [Prt] template", 1, false),
    linked("2-5x7 [2 different][Portrait]", 3, "2-5 x7 [Prt] template", 2, true),
    linked("1-5x7 + 4 wallets [Portrait]", 20, "1-5 x 7 & 4 W [Prt] Template", 1, false),
    linked("8 wallets [Portrait]", 8, "8-wallets [Prt] template", 1, false),
    linked("4Up Same [Portrait]", 4, "4-4 x 5 [Prt] template", 1, false),
    linked("4Up Unique All [Portrait]", 5, "4-4 x 5 [Prt] template", 2, true),
    linked("4Up ProofSheet [Portrait]", 5, "4Up-Proof [Prt] template", 2, true),
    separator(),
    linked("1-8x10 [Landscape]", 1, "1-8 x10 [LS] template", 1, false),
    linked("2-5x7 [Landscape]", 2, "2-5 x7 [LS] template", 1, false),
    linked("2-5x7 [2 different][Landscape]", 3, "2-5 x7 [LS] template", 2, true),
    linked("1-5x7 + 4 wallets [Landscape]", 20, "1-5 x 7 & 4 W [LS] Template", 1, false),
    linked("8 wallets [Landscape]", 8, "8-wallets [LS] template", 1, false),
    linked("4Up Same [Landscape]", 4, "4-4 x 5 [LS] template", 1, false),
    linked("4Up Unique All [Landscape]", 5, "4-4 x 5 [LS] template", 2, true),
    linked("4Up ProofSheet [Landscape]", 5, "4Up-Proof [LS] template", 2, true),
    linked("Contact Sheet [Portrait]", 19, "8 x10 [20up] template", 3, true, 1),
    linked("6Up ProofSheet [Portrait]", 7, "6Up-Proof [Prt] template", 2, true),
    linked("8Up ProofSheet [Portrait]", 9, "8Up-Proof [Prt] template", 2, true),
    linked("1- 8x10 Prt [ Graphic]", 1, "1 - 8 x 10  Border Template", 1, false),
};

// Sizes that the 8x10 list also has keep its layout codes and template names; the 8.5x12 rows are
// extra, under layout 1.
constexpr E kKodak[] = {
    linked("1-8x10 [Portrait]", 1, "1-8 x10 [Prt] template", 1, false),
    linked("2-5x7 [Portrait]", 2, "2-5 x7 [Prt] template", 1, false),
    linked("1-5x7 + 4 wallets [Portrait]", 20, "1-5 x 7 & 4 W [Prt] Template", 1, false),
    linked("8 wallets [Portrait]", 8, "8-wallets [Prt] template", 1, false),
    linked("1-8.5x12 [Portrait]", 1, "1-8.5 x12 [Prt] template", 1, false),
    linked("2-5x7 [2 different][Portrait]", 3, "2-5 x7 [Prt] template", 2, true),
    linked("4Up Same [Portrait]", 4, "4-4 x 5 [Prt] template", 1, false),
    linked("4Up Different [Portrait]", 5, "4-4 x 5 [Prt] template", 2, true),
    separator(),
    linked("1-8x10 [Landscape]", 1, "1-8 x10 [LS] template", 1, false),
    linked("2-5x7 [Landscape]", 2, "2-5 x7 [LS] template", 1, false),
    linked("1-5x7 + 4 wallets [Landscape]", 20, "1-5 x 7 & 4 W [LS] Template", 1, false),
    linked("8 wallets [Landscape]", 8, "8-wallets [LS] template", 1, false),
    linked("1-8.5x12 [Landscape]", 1, "1-8.5 x12 [LS] template", 1, false),
    linked("2-5x7 [2 different][Landscape]", 3, "2-5 x7 [LS] template", 2, true),
    linked("4Up Same [Landscape]", 4, "4-4 x 5 [LS] template", 1, false),
    linked("4Up Different [Landscape]", 5, "4-4 x 5 [LS] template", 2, true),
};

// Every row has layout 1, even those with several prints, so the code does not give the number of
// prints here. The "-" row is a linked entry with the template "Blank", not a separator(), though
// its name still makes it a line in canvas menus.
constexpr E kSonyUPD75[] = {
    linked("1-8x10", 1, "[S_D75] 1-8x10", 1, false),
    linked("2-5x7", 1, "[S_D75] 2-5x7", 1, false),
    linked("1-5x7 & 4-Wallets", 1, "[S_D75] 1-5x7 & 4-Wallets", 1, false),
    linked("8-2.5x3.5", 1, "[S_D75] 8-2.5x3.5", 1, false),
    linked("4-4x5", 1, "[S_D75] 4-4x5", 1, false),
    linked("-", 1, "Blank", 1, false),
    linked("1-10x8", 1, "[S_D75] 1-10x8", 1, false),
    linked("2-7x5", 1, "[S_D75] 2-7x5", 1, false),
    linked("1-7x5 & 4 Wallets", 1, "[S_D75] 1-7x5 & 4 Wallets", 1, false),
    linked("8-3.5x2.5", 1, "[S_D75] 8-3.5x2.5", 1, false),
    linked("4-5x4", 1, "[S_D75] 4-5x4", 1, false),
};

// Each half has two rows of the same name, and so of the same template. They differ in image
// source (1 and 2) and minimum of marked images (0 and 1), so a search by name cannot tell them
// apart.
constexpr E kSonyDR100[] = {
    alike("1 - 5 x 7  [LS] DR100", 1),
    alike("2 - 3.5 x 5 [LS] DR100", 1),
    alike("2 - 3.5 x 5 [LS] DR100", 1, 2, 1),
    alike("4 - Wallets [LS] DR100", 1),
    separator(),
    alike("1 - 5 x 7  [Prt] DR100", 1),
    alike("2 - 3.5 x 5 [Prt] DR100", 1),
    alike("2 - 3.5 x 5 [Prt] DR100", 1, 2, 1),
    alike("4 - Wallets [Prt] DR100", 1),
};

// The layout code equals the number of prints that opens the size: 2 for "[9500] 2-3.5x5", 4 for
// "[9500] 4-2x3".
constexpr E kMitsubishi9500[] = {
    alike("[9500] 1-4x6", 1), alike("[9500] 1-5x7", 1),     alike("[9500] 2-3.5x5", 2),
    alike("[9500] 2-3x4", 2), alike("[9500] 4-2.5x3.5", 4), alike("[9500] 4-2x3", 4),
};

// A "(cut)" row has the layout code of its uncut partner; its longer name is what selects another
// template.
constexpr E kKodak6800[] = {
    alike("[6800] 1-4x6", 1), alike("[6800] 1-5x7", 1), alike("[6800] 1-6x8", 1),
    alike("[6800] 2-3x4", 2), alike("[6800] 2-4x6", 2), alike("[6800] 2-4x6 (cut)", 2),
    alike("[6800] 4-2x3", 4), alike("[6800] 4-3x4", 4), alike("[6800] 4-3x4 (cut)", 4),
};

constexpr E kShinkoS9045[] = {
    alike("[s9045] 1-5x7", 1),
    alike("[s9045] 2-3.5x5", 2),
    alike("[s9045] 4-2.5x3.5", 4),
};

constexpr E kSonyD50[] = {
    alike("1 - 5 x 7 [LS] D50", 1),
    alike("2 - 3.5  x 5 [LS] D50", 1),
    alike("2-3.5x5 diff [Landscape]", 1, 3, 1),
    alike("4 - Wallets [LS] D50", 1),
    separator(),
    alike("1 - 5 x 7 [Prt] D50", 1),
    alike("2 - 3.5 x 5 [Prt] D50", 1),
    alike("2-3.5x5 diff [Portrait]", 1, 3, 1),
    alike("4 - Wallets [Prt] D50", 1),
};

// 20Up starts at template page 0, while the 8x10 contact sheet, also layout 19, uses page 1.
constexpr E kSony5500[] = {
    linked("1-Full Size [Portrait]", 1, "5 x 6.8 [1up] Prt Template", 1, false),
    linked("4 Wallets [Portrait]", 4, "5x6.8 [4up] Prt template", 1, false),
    linked("2-3x5 [Portrait]", 2, "5x6.8 [2up] Prt template", 1, false),
    linked("1-Full Size [Landscape]", 1, "5 x 6.8 [1up] LS Template", 1, false),
    linked("4 Wallets [Landscape]", 4, "5 x 6.8 [4up] LS template", 1, false),
    linked("2-3x5 [Landscape]", 2, "5 x 6.8 [2up] LS template", 1, false),
    linked("2-3x5 [2 different][Portrait]", 3, "5x6.8 [2up] Prt template", 2, true),
    linked("2-3x5 [2 different][Landscape]", 3, "5 x 6.8 [2up] LS template", 2, true),
    linked("20Up [Landscape]", 19, "5 x 6.8 [20 up Contact sheet]", 3, true),
};

// 2-up is listed with inUse 0. In a table holding these rows from slot 1, 4-up is therefore slot 3
// but canvas number 2.
constexpr E kSony1500[] = {
    unlinked("1-Full Size", 1), unlinked("2-up", 2, 0), unlinked("4-up", 4), unlinked("16-up", 16), unlinked("Mug", 1),
};

constexpr E kKodakDS8657[] = {
    linked("5x7 [Portrait]", 1, "5 x 6.8 [1up] Prt Template", 1, false),
    linked("5x7 [Landscape]", 1, "5 x 6.8 [1up] LS Template", 1, false),
};

constexpr E kFujiNC600[] = {alike("4.75x7 Landscape", 1), alike("4.75x7 Portrait", 1)};
constexpr E kShinkoS1245[] = {alike("[s1245] 1-8x10", 1)};
constexpr E kShinkoS2145[] = {alike("[s2145] 1-5x7", 1)};
constexpr E kSonyCX1[] = {linked("1-Full Size [Portrait]", 1, "5 x 6.8 [1up] Prt Template", 1, false)};
constexpr E kPortrait8x10[] = {linked("1-8x10 [Portrait]", 1, "1-8 x10 [Prt] template", 1, false)};

} // namespace

// The span points at an array with static storage, so it stays valid for the whole run, and its
// length follows the array when rows are added.
tFactoryCanvasList sony8x10CanvasList() { return kSony8x10; }
tFactoryCanvasList kodakCanvasList() { return kKodak; }
tFactoryCanvasList sonyUPD75CanvasList() { return kSonyUPD75; }
tFactoryCanvasList sonyDR100CanvasList() { return kSonyDR100; }
tFactoryCanvasList mitsubishi9500CanvasList() { return kMitsubishi9500; }
tFactoryCanvasList kodak6800CanvasList() { return kKodak6800; }
tFactoryCanvasList shinkoS9045CanvasList() { return kShinkoS9045; }
tFactoryCanvasList sonyD50CanvasList() { return kSonyD50; }
tFactoryCanvasList sony5500CanvasList() { return kSony5500; }
tFactoryCanvasList sony1500CanvasList() { return kSony1500; }
tFactoryCanvasList kodakDS8657CanvasList() { return kKodakDS8657; }
tFactoryCanvasList fujiNC600CanvasList() { return kFujiNC600; }
tFactoryCanvasList shinkoS1245CanvasList() { return kShinkoS1245; }
tFactoryCanvasList shinkoS2145CanvasList() { return kShinkoS2145; }
tFactoryCanvasList sonyCX1CanvasList() { return kSonyCX1; }
tFactoryCanvasList portrait8x10CanvasList() { return kPortrait8x10; }
