// Measurement control through the C interface.
#include "corvane/trq5_api.h"
#include "sdk/api/device_lookup.h"
#include "sdk/api/measurement.h"

int TRQ5_StartMeasure(int id) {
    // Each call builds a temporary measurement over the device that with_device passes in and
    // returns its result code.
    return with_device(id, [](mirow_tr_clients& device) { return measurement(device).start(); });
}

int TRQ5_StopMeasure(int id) {
    return with_device(id, [](mirow_tr_clients& device) { return measurement(device).stop(); });
}

// timeout_ms is captured by value, so it reaches start_io unchanged.
int TRQ5_StartIOMeasure(int id, int timeout_ms) {
    return with_device(id, [timeout_ms](mirow_tr_clients& device) {
        return measurement(device).start_io(timeout_ms);
    });
}

// The trailing parameters of the TRQ5_2 variants are ignored, and each variant forwards to the
// matching plain call.
int TRQ5_2_StartMeasure(int id, int) { return TRQ5_StartMeasure(id); }

int TRQ5_2_StartIOTriggerMeasure(int id, int timeout_ms, int) {
    return TRQ5_StartIOMeasure(id, timeout_ms);
}

int TRQ5_2_StopMeasure(int id) { return TRQ5_StopMeasure(id); }
