// A temporary folder as the kit's storage root (USERPROFILE) while it lives, so that the
// per-model files the kit saves land there; the variable is restored afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

class scoped_storage_root {
  public:
    scoped_storage_root() {
        if (const char* value = std::getenv("USERPROFILE")) previous_ = value;
        setenv("USERPROFILE", root_.path().c_str(), 1);
    }
    ~scoped_storage_root() {
        if (previous_) {
            setenv("USERPROFILE", previous_->c_str(), 1);
        } else {
            unsetenv("USERPROFILE");
        }
    }
    scoped_storage_root(const scoped_storage_root&) = delete;
    scoped_storage_root& operator=(const scoped_storage_root&) = delete;

    const std::filesystem::path& path() const { return root_.path(); }
    // Where the kit keeps the extension block of a model.
    std::filesystem::path extend_file(const std::string& model_name) const {
        return root_.path() / ".mirow" / ("lsdkcnf_" + model_name);
    }

  private:
    temp_dir root_;
    std::optional<std::string> previous_;
};
