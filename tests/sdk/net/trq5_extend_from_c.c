/* Fills an extension block by field name from C, so that a test can compare the C view of
   the public header with the bytes the kit stores. */
#include "corvane/trq5_extend.h"

void trq5_extend_fill_from_c(TRQ5_2_EXTEND* block) {
    block->enable = 1;
    block->x_binning = 2;
    block->x_roi_start = 10;
    block->x_roi_end = 500;
    block->y_roi_start = 3;
    block->y_roi_end = 40;
    block->z_offset[0] = -7;
    block->z_offset[TRQ5_2_EXTEND_Z_OFFSETS - 1] = 0x01020304;
    block->z_offset_count = 4096;
}
