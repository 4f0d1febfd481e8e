// The page's nodes keep the images they were given, not their places in the list: after the list
// changes each node shows, names and prints the same image, or none once it left the sitting.

#include "droppage/DropPage.h"

#include "DropPageFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A sitting of named files; a file keeps its identity (its inode) through a rename.
class TNamedDropSitting final : public TFakeDropSitting {
public:
    void SetNames(std::vector<std::string> names) {
        fNames = std::move(names);
        fCount = short(fNames.size());
        for (const std::string& name : fNames)
            fInodes.emplace(name, fInodes.size() + 100);
    }
    void Rename(const std::string& from, const std::string& to) {
        fInodes[to] = fInodes.at(from);
        fInodes.erase(from);
        for (std::string& name : fNames)
            if (name == from)
                name = to;
    }
    Str255 FileName(short position) const override {
        return position >= 1 && position <= fCount ? Str255(fNames[size_t(position - 1)]) : Str255();
    }
    std::optional<FSSpec> ImageFile(long position) const override {
        if (position < 1 || position > fCount)
            return std::nullopt;
        return FSSpec{-100, 20, Str63(fNames[size_t(position - 1)])};
    }
    std::optional<vorn::tItemIdentity> ImageIdentity(long position) const override {
        if (position < 1 || position > fCount)
            return std::nullopt;
        vorn::tItemIdentity identity;
        identity.device = 1;
        identity.inode = fInodes.at(fNames[size_t(position - 1)]);
        return identity;
    }

private:
    std::vector<std::string> fNames;
    std::map<std::string, UInt64> fInodes;
};

// Slot 1 shows b, slot 2 shows c, of a, b, c, d; then the list changes. Each slot shows and its
// print names the image it was given, where that image now stands, or nothing.
TEST(DropNodeFollowingTest, EachNodeFollowsItsImageThroughTheListsChanges) {
    struct Case {
        const char* name;
        std::function<void(TNamedDropSitting&)> change;
        bool followed;                    // what FollowImages answers
        std::vector<std::string> printed; // each slot's image by name; "" for none
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](TNamedDropSitting&) {}, false, {"b", "c"}},
        {"b moved to the top",
         [](TNamedDropSitting& s) {
             s.SetNames({"b", "a", "c", "d"});
         },
         true,
         {"b", "c"}},
        {"b removed from the list",
         [](TNamedDropSitting& s) {
             s.SetNames({"a", "c", "d"});
         },
         true,
         {"", "c"}},
        {"c, the last but one, removed",
         [](TNamedDropSitting& s) {
             s.SetNames({"a", "b", "d"});
         },
         true,
         {"b", ""}},
        {"a capture went in first",
         [](TNamedDropSitting& s) {
             s.SetNames({"0", "a", "b", "c", "d"});
         },
         true,
         {"b", "c"}},
        {"b renamed", [](TNamedDropSitting& s) { s.Rename("b", "z"); }, true, {"z", "c"}},
        {"sorted backwards",
         [](TNamedDropSitting& s) {
             s.SetNames({"d", "c", "b", "a"});
         },
         true,
         {"b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNamedDropSitting sitting;
        sitting.SetNames({"a", "b", "c", "d"});
        TCountingPictures pictures;
        TTestDropPage page(sitting, pictures);
        page.addSlots(2);
        page.ShowImage(*page.Node(0), 2);
        page.ShowImage(*page.Node(1), 3);
        c.change(sitting);
        EXPECT_EQ(page.FollowImages(), c.followed);
        std::vector<std::string> printed;
        for (vorn::TDropNode* node : page.Nodes()) {
            const long image = page.SlotImageOf(*node->Slot());
            EXPECT_EQ(node->HasImage(), image > 0) << "a slot shows what it prints";
            printed.push_back(image > 0 ? sitting.FileName(short(image)).toUtf8() : "");
        }
        EXPECT_EQ(printed, c.printed);
    }
}

} // namespace
