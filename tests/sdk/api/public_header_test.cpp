// The public header as C and C++ programs see it.
#include "corvane/trq5_api.h"

#include <gtest/gtest.h>

extern "C" {
// Defined in the C translation unit, so these calls report what a C compiler made of the header's
// records and version functions.
size_t c_size_of_model_info(void);
size_t c_offset_of_committed(void);
void c_read_versions(TRQ5_VERSION_INFO* numbers, const uint8_t** bytes);
}

namespace {

// The record size and one field offset, taken once by the C compiler and once here, must match, or
// C and C++ callers would read the same record at different places.
TEST(PublicHeader, CAndCppLayRecordsOutAlike) {
    EXPECT_EQ(c_size_of_model_info(), sizeof(TRQ5_2_MODEL_INFO));
    EXPECT_EQ(c_offset_of_committed(), offsetof(TRQ5_BATCH_RESPONSE, byCurrentBatchCommited));
}

TEST(PublicHeader, CProgramReadsTheKitVersion) {
    TRQ5_VERSION_INFO numbers{};
    const uint8_t* bytes = nullptr;
    c_read_versions(&numbers, &bytes);
    EXPECT_EQ(numbers.major_number, 1);
    EXPECT_EQ(numbers.minor_number, 0);
    EXPECT_EQ(numbers.revision_number, 18);
    EXPECT_EQ(numbers.build_number, 0);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{1, 0, 18, 0}));
    // The byte form comes from one buffer shared by every caller, so a second call hands back the
    // very same pointer.
    EXPECT_EQ(TRQ5_2_GetVersion(), bytes) << "one process-wide buffer";
}

}  // namespace
