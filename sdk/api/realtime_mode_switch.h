// Switches the sensor between profile mode and camera-image mode.
#pragma once

class laserclient_cmd;

class realtime_mode_switch {
  public:
    static constexpr int camera_image_mode = 0;
    static constexpr int profile_mode = 1;

    explicit realtime_mode_switch(laserclient_cmd& connection);

    // Refused with 5001 in batch mode or while the sensor is not ready for a switch (143
    // not 1, 149 not 0); 4102 for an unknown mode, after those checks and before any write.
    // Any failing exchange ends the switch with its code; nothing is undone.
    int apply(int mode);

  private:
    int read(unsigned reg, unsigned& value);
    int write(unsigned reg, unsigned value);

    laserclient_cmd& client;
};
