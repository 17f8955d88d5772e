/*
 * Packs and unpacks the laser-model record and maps a column and distance to X.
 */
#include "emulator/laser_model.h"

#include <cstring>

namespace emulator {

bytes laser_model::encode() const {
    bytes out;
    out.reserve(record_size);
    put_text(out, std::string_view(magic.data(), magic.size()));
    // Layout: 4-byte magic, two 16-byte zero-padded texts, four little-endian doubles, three
    // little-endian 32-bit integers, CR LF: 4 + 32 + 32 + 12 + 2 = 82.
    put_padded(out, head_model, 16, 0);
    put_padded(out, model_name, 16, 0);
    put_f64_le(out, x_a);
    put_f64_le(out, x_b);
    put_f64_le(out, x_c);
    put_f64_le(out, gap_slope);
    put_u32_le(out, static_cast<std::uint32_t>(z_max));
    put_u32_le(out, static_cast<std::uint32_t>(z_min));
    put_u32_le(out, static_cast<std::uint32_t>(z_ref));
    out.push_back(0x0D);
    out.push_back(0x0A);
    return out;
}

static std::string text_field(const std::uint8_t* data) {
    const char* text = reinterpret_cast<const char*>(data);
    // strnlen caps the text at 16, so a field filled without a zero byte still stops at its end.
    return std::string(text, strnlen(text, 16));
}

laser_model laser_model::decode(const std::uint8_t* record) {
    laser_model model;
    std::memcpy(model.magic.data(), record, 4);
    model.head_model = text_field(record + 4);
    model.model_name = text_field(record + 20);
    model.x_a = get_f64_le(record + 36);
    model.x_b = get_f64_le(record + 44);
    model.x_c = get_f64_le(record + 52);
    model.gap_slope = get_f64_le(record + 60);
    model.z_max = static_cast<std::int32_t>(get_u32_le(record + 68));
    model.z_min = static_cast<std::int32_t>(get_u32_le(record + 72));
    model.z_ref = static_cast<std::int32_t>(get_u32_le(record + 76));
    return model;
}

double laser_model::column_x(double distance, int column) const {
    // Column 1024 sits at X 0; with the default x_b 0.0002 and d 100000 µm each column adds 20 µm,
    // so column 1124 lies at 2000 µm.
    return (x_a * distance * distance + x_b * distance + x_c) * (column - 1024);
}

}  // namespace emulator
