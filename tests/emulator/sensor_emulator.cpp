/*
 * Serves the emulated sensor's command side: an accept thread takes connections and starts one
 * thread per link, which reads each frame and its payload, logs it, takes the matching faults,
 * lets sensor_state handle it and writes the reply frame and body sections, reshaped by those
 * faults. links_mutex_ guards the link list and the observer, and links_changed_ on that mutex
 * both announces opened or finished links and wakes any pause when stopping_ is set. stop sets
 * stopping_, joins the accept thread, shuts down the open sockets, joins each link's thread, then
 * stops the data streamer and closes the listener.
 */
#include "emulator/sensor_emulator.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace emulator {

namespace {

// The accept thread re-checks stopping_ after each accept_for call, which is given this many
// milliseconds.
constexpr int accept_slice_ms = 20;
// Pause between the two halves of a split reply when the fault gives no delay.
constexpr int default_split_pause_ms = 20;
// Seven bytes written over an algdat token and the byte after it.
const bytes wrong_token_text = {'b', 'l', 'k', 'd', 'a', 't', '9'};

// Matches on kind only; with several faults of one kind, the first one in the list is copied to
// found.
bool has_fault(const std::vector<fault>& faults, fault_kind kind, fault* found = nullptr) {
    for (const fault& f : faults) {
        if (f.kind != kind) continue;
        if (found) *found = f;
        return true;
    }
    return false;
}

bool ends_with(const bytes& data, std::string_view tail) {
    return data.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), data.end() - static_cast<long>(tail.size()));
}

// Changes the body sections in place; with an empty body there is nothing to change. wrong_token
// touches every section, wrong_magic only the first, the two length faults only the last.
void apply_body_faults(std::vector<bytes>& body, const std::vector<fault>& faults) {
    if (body.empty()) return;
    if (has_fault(faults, fault_kind::wrong_token)) {
        for (bytes& section : body) {
            const std::string_view token = "algdat";
            auto at = std::search(section.begin(), section.end(), token.begin(), token.end());
            // Only the first algdat in a section is replaced, and only when at least 8 bytes
            // follow its start, so the 7-byte copy stays inside the section.
            if (at != section.end() && section.end() - at > 7)
                std::copy(wrong_token_text.begin(), wrong_token_text.end(), at);
        }
    }
    bytes& first = body.front();
    const std::string_view magic = "TR-H";
    if (has_fault(faults, fault_kind::wrong_magic) && first.size() >= magic.size() &&
        std::equal(magic.begin(), magic.end(), first.begin()))
        first[3] = 'X';
    bytes& last = body.back();
    // Strips whichever of the two terminators the last section ends with; a section ending with
    // neither is left whole.
    if (has_fault(faults, fault_kind::unterminated_block)) {
        if (ends_with(last, block_terminator))
            last.resize(last.size() - block_terminator.size());
        else if (ends_with(last, multi_exposure_terminator))
            last.resize(last.size() - multi_exposure_terminator.size());
    }
    // Runs after the terminator is stripped, so with both faults the block loses the terminator
    // and one more byte.
    if (has_fault(faults, fault_kind::short_body) && !last.empty()) last.pop_back();
}

}  // namespace

sensor_emulator::sensor_emulator(std::string address, int command_port, int data_port)
    : address_(std::move(address)),
      requested_command_port_(command_port),
      requested_data_port_(data_port) {}

sensor_emulator::~sensor_emulator() { stop(); }

bool sensor_emulator::start() {
    // A running accept thread means start already succeeded and stop has not joined it.
    if (accept_thread_.joinable()) {
        error_ = "already started";
        return false;
    }
    if (!is_loopback_ipv4(address_)) {
        error_ = "refusing " + address_ + ": only 127.0.0.0/8 is served";
        return false;
    }
    if (!command_listener_.open(address_, requested_command_port_, &error_)) return false;
    // When the data listener fails, the command listener opened just before is closed again so a
    // failed start holds no port.
    if (!streamer_.start(address_, requested_data_port_, &error_)) {
        command_listener_.close();
        return false;
    }
    stopping_ = false;
    accept_thread_ = std::thread(&sensor_emulator::accept_loop, this);
    return true;
}

void sensor_emulator::stop() {
    {
        std::lock_guard<std::mutex> hold(links_mutex_);  // so no pause misses the wake-up
        stopping_ = true;
    }
    links_changed_.notify_all();
    // Joining the accept thread first means no new link can be added while the existing ones are
    // shut down and collected.
    if (accept_thread_.joinable()) accept_thread_.join();
    // shutdown makes the blocked receives and sends in each serve return, so its thread ends.
    close_command_connections();
    std::list<connection> ending;
    {
        std::lock_guard<std::mutex> hold(links_mutex_);
        // The links are moved out under the lock and joined without it, because each ending serve
        // takes the lock to mark itself finished.
        ending.splice(ending.end(), links_);
    }
    for (connection& link : ending)
        if (link.thread.joinable()) link.thread.join();
    streamer_.stop();
    command_listener_.close();
}

// Runs under the lock that serve holds while closing its socket and setting fd to -1, so a
// descriptor already closed is never shut down.
void sensor_emulator::close_command_connections() {
    std::lock_guard<std::mutex> hold(links_mutex_);
    for (connection& link : links_)
        if (link.fd >= 0) ::shutdown(link.fd, SHUT_RDWR);
}

bool sensor_emulator::wait_command_connections(int count, int timeout_ms) {
    std::unique_lock<std::mutex> hold(links_mutex_);
    return links_changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                                   [&] { return command_connections_ >= count; });
}

int sensor_emulator::open_command_connections() {
    std::lock_guard<std::mutex> hold(links_mutex_);
    return open_links_locked();
}

// Waits for exactly count, not at least count, and wakes whenever a link opens or finishes.
bool sensor_emulator::wait_open_command_connections(int count, int timeout_ms) {
    std::unique_lock<std::mutex> hold(links_mutex_);
    return links_changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                                   [&] { return open_links_locked() == count; });
}

// Counts links whose serve has not ended; the caller holds links_mutex_.
int sensor_emulator::open_links_locked() const {
    return static_cast<int>(std::count_if(links_.begin(), links_.end(),
                                          [](const connection& link) { return !link.finished; }));
}

// The streamer gets its own copy; the emulator's copy is replaced under the lock because
// accept_loop reads it under that lock.
void sensor_emulator::set_observer(observer watch) {
    streamer_.set_observer(watch);
    std::lock_guard<std::mutex> hold(links_mutex_);
    observer_ = std::move(watch);
}

// Finished links are reaped each turn, so the list holds only live links and ones that ended since
// the last turn.
void sensor_emulator::accept_loop() {
    while (!stopping_) {
        reap_finished();
        const int fd = command_listener_.accept_for(accept_slice_ms);
        if (fd < 0) continue;
        observer watch;
        {
            std::lock_guard<std::mutex> hold(links_mutex_);
            // std::list keeps this element's address fixed while others are added or removed, so
            // serve may hold a reference to it.
            connection& link = links_.emplace_back();
            link.fd = fd;
            link.number = ++command_connections_;
            // The thread starts after fd and number are set, under the lock, so serve reads them
            // complete.
            link.thread = std::thread(&sensor_emulator::serve, this, std::ref(link));
            // The observer is copied under the lock and called outside it, so a slow observer does
            // not block link bookkeeping.
            watch = observer_;
        }
        links_changed_.notify_all();
        if (watch) watch("command connection " + std::to_string(command_connections_));
    }
}

void sensor_emulator::reap_finished() {
    std::list<connection> done;
    {
        std::lock_guard<std::mutex> hold(links_mutex_);
        for (auto it = links_.begin(); it != links_.end();) {
            auto next = std::next(it);
            if (it->finished) done.splice(done.end(), links_, it);
            it = next;
        }
    }
    // Joined outside the lock, since these threads have already left serve's locked block.
    for (connection& link : done) link.thread.join();
}

// Each turn reads one fixed-size frame and then exactly the payload size sensor_state gives for
// that command, register and value; a short read, a closed peer or a stop ends the loop.
void sensor_emulator::serve(connection& link) {
    bytes frame(frame_size);
    while (!stopping_) {
        if (recv_exact(link.fd, frame.data(), frame.size(), stopping_) != io_status::done) break;
        const std::uint8_t command = frame[0];
        const std::uint32_t reg = get_u32_be(&frame[1]);
        const std::uint32_t value = get_u32_be(&frame[5]);
        bytes payload(sensor_state::payload_size(command, reg, value));
        if (!payload.empty() &&
            recv_exact(link.fd, payload.data(), payload.size(), stopping_) != io_status::done)
            break;
        // Logged before faults are taken, so a frame whose fault closes the link still appears in
        // the traffic log.
        traffic_.add(
            {command, reg, value, payload.size(), std::chrono::steady_clock::now(), link.number});

        const std::vector<fault> faults = faults_.take(command, reg);
        // Breaks before handle, so a frame met with close_connection leaves the sensor state
        // unchanged.
        if (has_fault(faults, fault_kind::close_connection)) break;
        exchange reply = state_.handle(command, reg, value, payload);
        streamer_.measurement(reply.measure);
        // no_reply acts after handle and the streamer update, so the frame's effects take place;
        // only the answer is withheld.
        if (has_fault(faults, fault_kind::no_reply)) continue;
        if (!answer(link, reply, faults)) break;
        // Marked sent only after every section of the answer went out.
        if (reply.batch_profiles) state_.batch_profiles_sent();
    }
    {
        // fd is closed and cleared under the lock that close_command_connections holds, so it
        // never shuts down this descriptor after close.
        std::lock_guard<std::mutex> hold(links_mutex_);
        ::close(link.fd);
        link.fd = -1;
        link.finished = true;
    }
    links_changed_.notify_all();
}

// The delay comes before anything is sent, and the reply frame is written before the body, whose
// sections are changed in place by apply_body_faults.
bool sensor_emulator::answer(connection& link, exchange& reply, const std::vector<fault>& faults) {
    fault found;
    if (has_fault(faults, fault_kind::delayed_reply, &found) && !pause(found.delay_ms))
        return false;
    if (reply.has_reply && !send_reply(link, reply.reply, faults)) return false;
    apply_body_faults(reply.body, faults);
    for (const bytes& section : reply.body)
        if (send_all(link.fd, section.data(), section.size(), stopping_) != io_status::done)
            return false;
    return true;
}

bool sensor_emulator::send_reply(connection& link, bytes reply, const std::vector<fault>& faults) {
    fault found;
    if (has_fault(faults, fault_kind::wrong_register, &found)) {
        // A value of 0 means no register was named, so reg + 1 is used: a read of 5 answers as 6.
        // The big-endian bytes 1 to 4 of a scratch frame are copied in.
        const std::uint32_t named = found.value != 0 ? found.value : get_u32_be(&reply[1]) + 1;
        std::copy_n(reply_frame(0, named, 0).begin() + 1, 4, reply.begin() + 1);
    }
    if (has_fault(faults, fault_kind::reply_value, &found))
        std::copy_n(reply_frame(0, 0, found.value).begin() + 5, 4, reply.begin() + 5);
    // A value of 4 keeps 4 of the 11 bytes; a value above the size leaves the reply whole.
    if (has_fault(faults, fault_kind::short_reply, &found))
        reply.resize(std::min<std::size_t>(found.value, reply.size()));
    std::size_t first = reply.size();
    int split_pause = 0;
    if (has_fault(faults, fault_kind::split_reply, &found)) {
        // Splits after the truncation: 11 bytes go as 5 and 6, a 4-byte short reply as 2 and 2.
        first = reply.size() / 2;
        split_pause = found.delay_ms > 0 ? found.delay_ms : default_split_pause_ms;
    }
    if (send_all(link.fd, reply.data(), first, stopping_) != io_status::done) return false;
    // Without a split, first equals the size and the single send is the whole reply.
    if (first == reply.size()) return true;
    return pause(split_pause) && send_all(link.fd, reply.data() + first, reply.size() - first,
                                          stopping_) == io_status::done;
}

// Waits on links_changed_ with stopping_ as the predicate, so notifications about links do not cut
// the pause short but stop does; false means the emulator is stopping.
bool sensor_emulator::pause(int ms) {
    std::unique_lock<std::mutex> hold(links_mutex_);
    links_changed_.wait_for(hold, std::chrono::milliseconds(ms), [&] { return stopping_.load(); });
    return !stopping_;
}

}  // namespace emulator
