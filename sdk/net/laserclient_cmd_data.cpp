// Data transactions of the command connection: a profile, a camera image with its peak
// line, and the frames of a multiple-exposure capture.
#include <algorithm>
#include <memory>
#include <string>

#include "corvane/trq5_result_codes.h"
#include "sdk/algo/saturating_cast.h"
#include "sdk/net/camera_block.h"
#include "sdk/net/kit_pauses.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/multi_exposure_block.h"
#include "sdk/net/processed_profile.h"
#include "sdk/net/profile_block.h"
#include "sdk/net/sdk_tools.h"
#include "sdk/net/sensor_registers.h"

namespace {

// Terminators the receives wait for; the sizes leave out the trailing NUL, so block_end_size is 15
// and frames_end_size is 6.
constexpr char block_end[] = "MESSTP,OK,end\r\n";
constexpr int block_end_size = sizeof block_end - 1;
constexpr char frames_end[] = ",end\r\n";
constexpr int frames_end_size = sizeof frames_end - 1;
// Room a block may take beyond its known sections before its receive gives up on it.
constexpr std::uint64_t block_slack = 64 * 1024;
// Receive limit for a profile block: its sections up to the end of the intensity columns, plus
// block_slack.
constexpr std::size_t profile_block_limit =
    profile_block::intensity_offset + profile_block::column_count + block_slack;

constexpr int profile_points = profile_processor::points;
constexpr double centre_scale = 65536.0;  // centre values are in 1/65536 row
// Distances are scaled by 256 into raw values, so 1.5 becomes 384; output peak rows are scaled by
// 100, so 12.34 becomes 1234.
constexpr double raw_distance_scale = 256.0;
constexpr double centre_output_scale = 100.0;

void log(const std::string& text) { get_sdk_tools().log(text); }

}  // namespace

// Writes the trigger register, then sends a read frame for the data-request register; the data
// block arrives as the reply to that read. Callers must hold trans_mutex and receive the block
// under the same lock.
int laserclient_cmd::request_data_block() {
    if (const int code =
            send_cmd(cmd_write, sensor_registers::trigger, 1, kit_pauses.trigger, nullptr))
        return code;
    return send_frame(cmd_read, sensor_registers::data_request, 1);
}

// Only the request and the receive run under trans_mutex; decoding and processing follow once the
// lock is released. Intensities are copied only when the block carries them and a buffer was
// given, and at most profile_points heights are copied whatever count asks for.
int laserclient_cmd::get_outline(int* profile, unsigned char* intensity, std::uint32_t count) {
    log("recv trq5_pri_get_outline begin");
    byte_vector block;
    {
        std::lock_guard<std::mutex> guard(trans_mutex);
        int code = request_data_block();
        if (code == TRQ5_OK)
            code =
                recv_until(&block, block_end, block_end_size, timeout_ms, 0, profile_block_limit);
        if (code != TRQ5_OK) return code;
    }
    log("recv trq5_pri_get_outline bodys.size = : " + std::to_string(block.size()));
    const auto decoded = std::make_unique<profile_block>();
    if (!profile_block::decode(block.data(), block.size(), *decoded)) return TRQ5_ERR_MALFORMED;
    if (decoded->has_intensity && intensity)
        std::copy(decoded->intensity.begin(), decoded->intensity.end(), intensity);

    const auto processed = std::make_unique<processed_profile>();
    processed->process(processor, decoded->values.data(), nullptr, nullptr, false, false);
    std::copy_n(processed->heights.begin(), std::min<std::uint32_t>(count, profile_points),
                profile);
    return TRQ5_OK;
}

// Reads the camera row count and intensity flag registers, requests one block, decodes the image
// and the raw centres, then converts the centres to distances and runs them through the processor,
// whose peak rows replace the raw centres in centre.
int laserclient_cmd::get_img_and_center(unsigned char* image, std::uint32_t capacity, int* centre,
                                        std::uint32_t n, int* rows) {
    // The processor keeps one peak row per sensor column.
    if (n > static_cast<std::uint32_t>(profile_processor::columns))
        return TRQ5_ERR_INVALID_ARGUMENT;
    std::uint32_t row_count = 0;
    if (const int code = trtcp_get(sensor_registers::camera_rows, row_count,
                                   kit_pauses.register_read, false, nullptr, 0))
        return code;
    // rows receives the register value even when it is then rejected as invalid.
    if (rows) *rows = static_cast<int>(row_count);
    // Nothing is sized by a row count that no camera delivers.
    if (!camera_block::valid_rows(row_count)) return TRQ5_ERR_MALFORMED;
    std::uint32_t intensity_flag = 0;
    if (const int code = trtcp_get(sensor_registers::intensity_section, intensity_flag,
                                   kit_pauses.register_read, false, nullptr, 0))
        return code;
    // Only a flag of exactly 1 counts as an intensity section here.
    const std::uint64_t expected = camera_block::expected_length(row_count, intensity_flag == 1);
    log("recv get_img_and_center alllen = : " + std::to_string(expected));

    byte_vector block;
    {
        std::lock_guard<std::mutex> guard(trans_mutex);
        int code = request_data_block();
        if (code == TRQ5_OK) {
            code = recv_until(&block, block_end, block_end_size, timeout_ms, 0,
                              expected + block_slack);
            log("recv get_img_and_center bak = : " + std::to_string(code));
        }
        if (code != TRQ5_OK) return code;
    }
    log("recv get_img_and_center bodys.size = : " + std::to_string(block.size()));

    const std::size_t image_length = std::size_t{row_count} * camera_block::columns;
    // The capacity check comes after the receive, so a block too large for image has still been
    // taken off the connection.
    if (image_length > capacity) return TRQ5_ERR_IMAGE_SHORT;
    camera_block decoded;
    const camera_block::status status = camera_block::decode(
        block.data(), block.size(), image_length, expected, n, centre != nullptr, image, decoded);
    // image_only returns success with the image filled and centre untouched.
    if (status == camera_block::status::image_only) return TRQ5_OK;
    if (status == camera_block::status::malformed) return TRQ5_ERR_BAD_DATA;
    std::copy(decoded.centres.begin(), decoded.centres.end(), centre);

    std::vector<double> peak_rows(n);
    // Centres are in 1/65536 row, so 196608 becomes row 3.0.
    for (std::uint32_t j = 0; j < n; ++j) peak_rows[j] = decoded.centres[j] / centre_scale;
    const int count = static_cast<int>(n);
    // processor.lock is held through conversion, processing and reading peak_rows, so all three
    // see one state of the processor.
    std::lock_guard<std::mutex> guard(processor.lock);
    const std::vector<double> distances = processor.convert_center_line(peak_rows.data(), count);
    // A column without a peak (-1.0) becomes -256, which as a raw value lies beyond every
    // limit and so stays invalid.
    std::vector<std::uint32_t> raw(n, 0);
    for (std::size_t k = 0; k < distances.size() && k < raw.size(); ++k)
        raw[k] = static_cast<std::uint32_t>(
            saturating_cast<std::int32_t>(distances[k] * raw_distance_scale, 0));
    processor.process_profile(raw.data(), decoded.intensity.data(), count, nullptr, false, true,
                              false);
    const double* filled = processor.peak_rows();
    // The filled peak rows, scaled by 100, replace the raw centres copied above.
    for (std::uint32_t j = 0; j < n; ++j)
        centre[j] = saturating_cast<std::int32_t>(filled[j] * centre_output_scale, 0);
    return TRQ5_OK;
}

// Reads row count, exposure count and intensity flag, receives all frames of one capture as a
// single block and splits it with multi_exposure_block::decode. On any failure the output vectors
// are left unchanged.
int laserclient_cmd::recv_to_end(std::vector<byte_vector>& images,
                                 std::vector<std::vector<int>>& centres,
                                 std::vector<byte_vector>& intensities, int* rows) {
    std::uint32_t row_count = 0;
    if (const int code = trtcp_get(sensor_registers::camera_rows, row_count,
                                   kit_pauses.register_read, false, nullptr, 0))
        return code;
    if (rows) *rows = static_cast<int>(row_count);
    if (!camera_block::valid_rows(row_count)) return TRQ5_ERR_MALFORMED;
    std::uint32_t exposures = 0;
    if (const int code = trtcp_get(sensor_registers::exposure_count, exposures,
                                   kit_pauses.register_read, false, nullptr, 0))
        return code;
    // exposures counts the additional exposures, 1 to max_additional_exposures; frames adds the
    // first one, so 2 gives 3 frames.
    if (exposures == 0 || exposures > multi_exposure_block::max_additional_exposures)
        return TRQ5_ERR_INVALID_ARGUMENT;
    std::uint32_t intensity_flag = 0;
    if (const int code = trtcp_get(sensor_registers::intensity_section, intensity_flag,
                                   kit_pauses.register_read, false, nullptr, 0))
        return code;
    const bool with_intensity = intensity_flag != 0;
    const std::uint32_t frames = exposures + 1;
    // The terminator is looked for only once k frames' worth has arrived: the images
    // themselves may contain it.
    const std::uint64_t least =
        camera_block::expected_length(row_count, with_intensity) * exposures;

    byte_vector block;
    {
        std::lock_guard<std::mutex> guard(trans_mutex);
        int code = request_data_block();
        if (code == TRQ5_OK)
            code =
                recv_until(&block, frames_end, frames_end_size, timeout_ms, static_cast<int>(least),
                           multi_exposure_block::required_size(row_count, frames, with_intensity) +
                               block_slack);
        if (code != TRQ5_OK) {
            log("recv_to_end err: " + std::to_string(block.size()));
            return code;
        }
    }
    multi_exposure_block decoded;
    if (!multi_exposure_block::decode(block.data(), block.size(), row_count, frames, with_intensity,
                                      decoded))
        return TRQ5_ERR_MALFORMED;
    images = std::move(decoded.images);
    centres = std::move(decoded.centres);
    // intensities is replaced only when the capture carried an intensity section; otherwise it
    // keeps its contents.
    if (with_intensity) intensities = std::move(decoded.intensities);
    return TRQ5_OK;
}
