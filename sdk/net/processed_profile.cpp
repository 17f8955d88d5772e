/*
 * Fills a processed_profile from one run of the shared processor, holding its lock for the whole
 * call.
 */
#include "sdk/net/processed_profile.h"

#include <mutex>

void processed_profile::process(profile_processor& processor, const std::uint32_t* peaks,
                                const unsigned char* intensity, const void* info, bool temporal,
                                bool restart) {
    std::lock_guard<std::mutex> hold(processor.lock);
    points = processor.process_profile(peaks, intensity, profile_processor::columns, info, temporal,
                                       false, restart);
    // Both copies take profile_processor::points entries, the exact size of the arrays.
    processor.get_profile_x100(heights.data(), profile_processor::points);
    processor.get_intensity(intensities.data(), profile_processor::points);
}
