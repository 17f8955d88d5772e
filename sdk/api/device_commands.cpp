// Single commands and queries of the first family, and their second-family forms.
#include "corvane/trq5_api.h"
#include "sdk/api/device_lookup.h"
#include "sdk/api/sensor_commands.h"

namespace {
constexpr double invalid_height_mm = -9999.0;

// Runs one command of the device under id, or gives 4097 for an absent device.
template <typename Command>
int with_commands(int id, Command&& command) {
    // A fresh sensor_commands is built over the device's command connection for each call.
    return with_device(id, [&](mirow_tr_clients& device) {
        sensor_commands commands(device.cmd);
        return command(commands);
    });
}
}  // namespace

int TRQ5_RebootController(int id) {
    return with_commands(id, [](sensor_commands& c) { return c.reboot(); });
}

int TRQ5_ReturnToFactorySetting(int id) {
    return with_commands(id, [](sensor_commands& c) { return c.return_to_factory_setting(); });
}

int TRQ5_ControlLaser(int id, uint8_t level) {
    return with_commands(id, [level](sensor_commands& c) { return c.control_laser(level); });
}

int TRQ5_GetTriggerAndPulseCount(int id, int* trigger_count, int* pulse_count) {
    // The output pointers are dereferenced only once the device is found, inside the command.
    return with_commands(id, [=](sensor_commands& c) {
        return c.trigger_and_pulse_count(*trigger_count, *pulse_count);
    });
}

int TRQ5_GetHeadTemperature(int id, int16_t* temperature1, int16_t* temperature2,
                            int16_t* temperature3) {
    return with_commands(id, [=](sensor_commands& c) {
        return c.head_temperature(*temperature1, *temperature2, *temperature3);
    });
}

int TRQ5_GetHeadModel(int id, char* model) {
    // A null model buffer gives TRQ5_ERR_NO_DEVICE without any lookup. Once the device is found,
    // the entry returns 0 whatever the head model query does.
    if (!model) return TRQ5_ERR_NO_DEVICE;
    return with_commands(id, [model](sensor_commands& c) {
        c.head_model(model);
        return 0;
    });
}

int TRQ5_GetSerialNumber(int id, char* controller, char* head) {
    // Only the head buffer is checked here; the controller pointer goes to the command as given.
    if (!head) return TRQ5_ERR_NO_DEVICE;
    return with_commands(id, [=](sensor_commands& c) { return c.serial_number(controller, head); });
}

int TRQ5_GetAttentionStatus(int id, int16_t* status) {
    if (!status) return TRQ5_ERR_NO_DEVICE;
    // Reports status 1 for every open device without asking the sensor.
    return with_device(id, [status](mirow_tr_clients&) {
        *status = 1;
        return 0;
    });
}

int TRQ5_Trigger(int id) {
    return with_commands(id, [](sensor_commands& c) { return c.software_trigger(); });
}

int TRQ5_ClearMemory(int id) {
    return with_commands(id, [](sensor_commands& c) { return c.clear_memory(); });
}

// Always TRQ5_ERR_NO_DEVICE, whatever the arguments, and no device is looked up.
int TRQ5_InitializeSetting(int, uint8_t, uint8_t) { return TRQ5_ERR_NO_DEVICE; }

int TRQ5_ReflectSetting(int id, uint8_t, int) {
    // Both trailing arguments are ignored; the reflect command takes none.
    return with_commands(id, [](sensor_commands& c) { return c.reflect_setting(); });
}

int TRQ5_RewriteTemporarySetting(int id, uint8_t) {
    // The program argument is ignored.
    return with_commands(id, [](sensor_commands& c) { return c.rewrite_temporary_setting(); });
}

int TRQ5_CheckMemoryAccess(int id, uint8_t* status) {
    // Like the attention status: 1 for any open device, with no sensor query.
    return with_device(id, [status](mirow_tr_clients&) {
        *status = 1;
        return 0;
    });
}

int TRQ5_ChangeActiveProgram(int id, uint8_t program) {
    return with_commands(
        id, [program](sensor_commands& c) { return c.change_active_program(program); });
}

int TRQ5_GetActiveProgram(int id, uint8_t* program) {
    return with_commands(id,
                         [program](sensor_commands& c) { return c.get_active_program(*program); });
}

int TRQ5_SetXpitch(int id, int pitch) {
    return with_commands(id, [pitch](sensor_commands& c) { return c.set_x_pitch(pitch); });
}

int TRQ5_GetXpitch(int id, uint32_t* pitch) {
    return with_commands(id, [pitch](sensor_commands& c) { return c.get_x_pitch(*pitch); });
}

// A constant; no device is consulted.
double TRQ5_GetZNullDataMM(void) { return invalid_height_mm; }

// The second family's pitch calls forward unchanged to the first family's.
int TRQ5_2_SetXpitch(int id, int pitch) { return TRQ5_SetXpitch(id, pitch); }

int TRQ5_2_GetXpitch(int id, uint32_t* pitch) { return TRQ5_GetXpitch(id, pitch); }
