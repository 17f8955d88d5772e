/* The kit's C interface: the first family (TRQ5_), the second family (TRQ5_2_) and the two
   exported private entries. Every function that works on a sensor takes the caller's device
   id first; results are the codes of corvane/trq5_result_codes.h unless a comment says
   otherwise. Output buffers are trusted to be large enough. Valid as C and as C++. */
#ifndef CORVANE_TRQ5_API_H
#define CORVANE_TRQ5_API_H

#include <stdint.h>

#include "corvane/export.h"
#include "corvane/trq5_extend.h"
#include "corvane/trq5_records.h"
#include "corvane/trq5_result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Start-up, finish and version. */
TRQ5_EXPORT int TRQ5_Initialize(void);
TRQ5_EXPORT int TRQ5_Initialize_NoSock(void);
TRQ5_EXPORT int TRQ5_Initialize_Config(uint8_t no_socket, uint8_t log);
TRQ5_EXPORT int TRQ5_Finalize(void);
TRQ5_EXPORT TRQ5_VERSION_INFO TRQ5_GetVersion(void);
TRQ5_EXPORT int TRQ5_2_Initialize(void);
/* Four bytes in a process-wide buffer that every call rewrites. */
TRQ5_EXPORT const uint8_t* TRQ5_2_GetVersion(void);

/* Opening and closing. */
TRQ5_EXPORT int TRQ5_EthernetOpen(int id, const TRQ5_ETHERNET_CONFIG* config);
TRQ5_EXPORT int TRQ5_CommunicationClose(int id);
TRQ5_EXPORT int TRQ5_2_EthernetOpen(int id, const uint8_t* address);
TRQ5_EXPORT int TRQ5_2_CommClose(int id);

/* Device commands and queries. */
TRQ5_EXPORT int TRQ5_RebootController(int id);
TRQ5_EXPORT int TRQ5_ReturnToFactorySetting(int id);
TRQ5_EXPORT int TRQ5_ControlLaser(int id, uint8_t level);
TRQ5_EXPORT int TRQ5_GetTriggerAndPulseCount(int id, int* trigger_count, int* pulse_count);
TRQ5_EXPORT int TRQ5_GetHeadTemperature(int id, int16_t* temperature1, int16_t* temperature2,
                                        int16_t* temperature3);
TRQ5_EXPORT int TRQ5_GetHeadModel(int id, char* model);
TRQ5_EXPORT int TRQ5_GetSerialNumber(int id, char* controller, char* head);
TRQ5_EXPORT int TRQ5_GetAttentionStatus(int id, int16_t* status);
TRQ5_EXPORT int TRQ5_Trigger(int id);
TRQ5_EXPORT int TRQ5_ClearMemory(int id);
TRQ5_EXPORT int TRQ5_InitializeSetting(int id, uint8_t unused1, uint8_t unused2);
TRQ5_EXPORT int TRQ5_ReflectSetting(int id, uint8_t unused1, int unused2);
TRQ5_EXPORT int TRQ5_RewriteTemporarySetting(int id, uint8_t unused);
TRQ5_EXPORT int TRQ5_CheckMemoryAccess(int id, uint8_t* status);
TRQ5_EXPORT int TRQ5_ChangeActiveProgram(int id, uint8_t program);
TRQ5_EXPORT int TRQ5_GetActiveProgram(int id, uint8_t* program);
TRQ5_EXPORT int TRQ5_SetXpitch(int id, int pitch);
TRQ5_EXPORT int TRQ5_GetXpitch(int id, uint32_t* pitch);
/* The height in millimetres that marks an invalid point. */
TRQ5_EXPORT double TRQ5_GetZNullDataMM(void);

/* Measurement and settings. */
TRQ5_EXPORT int TRQ5_StartMeasure(int id);
TRQ5_EXPORT int TRQ5_StopMeasure(int id);
TRQ5_EXPORT int TRQ5_StartIOMeasure(int id, int timeout_ms);
TRQ5_EXPORT int TRQ5_SetSetting(int id, uint8_t depth, TRQ5_TARGET_SETTING target, const void* data,
                                uint32_t size, void* unused);
TRQ5_EXPORT int TRQ5_GetSetting(int id, uint8_t depth, TRQ5_TARGET_SETTING target, void* data,
                                uint32_t size);
TRQ5_EXPORT int TRQ5_2_StartMeasure(int id, int unused);
TRQ5_EXPORT int TRQ5_2_StartIOTriggerMeasure(int id, int timeout_ms, int unused);
TRQ5_EXPORT int TRQ5_2_StopMeasure(int id);
TRQ5_EXPORT int TRQ5_2_SetXpitch(int id, int pitch);
TRQ5_EXPORT int TRQ5_2_GetXpitch(int id, uint32_t* pitch);
TRQ5_EXPORT int TRQ5_2_SetSetting(int id, uint8_t depth, uint8_t type, uint8_t category,
                                  uint8_t item, uint8_t unused, const void* data, uint32_t size);
TRQ5_EXPORT int TRQ5_2_GetSetting(int id, uint8_t type, uint8_t category, uint8_t item,
                                  uint8_t unused, void* data, uint32_t size);

/* Batch reads; a null array pointer skips that array. */
TRQ5_EXPORT int TRQ5_GetBatchProfile(int id, const TRQ5_BATCH_REQUEST* request,
                                     TRQ5_BATCH_RESPONSE* response, TRQ5_PROFILE_INFO* info,
                                     int32_t* heights);
TRQ5_EXPORT int TRQ5_GetBatchSimpleArray(int id, const TRQ5_BATCH_REQUEST* request,
                                         TRQ5_BATCH_RESPONSE* response, TRQ5_PROFILE_INFO* info,
                                         TRQ5_PROFILE_HEADER* headers, int32_t* heights,
                                         uint8_t* intensities);
TRQ5_EXPORT int TRQ5_GetBatchSimpleArray_v2(int id, const TRQ5_BATCH_REQUEST* request,
                                            TRQ5_BATCH_RESPONSE* response, TRQ5_PROFILE_INFO* info,
                                            TRQ5_PROFILE_HEADER* headers, int32_t* heights,
                                            uint8_t* intensities);

/* Second family: single profiles, counts and geometry (-1 or 4097 for an absent device as
   each function documents). */
TRQ5_EXPORT int TRQ5_2_GetSingleProfile(int id, int32_t* profile, int* encoder);
TRQ5_EXPORT int TRQ5_2_GetCurrentEncoder(int id, void* unused);
TRQ5_EXPORT int TRQ5_2_ProfilePointSetCount(int id, void* unused);
TRQ5_EXPORT int TRQ5_2_ProfilePointCount(int id, void* unused);
TRQ5_EXPORT int TRQ5_2_ProfileDataWidth(int id, void* unused);
TRQ5_EXPORT double TRQ5_2_ProfileData_XPitch(int id, void* unused);
TRQ5_EXPORT double TRQ5_2_ProfileData_YPitch(int id, void* unused);

/* Second family: batches received over the command connection. */
TRQ5_EXPORT int TRQ5_2_ReceiveData(int id, void* unused);
TRQ5_EXPORT int TRQ5_2_ReceiveDataAuto(int id, TRQ5_2_BATCH_INFO* info, void* unused1,
                                       void* unused2, int unused3);
TRQ5_EXPORT int TRQ5_2_GetBatchTimes(int id, void* unused);
TRQ5_EXPORT int TRQ5_2_GetProfileData(int id, void* unused, int32_t* heights);
TRQ5_EXPORT int TRQ5_2_GetIntensityData(int id, void* unused, uint8_t* intensities);
TRQ5_EXPORT int TRQ5_2_GetEncoder(int id, void* unused, int32_t* encoders);
TRQ5_EXPORT int TRQ5_2_GetTimestamps(int id, void* unused, uint64_t* timestamps);

/* Second family: rolling batches over the high-speed connection. */
TRQ5_EXPORT int TRQ5_2_SatrtIOBatchRollData(int id);
TRQ5_EXPORT int TRQ5_2_SatrtBatchRollData(int id);
TRQ5_EXPORT int TRQ5_2_SetBatchRollProfilePoint(int id, void* unused, int count);
TRQ5_EXPORT int TRQ5_2_GetBatchRollData(int id, void* unused1, int32_t* profiles,
                                        uint8_t* intensities, int32_t* encoders, uint64_t* values,
                                        void* unused2, int count);
/* Pointers into the high-speed connection's stores; null when absent or not connected. */
TRQ5_EXPORT int32_t* TRQ5_2_GetBatchProfilePoint(const int* id, int unused);
TRQ5_EXPORT uint8_t* TRQ5_2_GetBatchIntensityPoint(const int* id, int unused);
TRQ5_EXPORT int32_t* TRQ5_2_GetBatchEncoderPoint(const int* id, int unused);
TRQ5_EXPORT uint64_t* TRQ5_2_GetBatchTimestamps(const int* id, int unused);

/* Second family: identity; the texts live in process-wide buffers, null on failure. */
TRQ5_EXPORT char* TRQ5_2_GetModels(int id);
TRQ5_EXPORT char* TRQ5_2_GetHeaderSerial(int id, int unused);
TRQ5_EXPORT int TRQ5_2_GetModelInfos(int id, TRQ5_2_MODEL_INFO* info);

/* Second family: high-speed connection, handlers and starts. */
TRQ5_EXPORT int TRQ5_2_HighSpeedDataEthernetCommunicationInitalize(
    int id, const uint8_t* address, int port, TRQ5_2_HIGHSPEED_CALLBACK callback, void* unused,
    int caller_value);
TRQ5_EXPORT int TRQ5_2_SetBatchOneTimeDataHandler(int id, TRQ5_2_BATCH_HANDLER handler);
TRQ5_EXPORT int TRQ5_2_StartMeasureWithCallback(int id, int no_start);
TRQ5_EXPORT int TRQ5_2_TriggerOneBatch(int id);

/* Second family: the kit-side extension of the data path. */
TRQ5_EXPORT TRQ5_2_EXTEND* TRQ5_2_GET_EXTEND_CNF(int id); /* null when absent */
TRQ5_EXPORT int TRQ5_2_SET_EXTEND_EN(int id, int enable);
TRQ5_EXPORT int TRQ5_2_SET_EXTEND_X_Binning(int id, int code);
TRQ5_EXPORT int TRQ5_2_SET_EXTEND_X_ROI(int id, int start, int end);
TRQ5_EXPORT int TRQ5_2_SET_EXTEND_Y_ROI(int id, int start, int end);
TRQ5_EXPORT int TRQ5_2_SET_EXTEND_Z_OFFSET(int id, const int32_t* offsets, int count);
TRQ5_EXPORT int TRQ5_2_SET_EXTEND_Z_OFFSET_Double(int id, const double* offsets_mm, int count);
TRQ5_EXPORT TRQ5_2_OUTLINE16_RESULT TRQ5_2_EXTEND_Outline16bit(int id, const int32_t* heights,
                                                               int count, uint16_t* codes);

/* Exported private entries. */
TRQ5_EXPORT int trq5_pri_startiomeasure(int id, int timeout_ms, int keep);
TRQ5_EXPORT int trq5_test_add(int id, int a, int b);

#ifdef __cplusplus
}

#include <functional>

/* The batch handler as a callable object; C++ callers only. Called like TRQ5_2_BATCH_HANDLER,
   on the high-speed connection's processing thread, after it. */
using TRQ5_2_BATCH_HANDLER_FUNCTION = std::function<void(const TRQ5_2_BATCH_INFO*, int*)>;
TRQ5_API int TRQ5_2_SetBatchOneTimeDataHandler_V2(int id, TRQ5_2_BATCH_HANDLER_FUNCTION handler);
#endif

#endif
