// What a button of the correction form asks of the settings dialog: a page to show or the end
// of the form. The page numbers are the form's own.
#pragma once

#include <cstdint>

namespace kvco {

enum enumBtnEnv : std::int32_t {
    tiltCorrectionPage = 0,
    heightCorrectionPage = 1,
    closeCorrection = 2,
};

}  // namespace kvco
