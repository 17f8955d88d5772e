/* Result codes of the kit's C interface: 0 for success, any other value names the failure.
   Valid as C and as C++. */
#ifndef CORVANE_TRQ5_RESULT_CODES_H
#define CORVANE_TRQ5_RESULT_CODES_H

enum trq5_result_code {
    TRQ5_OK = 0,
    /* The command connection holds no socket; also a failed batch-counter read while waiting. */
    TRQ5_ERR_NO_SOCKET = 1001,
    /* A register or block transfer made by the entry point failed. */
    TRQ5_ERR_TRANSFER = 3090,
    /* The id is already open, or devices are still registered at initialisation. */
    TRQ5_ERR_ALREADY_OPEN = 4091,
    /* The connection cannot be opened or the sensor is not one the kit serves. */
    TRQ5_ERR_CONNECT = 4096,
    /* No open device under this id, or a required output pointer is null. */
    TRQ5_ERR_NO_DEVICE = 4097,
    TRQ5_ERR_SEND = 4098,
    /* Malformed reply or data. */
    TRQ5_ERR_MALFORMED = 4099,
    TRQ5_ERR_TIMEOUT = 4100,
    TRQ5_ERR_INVALID_ARGUMENT = 4102,
    /* Malformed calibration or camera-image data, or a program item value above 3. */
    TRQ5_ERR_BAD_DATA = 4103,
    /* The caller's image buffer is smaller than the image's rows times 2048 bytes. */
    TRQ5_ERR_IMAGE_SHORT = 4108,
    /* Parameter or sensor state out of range. */
    TRQ5_ERR_OUT_OF_RANGE = 5001,
    /* The sensor refused a batch position or a block read, or a read delivered no profile. */
    TRQ5_ERR_BATCH_REFUSED = 5002,
    /* The sensor answered a batch position with 2; batch reads may accept it. */
    TRQ5_ERR_BATCH_POSITION_END = 5003,
    TRQ5_ERR_BATCH_NOT_READY = 5004,
    /* Measuring needs batch mode. */
    TRQ5_ERR_BATCH_MODE_OFF = 5005,
    TRQ5_ERR_FIRMWARE = 5100,
    /* Not a failure: a batch read saw more warnings than allowed (encoder too fast). */
    TRQ5_WARN_BATCH = 6001,
    /* A batch read while batch mode is not exactly on. */
    TRQ5_ERR_NOT_BATCH_MODE = 32897
};

#endif
