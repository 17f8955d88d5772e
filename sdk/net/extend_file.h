// Where a register image keeps its extension block: one binary file per model name.
#pragma once

#include <cstddef>
#include <string>

class extend_file {
  public:
    // dir = storage root + "/" + dir_name + "/" (created with mode 0700 when missing);
    // name = "lsdkcnf_" + the model name made safe. A model name that is empty, "." or ".."
    // leaves name empty, and then no file is read or written.
    void set_path(const std::string& dir_name, const std::string& model_name);
    // Reads up to length bytes; a missing file leaves the buffer as it is, a short one
    // overwrites only its own length.
    void read_block(void* buffer, std::size_t length) const;
    // Writes length bytes, replacing the file; failures are silent.
    void write_block(const void* buffer, std::size_t length) const;

    // Model names come from the sensor: every character outside [A-Za-z0-9._-] becomes '_';
    // empty for an empty name, "." or "..".
    static std::string safe_name(const std::string& model_name);

    std::string dir;
    std::string name;
};
