// Test main of the kit's test programs: GoogleTest's own, with the kit's pauses shortened.
#include <gtest/gtest.h>

#include "short_kit_pauses.h"

int main(int argc, char** argv) {
    shorten_kit_pauses();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
