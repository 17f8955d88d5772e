/* Records of the kit's C interface. Programs built separately share them, so every byte
   position is fixed and checked below. Valid as C and as C++. */
#ifndef CORVANE_TRQ5_RECORDS_H
#define CORVANE_TRQ5_RECORDS_H

#include <stddef.h>
#include <stdint.h>

/* Address of the command service of one sensor. */
typedef struct TRQ5_ETHERNET_CONFIG {
    uint8_t address[4]; /* IPv4, address[0] is the first number of the dotted form */
    uint16_t port;
} TRQ5_ETHERNET_CONFIG;

/* Address of one setting item; passed by value. */
typedef struct TRQ5_TARGET_SETTING {
    uint8_t type;     /* 1 device, 2 common, 16 to 30 a program (16 + program number) */
    uint8_t category; /* program items: 0 trigger/encoder/batch, 1 imaging, 2 processing */
    uint8_t item;
    uint8_t reserved;
    uint8_t target1;
    uint8_t target2;
    uint8_t target3;
    uint8_t target4;
} TRQ5_TARGET_SETTING;

typedef struct TRQ5_VERSION_INFO {
    int32_t major_number;
    int32_t minor_number;
    int32_t revision_number;
    int32_t build_number;
} TRQ5_VERSION_INFO;

/* Where a batch read starts. */
typedef struct TRQ5_BATCH_REQUEST {
    uint8_t reserved1;
    uint8_t mode; /* 0 from the start, 2 from the position below, 5 where the sensor stands */
    uint8_t reserved2[2];
    int32_t batch_no;   /* mode 2 */
    int32_t profile_no; /* mode 2: first profile within the batch */
} TRQ5_BATCH_REQUEST;

/* Where a batch read stands within the sensor's batches. */
typedef struct TRQ5_BATCH_RESPONSE {
    uint32_t dwCurrentBatchNo;
    uint32_t dwCurrentBatchProfileCount;
    uint32_t dwOldestBatchNo;
    uint32_t dwOldestBatchProfileCount;
    uint32_t dwGetBatchNo;
    uint32_t dwGetBatchProfileCount;
    uint32_t dwGetBatchTopProfileNo;
    uint16_t byGetProfileCount;
    uint8_t byCurrentBatchCommited;
    uint8_t reserved;
} TRQ5_BATCH_RESPONSE;

/* Shape of the profiles of a batch read. */
typedef struct TRQ5_PROFILE_INFO {
    uint8_t profile_count; /* always 1 */
    uint8_t reserved1;
    uint8_t intensity; /* 1 when an intensity byte per point was delivered */
    uint8_t reserved2;
    uint16_t points; /* points per profile */
    uint8_t reserved3[18];
    uint32_t reserved4; /* 0 */
} TRQ5_PROFILE_INFO;

/* One per delivered batch profile. */
typedef struct TRQ5_PROFILE_HEADER {
    int32_t reserved1; /* 0 */
    uint32_t frame_no;
    uint32_t encoder;
    uint32_t reserved2;
    uint64_t timestamp;
    uint8_t reserved3[8]; /* 0 */
} TRQ5_PROFILE_HEADER;

/* A received batch, as the second family reports it. */
typedef struct TRQ5_2_BATCH_INFO {
    int32_t points;   /* per profile */
    int32_t profiles; /* received */
    int32_t batch_no;
    int32_t reserved;
    double x_pitch_mm;
    int32_t first_encoder;  /* 0 when no profile came */
    int32_t one;            /* always 1 */
    int32_t result;         /* 0 for a complete batch, else -1 */
    int32_t extend_enabled; /* only in the record handed to batch handlers */
} TRQ5_2_BATCH_INFO;

typedef struct TRQ5_2_MODEL_INFO {
    char head_model[16]; /* not terminated when all 16 bytes are used */
    int32_t point_set_count;
    int32_t profile_width;
    double x_pitch_mm;
    double y_pitch_mm;
    char head_serial[32];
    char controller_serial[32];
    int32_t encoder;
    int32_t batch_counter;
    char kit_version[16];
    double range_low_mm;
    double range_high_mm;
    double x_first_mm;
    double x_last_mm;
} TRQ5_2_MODEL_INFO;

typedef struct TRQ5_2_OUTLINE16_RESULT {
    double step_um; /* height of one 16-bit count */
    int32_t code;
    int32_t reserved;
} TRQ5_2_OUTLINE16_RESULT;

/* Called at the end of every batch of the high-speed connection, on that connection's
   processing thread (never the caller's), with no lock of the kit held; it must return
   before the next batch is handled. See docs/threads.md. */
typedef void (*TRQ5_2_HIGHSPEED_CALLBACK)(const int32_t* heights, uint32_t points,
                                          uint32_t profiles, uint32_t status, int caller_value);
/* Called at the end of every batch with the batch and a pointer to the device id, on the
   high-speed connection's processing thread, after TRQ5_2_HIGHSPEED_CALLBACK and with no lock
   of the kit held. */
typedef void (*TRQ5_2_BATCH_HANDLER)(const TRQ5_2_BATCH_INFO* info, int* device_id);

#ifdef __cplusplus
#define TRQ5_RECORD_ASSERT(condition) static_assert(condition, #condition)
#else
#define TRQ5_RECORD_ASSERT(condition) _Static_assert(condition, #condition)
#endif
TRQ5_RECORD_ASSERT(sizeof(TRQ5_ETHERNET_CONFIG) == 6);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_ETHERNET_CONFIG, port) == 4);
TRQ5_RECORD_ASSERT(sizeof(TRQ5_TARGET_SETTING) == 8);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_TARGET_SETTING, item) == 2);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_TARGET_SETTING, target1) == 4);
TRQ5_RECORD_ASSERT(sizeof(TRQ5_VERSION_INFO) == 16);
TRQ5_RECORD_ASSERT(sizeof(TRQ5_BATCH_REQUEST) == 12);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_BATCH_REQUEST, mode) == 1);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_BATCH_REQUEST, batch_no) == 4);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_BATCH_REQUEST, profile_no) == 8);
TRQ5_RECORD_ASSERT(sizeof(TRQ5_BATCH_RESPONSE) == 32);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_BATCH_RESPONSE, dwOldestBatchNo) == 8);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_BATCH_RESPONSE, dwGetBatchNo) == 16);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_BATCH_RESPONSE, dwGetBatchTopProfileNo) == 24);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_BATCH_RESPONSE, byGetProfileCount) == 28);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_BATCH_RESPONSE, byCurrentBatchCommited) == 30);
TRQ5_RECORD_ASSERT(sizeof(TRQ5_PROFILE_INFO) == 28);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_PROFILE_INFO, intensity) == 2);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_PROFILE_INFO, points) == 4);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_PROFILE_INFO, reserved4) == 24);
TRQ5_RECORD_ASSERT(sizeof(TRQ5_PROFILE_HEADER) == 32);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_PROFILE_HEADER, frame_no) == 4);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_PROFILE_HEADER, encoder) == 8);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_PROFILE_HEADER, timestamp) == 16);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_PROFILE_HEADER, reserved3) == 24);
TRQ5_RECORD_ASSERT(sizeof(TRQ5_2_BATCH_INFO) == 40);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_BATCH_INFO, x_pitch_mm) == 16);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_BATCH_INFO, first_encoder) == 24);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_BATCH_INFO, result) == 32);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_BATCH_INFO, extend_enabled) == 36);
TRQ5_RECORD_ASSERT(sizeof(TRQ5_2_MODEL_INFO) == 160);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, point_set_count) == 16);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, x_pitch_mm) == 24);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, y_pitch_mm) == 32);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, head_serial) == 40);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, controller_serial) == 72);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, encoder) == 104);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, batch_counter) == 108);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, kit_version) == 112);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, range_low_mm) == 128);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, range_high_mm) == 136);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, x_first_mm) == 144);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_MODEL_INFO, x_last_mm) == 152);
TRQ5_RECORD_ASSERT(sizeof(TRQ5_2_OUTLINE16_RESULT) == 16);
TRQ5_RECORD_ASSERT(offsetof(TRQ5_2_OUTLINE16_RESULT, code) == 8);
#undef TRQ5_RECORD_ASSERT

#endif
