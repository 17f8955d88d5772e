/* Settings the kit applies on the PC side: X binning, X and Y regions of interest and per-point
   Z offsets. Stored byte for byte (little-endian) in one file per model name. Valid as C and
   as C++. */
#ifndef CORVANE_TRQ5_EXTEND_H
#define CORVANE_TRQ5_EXTEND_H

#include <stddef.h>
#include <stdint.h>

#define TRQ5_2_EXTEND_Z_OFFSETS 4096

typedef struct TRQ5_2_EXTEND {
    unsigned char enable; /* 0: every consumer ignores the rest of the block */
    unsigned char reserved[3];
    int32_t x_binning;   /* 0..4: keep every 1st, 2nd, 4th, 8th or 16th point */
    int32_t x_roi_start; /* after binning; 0 = no X region */
    int32_t x_roi_end;   /* exclusive; 0 or less = to the profile's end */
    int32_t y_roi_start; /* first profile of a batch to keep */
    int32_t y_roi_end;   /* exclusive; 0 = to the batch's end */
    int32_t z_offset[TRQ5_2_EXTEND_Z_OFFSETS]; /* added to heights, units of 0.00001 mm */
    int32_t z_offset_count;                    /* leading entries of z_offset that apply */
} TRQ5_2_EXTEND;

#ifdef __cplusplus
#define TRQ5_EXTEND_ASSERT(condition) static_assert(condition, #condition)
#else
#define TRQ5_EXTEND_ASSERT(condition) _Static_assert(condition, #condition)
#endif
TRQ5_EXTEND_ASSERT(sizeof(TRQ5_2_EXTEND) == 16412);
TRQ5_EXTEND_ASSERT(offsetof(TRQ5_2_EXTEND, x_binning) == 4);
TRQ5_EXTEND_ASSERT(offsetof(TRQ5_2_EXTEND, x_roi_start) == 8);
TRQ5_EXTEND_ASSERT(offsetof(TRQ5_2_EXTEND, x_roi_end) == 12);
TRQ5_EXTEND_ASSERT(offsetof(TRQ5_2_EXTEND, y_roi_start) == 16);
TRQ5_EXTEND_ASSERT(offsetof(TRQ5_2_EXTEND, y_roi_end) == 20);
TRQ5_EXTEND_ASSERT(offsetof(TRQ5_2_EXTEND, z_offset) == 24);
TRQ5_EXTEND_ASSERT(offsetof(TRQ5_2_EXTEND, z_offset_count) == 16408);
#undef TRQ5_EXTEND_ASSERT

#endif
