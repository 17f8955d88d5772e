/*
 * Emulates a sensor's store of measured batches and a read pointer that walks them block by block.
 * add, append and commit build a deque kept oldest first and capped at capacity_, position and
 * rewind move the pointer, and next_block summarises the store in a batch_header, takes up to
 * limit profiles from the pointer and advances it. The pointer is held as a batch number plus
 * profile rather than an index, so it outlasts batches dropped or renumbered meanwhile.
 * replace_when_due, run first in each next_block, swaps a batch for a renumbered copy once its
 * planned number of blocks has been read.
 */
#include "emulator/batch_memory.h"

#include <algorithm>

namespace emulator {

// Fields go out in a fixed order: three uint32 (12 bytes), seven uint16 (14) and three single
// bytes, one of them always 0, giving 12+14+3 = 29 = batch_header_size.
bytes batch_header::encode() const {
    bytes out;
    out.reserve(batch_header_size);
    put_u32_be(out, current_batch_no);
    put_u16_be(out, current_batch_profiles);
    put_u32_be(out, oldest_batch_no);
    put_u16_be(out, oldest_batch_profiles);
    put_u32_be(out, batch_no);
    put_u16_be(out, batch_profiles);
    put_u16_be(out, top_profile_no);
    put_u16_be(out, profile_count);
    out.push_back(0);
    out.push_back(committed);
    out.push_back(has_intensity);
    put_u16_be(out, point_count);
    put_u16_be(out, warning_count);
    return out;
}

std::uint32_t batch_memory::add(const batch_plan& plan) {
    batch_plan added = plan;
    // Number 0 asks for one above the highest number seen, e.g. after batches 3 and 7 it gets 8;
    // an explicit lower number leaves last_number_ where it is.
    if (added.number == 0) added.number = last_number_ + 1;
    last_number_ = std::max(last_number_, added.number);
    batches_.push_back(added);
    while (batches_.size() > capacity_) batches_.pop_front();
    return added.number;
}

bool batch_memory::append(std::uint32_t number, std::uint16_t more) {
    batch_plan* batch = find_mutable(number);
    if (!batch) return false;
    // The sum is taken as int and capped at 0xFFFF so it cannot wrap: 65530 + 10 gives 65535.
    batch->profiles = static_cast<std::uint16_t>(std::min(0xFFFF, batch->profiles + more));
    return true;
}

bool batch_memory::commit(std::uint32_t number) {
    batch_plan* batch = find_mutable(number);
    if (!batch) return false;
    batch->committed = true;
    return true;
}

void batch_memory::clear() {
    batches_.clear();
    rewind();
}

void batch_memory::rewind() {
    read_batch_ = 0;
    read_profile_ = 0;
}

std::uint32_t batch_memory::position(std::uint32_t number, std::uint16_t profile) {
    const batch_plan* batch = find(number);
    if (!batch) return position_refused;
    // The pointer moves even past the last profile; the answer only says whether a profile is
    // there yet, e.g. profile 10 of a 10-profile batch gives position_at_end.
    read_batch_ = number;
    read_profile_ = profile;
    return profile < batch->profiles ? position_accepted : position_at_end;
}

batch_header batch_memory::next_block(std::uint16_t limit) {
    batch_header header;
    if (batches_.empty()) return header;
    // Replacement runs before the header is filled, so current_batch_no already names a copy that
    // has just moved to the back.
    replace_when_due();
    header.current_batch_no = batches_.back().number;
    header.current_batch_profiles = batches_.back().profiles;
    header.oldest_batch_no = batches_.front().number;
    header.oldest_batch_profiles = batches_.front().profiles;

    std::size_t index = 0;
    while (index < batches_.size() && batches_[index].number != read_batch_) ++index;
    if (index == batches_.size()) {  // start of memory, or the batch was dropped meanwhile
        index = 0;
        read_profile_ = 0;
    }
    // Only a committed batch read to its end hands over to the next newer one; an uncommitted
    // batch may still grow through append, so the pointer stays on it and reports a count of 0.
    if (batches_[index].committed && read_profile_ >= batches_[index].profiles &&
        index + 1 < batches_.size()) {
        ++index;
        read_profile_ = 0;
    }
    const batch_plan* batch = &batches_[index];
    read_batch_ = batch->number;
    // available is 0 when the pointer sits past the end, which position allows.
    const std::uint32_t available =
        read_profile_ < batch->profiles ? batch->profiles - read_profile_ : 0;
    header.batch_no = batch->number;
    header.batch_profiles = batch->profiles;
    header.top_profile_no = static_cast<std::uint16_t>(read_profile_);
    header.profile_count = static_cast<std::uint16_t>(std::min<std::uint32_t>(available, limit));
    header.committed = batch->committed ? 1 : 0;
    header.has_intensity = batch->has_intensity ? 1 : 0;
    header.warning_count = batch->warning_count;
    read_profile_ += header.profile_count;
    // blocks_read_ counts consecutive non-empty blocks of one batch; a block from another batch
    // restarts it at 1, and empty blocks leave it unchanged.
    if (header.profile_count > 0) {
        blocks_read_ = counted_batch_ == batch->number ? blocks_read_ + 1 : 1;
        counted_batch_ = batch->number;
    }
    return header;
}

void batch_memory::replace_when_due() {
    const auto replaced =
        std::find_if(batches_.begin(), batches_.end(),
                     [this](const batch_plan& b) { return b.number == read_batch_; });
    if (replaced == batches_.end() || replaced->replaced_after_blocks == 0 ||
        counted_batch_ != read_batch_ || blocks_read_ < replaced->replaced_after_blocks)
        return;
    // With replaced_after_blocks 2, the third block read finds this copy: it takes the next
    // number, goes to the back as the newest, has its trigger cleared so it is not replaced again,
    // and the pointer follows it to replacement_read_from.
    batch_plan replacement = *replaced;
    replacement.number = ++last_number_;
    replacement.replaced_after_blocks = 0;
    batches_.erase(replaced);
    batches_.push_back(replacement);
    read_batch_ = replacement.number;
    read_profile_ = replacement.replacement_read_from;
}

const batch_plan* batch_memory::find(std::uint32_t number) const {
    for (const batch_plan& batch : batches_)
        if (batch.number == number) return &batch;
    return nullptr;
}

batch_plan* batch_memory::find_mutable(std::uint32_t number) {
    // The object here is non-const, so casting the const search's result back only restores access
    // the caller already has.
    return const_cast<batch_plan*>(static_cast<const batch_memory*>(this)->find(number));
}

}  // namespace emulator
