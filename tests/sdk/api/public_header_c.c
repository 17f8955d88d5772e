/* A C program's view of the kit's public header: it must compile as C, layout checks
   included, and agree with C++ on the records. */
#include <stddef.h>

#include "corvane/trq5_api.h"

size_t c_size_of_model_info(void) { return sizeof(TRQ5_2_MODEL_INFO); }
size_t c_offset_of_committed(void) { return offsetof(TRQ5_BATCH_RESPONSE, byCurrentBatchCommited); }
int c_no_device_code(void) { return TRQ5_ERR_NO_DEVICE; }
