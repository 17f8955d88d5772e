// The sensor's registers that the application reads or writes by number, as the client
// publishes them to the views and pages, which do not include the kit's internals. The numbers
// are the kit's own (sdk/net/sensor_registers.h).
#pragma once

#include "sdk/net/sensor_registers.h"

namespace clientRegisters {

// What the acquisition threads go by.
inline constexpr int cameraRows = sensor_registers::camera_rows;      // rows of a camera image
inline constexpr int batchBusy = sensor_registers::batch_busy;        // non-zero: nothing is read
inline constexpr int batchMode = sensor_registers::batch_mode;        // 1: batch mode
inline constexpr int imageOutput = sensor_registers::image_output;    // non-zero: camera images
inline constexpr int imagingMode = sensor_registers::imaging_mode;    // 1: merged exposures
inline constexpr int batchTimeout = sensor_registers::batch_timeout;  // ms; 0: none
inline constexpr int encoderCount = sensor_registers::encoder_count;
inline constexpr int batchCounter = sensor_registers::batch_counter;  // IO-triggered frames

// What the views and pages read or write themselves.
inline constexpr int batchRows = sensor_registers::batch_rows;  // profiles of a batch
inline constexpr int yIntervalOn = sensor_registers::y_interval_on;
inline constexpr int yInterval = sensor_registers::y_interval;  // 0.01 µm
inline constexpr int triggerMode = sensor_registers::trigger_mode;
inline constexpr int samplingPeriod = sensor_registers::sampling_period;  // µs
inline constexpr int ioCountersReset = sensor_registers::io_counters_reset;
inline constexpr int batchStartEdge = sensor_registers::batch_start_edge;  // 0 falling, 1 rising
inline constexpr int batchStopEdge = sensor_registers::batch_stop_edge;
// Image sharpening (0 on) and its window size code 0 to 3 share this register; switching
// transparent-object detection on writes 1 here too.
inline constexpr int sharpeningWindowSize = sensor_registers::transparent_apply;
inline constexpr int tiltCorrectionOn = sensor_registers::levelling;
inline constexpr int tiltAngle = sensor_registers::levelling_angle;  // signed, 0.00001 degree
// The edges of the tilt correction's two areas, begin and end, signed, in 0.00001 mm.
inline constexpr int tiltBeginLeftX = sensor_registers::levelling_begin_left;
inline constexpr int tiltBeginRightX = sensor_registers::levelling_begin_right;
inline constexpr int tiltEndLeftX = sensor_registers::levelling_end_left;
inline constexpr int tiltEndRightX = sensor_registers::levelling_end_right;
inline constexpr int heightCorrectionOn = sensor_registers::height_correction;
inline constexpr int heightFactor = sensor_registers::height_factor;  // 0.00001

}  // namespace clientRegisters
