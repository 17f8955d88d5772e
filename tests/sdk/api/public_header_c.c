/* A C program using the kit: the public header must compile as C, its layout checks
   included, and its functions must link with C linkage. */
#include <stddef.h>

#include "corvane/trq5_api.h"

size_t c_size_of_model_info(void) { return sizeof(TRQ5_2_MODEL_INFO); }
size_t c_offset_of_committed(void) { return offsetof(TRQ5_BATCH_RESPONSE, byCurrentBatchCommited); }

/* The version both ways: as four numbers and as four bytes. */
void c_read_versions(TRQ5_VERSION_INFO* numbers, const uint8_t** bytes) {
    *numbers = TRQ5_GetVersion();
    *bytes = TRQ5_2_GetVersion();
}
