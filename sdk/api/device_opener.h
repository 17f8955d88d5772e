// Bringing a device into the kit and taking it out again. An open is all or nothing: once the
// command connection exists, any failing step closes the device and frees its id.
#pragma once

#include <vector>

#include "corvane/trq5_records.h"
#include "corvane/trq5_result_codes.h"

class laserclient_cmd;

class device_opener {
  public:
    // Connects device `id` and prepares it; 0 once it is ready.
    static int open(int id, const TRQ5_ETHERNET_CONFIG& config);
    // Stops both connections and removes the id; TRQ5_ERR_NO_DEVICE when it names no open device.
    static int close(int id);

    explicit device_opener(laserclient_cmd& cmd);

    // Everything after the connection: checks the firmware and the description, loads the
    // register image, the calibration table and the extension block, and marks the sensor as
    // served. The first failing step's code.
    int prepare();
    // TRQ5_ERR_BAD_DATA unless the table has 2048 rows, its first row 10 coefficients, and the
    // profile processor takes it.
    int load_calibration(std::vector<std::vector<double>> table);

  private:
    int check_firmware();
    int read_description();
    int mark_ready();
    void reapply_batch_mode();

    laserclient_cmd& cmd;
};
