#include "views/profile/this_ptr.h"

#include <gtest/gtest.h>

namespace {

struct window : ThisPtr {};

// The owner's members, as a main window keeps its sub-windows.
struct owner {
    window* profile = nullptr;
    window* height = nullptr;
};

TEST(ThisPtrTest, DestructionNullsOnlyTheSlotThatWasSet) {
    owner o;
    o.profile = new window;
    o.profile->setOwnerSlot(&o.profile);
    o.height = new window;  // no slot set: its owner tests nothing

    window* profile = o.profile;
    delete profile;
    EXPECT_EQ(o.profile, nullptr);

    window* height = o.height;
    delete height;
    EXPECT_NE(o.height, nullptr) << "a window without a slot wrote to its owner";
}

}  // namespace
