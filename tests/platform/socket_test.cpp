// Socket layer against loopback listeners on 127.0.0.2 to 127.0.0.5.
#include "platform/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "support/time_limit.h"

namespace {

// A listening socket on a loopback address with a free port.
class listener {
  public:
    // Binds to port 0 in the zeroed address, so the kernel picks a free port, and getsockname then
    // reads that port back.
    listener(const char* address, int backlog) : address_(address) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        inet_pton(AF_INET, address, &where.sin_addr);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
        EXPECT_EQ(::listen(fd_, backlog), 0);
        socklen_t length = sizeof where;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &length);
        port_ = ntohs(where.sin_port);
    }
    // close_listening resets fd_ to -1, so closing early and then destroying the listener does not
    // close the descriptor twice.
    ~listener() { close_listening(); }

    // Returns the accepted descriptor, or -1 on failure; the caller must close it.
    int accept_one() { return ::accept(fd_, nullptr, nullptr); }
    void close_listening() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    const char* address() const { return address_; }
    int port() const { return port_; }

  private:
    // Only the pointer is kept, so the string must outlive the listener; the string literals used
    // here do.
    const char* address_;
    int fd_ = -1;
    int port_ = 0;
};

// Opens a TCP socket when made and closes it when destroyed, so each test's sockets end with its
// scope.
struct client {
    platform::socket_handle handle = platform::socket_open_tcp();
    ~client() { platform::socket_close(handle); }
};

TEST(SocketHandle, NeverCollidesWithNoSocket) {
    client c;
    EXPECT_NE(c.handle, platform::no_socket);
    EXPECT_EQ(platform::socket_send(platform::no_socket, "x", 1), platform::io_error);
}

TEST(SocketStartup, ReportsTheGrantedVersionAndCanBeForcedToFail) {
    std::uint16_t granted = 0;
    EXPECT_EQ(platform::socket_startup(2, &granted), 0);
    EXPECT_EQ(granted, 2);

    // The hook's return value and its granted version pass straight through socket_startup. The
    // hook must be cleared at the end, or later startups keep failing.
    platform::set_socket_startup_hook([](std::uint16_t, std::uint16_t* g) {
        *g = 0x0101;
        return 10091;
    });
    EXPECT_EQ(platform::socket_startup(2, &granted), 10091);
    EXPECT_EQ(granted, 0x0101);
    platform::set_socket_startup_hook(nullptr);
    EXPECT_EQ(platform::socket_startup(2, &granted), 0);
}

TEST(ParseIpv4, AcceptsDottedQuadsOnly) {
    std::uint32_t address = 0;
    EXPECT_TRUE(platform::parse_ipv4("127.0.0.2", &address));
    EXPECT_EQ(address, htonl(0x7F000002));
    // Rejected inputs are an empty string, three parts, a host name, an octet above 255 and
    // trailing space. An accepted address is stored in network byte order.
    for (const char* bad : {"", "127.0.0", "localhost", "256.1.1.1", "1.2.3.4 "}) {
        EXPECT_FALSE(platform::parse_ipv4(bad, &address)) << bad;
    }
}

TEST(SocketConnect, ConnectsToAListener) {
    listener server("127.0.0.2", 4);
    client c;
    EXPECT_EQ(platform::socket_connect(c.handle, server.address(), server.port(), 3000),
              platform::connect_result::connected);
}

// The listener closes at the end of the inner block, so the port is known but nothing listens on
// it, and the kernel refuses the connection.
TEST(SocketConnect, RefusedConnectionIsAFailure) {
    int port;
    {
        listener gone("127.0.0.3", 1);
        port = gone.port();
    }
    client c;
    EXPECT_EQ(platform::socket_connect(c.handle, "127.0.0.3", port, 3000),
              platform::connect_result::refused);
}

TEST(SocketConnect, TimesOutWithinItsBoundWhenNobodyAnswers) {
    // A full accept queue makes the kernel drop further SYNs.
    listener server("127.0.0.4", 0);
    // With backlog 0, these four connects fill the accept queue; their results are not checked.
    std::vector<client> queued(4);
    for (client& c : queued)
        platform::socket_connect(c.handle, server.address(), server.port(), 300);
    client late;
    // The limit starts just before the late connect, so kept() bounds that call alone.
    const time_limit limit = time_limit::for_timeout(300);
    EXPECT_EQ(platform::socket_connect(late.handle, server.address(), server.port(), 300),
              platform::connect_result::timed_out);
    EXPECT_TRUE(limit.kept());
}

TEST(SocketRecv, TimesOutAfterTheReceiveTimeoutAndSeesThePeerClose) {
    listener server("127.0.0.5", 4);
    client c;
    ASSERT_EQ(platform::socket_connect(c.handle, server.address(), server.port(), 3000),
              platform::connect_result::connected);
    const int peer = server.accept_one();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(platform::socket_set_recv_timeout(c.handle, 100));
    char buffer[16];
    const time_limit limit = time_limit::for_timeout(100);
    EXPECT_EQ(platform::socket_recv(c.handle, buffer, sizeof buffer), platform::io_timeout);
    EXPECT_TRUE(limit.kept());
    // Nothing has been sent yet, so a 50 ms wait reports 0. After the send below, the wait reports
    // 1 and recv returns the byte count; recv returns 0 once the peer closes.
    EXPECT_EQ(platform::socket_wait_readable(c.handle, 50), 0);

    ASSERT_EQ(::send(peer, "abc", 3, 0), 3);
    EXPECT_EQ(platform::socket_wait_readable(c.handle, 1000), 1);
    EXPECT_EQ(platform::socket_recv(c.handle, buffer, sizeof buffer), 3);
    ::close(peer);
    EXPECT_EQ(platform::socket_recv(c.handle, buffer, sizeof buffer), 0);
}

TEST(SocketSend, PeerHangUpGivesAnErrorNotASignal) {
    listener server("127.0.0.5", 4);
    client c;
    ASSERT_EQ(platform::socket_connect(c.handle, server.address(), server.port(), 3000),
              platform::connect_result::connected);
    ASSERT_TRUE(platform::socket_set_send_timeout(c.handle, 500));
    ::close(server.accept_one());
    std::vector<char> chunk(65536, 'x');
    long result = 0;
    // The peer is gone, so a send fails sooner or later. The loop stops at the first negative
    // result or after 100 chunks of 64 KiB. The 500 ms send timeout keeps a full buffer from
    // blocking forever.
    for (int i = 0; i < 100 && result >= 0; ++i) {
        result = platform::socket_send(c.handle, chunk.data(), chunk.size());
    }
    EXPECT_EQ(result, platform::io_error);  // we are still alive: no SIGPIPE
}

}  // namespace
