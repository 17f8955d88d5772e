// The public header as C and C++ programs see it.
#include "corvane/trq5_api.h"

#include <gtest/gtest.h>

extern "C" {
size_t c_size_of_model_info(void);
size_t c_offset_of_committed(void);
int c_no_device_code(void);
}

namespace {

TEST(PublicHeader, CAndCppAgreeOnRecordsAndCodes) {
    EXPECT_EQ(c_size_of_model_info(), sizeof(TRQ5_2_MODEL_INFO));
    EXPECT_EQ(c_offset_of_committed(), offsetof(TRQ5_BATCH_RESPONSE, byCurrentBatchCommited));
    EXPECT_EQ(c_no_device_code(), TRQ5_ERR_NO_DEVICE);
}

}  // namespace
