/*
 * Packs the sensor's ignore-area shapes into fixed 16-byte little-endian slots of a 256-byte block
 * and unpacks them again. putShape and getShape do the byte work for one slot, bounded by
 * slotFits. encodeIgnoreAreas and decodeIgnoreAreas run them over the whole block and move the x
 * columns between page and wire by the camera page's cut column count. Decoding keeps only slots
 * whose type lies in 1 to lastKeptType, so empty slots (type 0) vanish from the list.
 */
#include "views/camera/shape_record.h"

#include <QtEndian>

#include "views/camera/camera_page_columns.h"

namespace {

// Columns on the wire count from the camera's first column, the page's from its ninth.
constexpr auto wireColumnOffset = static_cast<std::uint16_t>(cameraPageCutColumns);
constexpr std::uint16_t lastKeptType = 9;

// A slot fits only when all 16 of its bytes lie inside the block: length 256 allows indices 0 to
// 15, length 20 only index 0, and any length under 16 none.
bool slotFits(int index, int length) {
    return length >= shapeRecordSize && index >= 0 && index <= length / shapeRecordSize - 1;
}

// Only the x fields move, and each sum wraps modulo 2^16. That lets decoding add the negated
// offset instead of subtracting: with offset 8, a wire column of 11 becomes 11 + 65528 = 65539,
// which wraps to 3.
ShapeRecord shiftColumns(ShapeRecord record, std::uint16_t by) {
    record.x1 = static_cast<std::uint16_t>(record.x1 + by);
    record.x2 = static_cast<std::uint16_t>(record.x2 + by);
    record.x3 = static_cast<std::uint16_t>(record.x3 + by);
    return record;
}

}  // namespace

// Every field counts, reserved included, so two records that differ only in reserved are unequal.
bool ShapeRecord::operator==(const ShapeRecord& other) const {
    return type == other.type && x1 == other.x1 && y1 == other.y1 && x2 == other.x2 &&
           y2 == other.y2 && x3 == other.x3 && y3 == other.y3 && reserved == other.reserved;
}

int putShape(int index, unsigned char* buffer, int length, const ShapeRecord& record) {
    if (!slotFits(index, length)) return 2;
    // The eight 2-byte fields go out in declaration order and fill the 16-byte slot exactly;
    // getShape reads them back in the same order.
    const std::uint16_t fields[] = {record.type, record.x1, record.y1, record.x2,
                                    record.y2,   record.x3, record.y3, record.reserved};
    unsigned char* slot = buffer + index * shapeRecordSize;
    for (std::uint16_t field : fields) {
        qToLittleEndian(field, slot);
        slot += sizeof field;
    }
    return 0;
}

int getShape(int index, const unsigned char* buffer, int length, ShapeRecord& record) {
    // On 2 the record keeps whatever it held before.
    if (!slotFits(index, length)) return 2;
    const unsigned char* slot = buffer + index * shapeRecordSize;
    std::uint16_t* fields[] = {&record.type, &record.x1, &record.y1, &record.x2,
                               &record.y2,   &record.x3, &record.y3, &record.reserved};
    for (std::uint16_t* field : fields) {
        *field = qFromLittleEndian<std::uint16_t>(slot);
        slot += sizeof *field;
    }
    return 0;
}

IgnoreAreaBlock encodeIgnoreAreas(const std::vector<ShapeRecord>& shapes) {
    // The block starts zeroed, so every slot after the last shape reads back as type 0. From index
    // 16 on, putShape returns 2 and writes nothing, and that result is not checked.
    IgnoreAreaBlock block{};
    for (std::size_t i = 0; i < shapes.size(); ++i)
        putShape(static_cast<int>(i), block.data(), ignoreAreaBlockSize,
                 shiftColumns(shapes[i], wireColumnOffset));
    return block;
}

std::vector<ShapeRecord> decodeIgnoreAreas(const IgnoreAreaBlock& block) {
    std::vector<ShapeRecord> shapes;
    for (int i = 0; i < ignoreAreaSlots; ++i) {
        ShapeRecord record;
        getShape(i, block.data(), ignoreAreaBlockSize, record);
        // Types 0 and anything above lastKeptType are dropped, so the list can be shorter than the
        // slots that hold data.
        if (record.type >= 1 && record.type <= lastKeptType)
            shapes.push_back(shiftColumns(record, static_cast<std::uint16_t>(-wireColumnOffset)));
    }
    return shapes;
}
