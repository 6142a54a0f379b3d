/*
 * Checks a clock that takes the time from an HTTP Date header, by running it against small
 * loopback servers that send canned replies. Fixture tests pin the device clock to 2 January 2020,
 * 03:04:05, name a server with SetServer, call GetTime and compare the result with the header's
 * time, the pinned time or an injected source. Logged errors are collected on the way, so a
 * fallback shows in its error line as well as in its time. Server address, source and device clock
 * are static state shared by the tests, so teardown sets them back.
 */
#include "game/persistence/NetTime.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/PlatformLog.h"

using game::NetTime;
using namespace std::chrono;

namespace {

// sys_days turns the date into days since 1 January 1970 and the time of day is added as plain
// durations, so the result is UTC whatever the time zone of the machine. Utc(1970, 1, 1, 0, 0, 0)
// would be the zero TimePoint.
NetTime::TimePoint Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return NetTime::TimePoint(sys_days(year(y) / month(mo) / day(d)).time_since_epoch() + hours(h) + minutes(mi) + seconds(s));
}

// One HTTP server on 127.0.0.1 that answers every request with `reply`, or
// never answers when `reply` is empty.
class LocalServer {
public:
    explicit LocalServer(std::string reply) : _reply(std::move(reply)) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero from the initialisation, so bind picks a free one and tests running
        // side by side do not collide. getsockname then reads back which port it was.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // On failure no thread is started, so the destructor finds nothing to join, and _port
        // stays 0.
        if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(_listen, 4) != 0) return;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // The thread comes last, when the socket is already listening: a request made right after
        // construction waits in the queue even if Serve has not reached accept yet.
        _thread = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        // _stop has to be set before the join, because it ends the wait of a silent connection.
        // The shutdown wakes a thread blocked in accept, which then leaves Serve on the negative
        // result.
        _stop = true;
        ::shutdown(_listen, SHUT_RDWR);
        ::close(_listen);
        if (_thread.joinable()) _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    int Requests() const { return _requests; }

private:
    void Serve() {
        while (!_stop) {
            int c = ::accept(_listen, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char buf[1024];
            // A request may arrive in pieces, so bytes are gathered until the blank line that ends
            // HTTP headers. A client that hangs up early ends the loop too, and its connection
            // still counts.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // Counted before the reply goes out, so a client that has its answer finds its own
            // request already in Requests().
            ++_requests;
            if (_reply.empty()) {
                // Hold the connection open without a word until the test ends.
                while (!_stop) std::this_thread::sleep_for(milliseconds(10));
            } else {
                ::send(c, _reply.data(), _reply.size(), MSG_NOSIGNAL);
            }
            ::close(c);
        }
    }

    std::string _reply;
    int _listen = -1;
    int _port = 0;
    // Atomic because the test's thread sets it while the serving thread polls it; _requests
    // crosses the threads the other way.
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

// `headers` is joined directly to the next header, so each line in it must bring its own "\r\n".
std::string Reply(const std::string& headers) {
    return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

class NetTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures `this`, so TearDown must put the old one back before the fixture is
        // destroyed.
        _old = engine::PlatformLog::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        NetTime::SetDeviceClock([] { return Utc(2020, 1, 2, 3, 4, 5); });
    }
    void TearDown() override {
        NetTime::SetDeviceClock({});
        NetTime::SetSource({});
        NetTime::ResetServer();
        engine::PlatformLog::SetSink(std::move(_old));
    }
    // Exactly one error is asked for: a second failed request makes this false too. A test that
    // checks several fallbacks therefore clears `errors` between them.
    bool FellBack() const {
        return errors.size() == 1 && errors[0].find("Can't connect with google.") != std::string::npos;
    }
    std::vector<std::string> errors;

private:
    engine::PlatformLog::Sink _old;
};

} // namespace

TEST(NetTimeParse, OnlyTheExactHeaderForm) {
    EXPECT_EQ(NetTime::ParseDateHeader("Wed, 23 Dec 2026 03:36:45 GMT"), Utc(2026, 12, 23, 3, 36, 45));
    // Day and month names match in either letter case, and 29 February is accepted because 2024 is
    // a leap year.
    EXPECT_EQ(NetTime::ParseDateHeader("thu, 29 feb 2024 23:59:59 GMT"), Utc(2024, 2, 29, 23, 59, 59));
    // The epoch is a valid answer and must not be confused with failure: an empty optional would
    // not compare equal to the zero TimePoint.
    EXPECT_EQ(NetTime::ParseDateHeader("Thu, 01 Jan 1970 00:00:00 GMT"), NetTime::TimePoint{});
    for (const char* bad : {
             "Wed, 23 Dec 2026 03:36:45 UTC",   // another zone
             "Wed, 23 Dec 2026 03:36:45 GMT ",  // trailing blank
             "Wed, 3 Dec 2026 03:36:45 GMT",    // one-digit day
             "Thu, 23 Dec 2026 03:36:45 GMT",   // wrong day of the week
             "Wed, 31 Feb 2026 03:36:45 GMT",   // no such date
             "Wed, 23 Dec 2026 24:00:00 GMT",   // no such hour
             "Wed, 23 Dec 2026 03:60:45 GMT",
             "Wed, 23 Dek 2026 03:36:45 GMT",
             "Wednesday, 23-Dec-26 03:36:45 GMT",
             "Wed Dec 23 03:36:45 2026",
             "",
         })
        EXPECT_FALSE(NetTime::ParseDateHeader(bad).has_value()) << bad;
}

TEST_F(NetTimeTest, ServerDateHeader) {
    // The name is in capitals and stands second, so the lookup may depend neither on letter case
    // nor on position.
    LocalServer server(Reply("Server: test\r\nDATE: Wed, 23 Dec 2026 03:36:45 GMT\r\n"));
    NetTime::SetServer(server.Url(), 2000, 1000);
    EXPECT_EQ(NetTime::GetTime(), Utc(2026, 12, 23, 3, 36, 45));
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetTimeTest, FallsBackToTheDeviceClock) {
    struct Case {
        const char* name;
        std::string reply;
    };
    const Case cases[] = {
        {"malformed header", Reply("Date: 23 Dec 2026 03:36:45\r\n")},
        {"no header", Reply("Server: test\r\n")},
        {"not HTTP", "garbage\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        LocalServer server(c.reply);
        // Needed in each round: the new server has its own port, and after a failed request
        // GetTime does not ask again until a server is set.
        NetTime::SetServer(server.Url(), 2000, 1000);
        EXPECT_EQ(NetTime::GetTime(), Utc(2020, 1, 2, 3, 4, 5));
        EXPECT_TRUE(FellBack());
    }
    errors.clear();
    NetTime::SetServer("http://127.0.0.1:1/", 2000, 1000);  // nothing listens there
    EXPECT_EQ(NetTime::GetTime(), Utc(2020, 1, 2, 3, 4, 5));
    EXPECT_TRUE(FellBack());
}

// Many callers in a row (the rewards and the ads at start-up) make one
// request: the answer goes on with the steady clock, and a server that could
// not be asked is not asked again at once.
TEST_F(NetTimeTest, ServerIsAskedOnceForCallersInARow) {
    {
        LocalServer server(Reply("Date: Wed, 23 Dec 2026 03:36:45 GMT\r\n"));
        NetTime::SetServer(server.Url(), 2000, 1000);
        const auto first = NetTime::GetTime();
        const auto second = NetTime::GetTime();
        EXPECT_EQ(first, Utc(2026, 12, 23, 3, 36, 45));
        // The second answer may only move forward from the first. The five seconds are a loose
        // bound that leaves room for a slow machine.
        EXPECT_GE(second, first);
        EXPECT_LT(second - first, seconds(5));
        EXPECT_EQ(server.Requests(), 1);
        // A server set again is asked afresh.
        NetTime::SetServer(server.Url(), 2000, 1000);
        NetTime::GetTime();
        EXPECT_EQ(server.Requests(), 2);
    }
    NetTime::SetServer("http://127.0.0.1:1/", 2000, 1000); // nothing listens there
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NetTime::GetTime(), Utc(2020, 1, 2, 3, 4, 5));
    EXPECT_TRUE(FellBack()); // one failed request, one error
}

TEST_F(NetTimeTest, SilentServerEndsAtTheTimeOut) {
    // The empty reply makes the server take the request and then keep quiet, so it is the client's
    // own time-out that has to end GetTime.
    LocalServer server("");
    NetTime::SetServer(server.Url(), 300, 200);
    auto start = steady_clock::now();
    EXPECT_EQ(NetTime::GetTime(), Utc(2020, 1, 2, 3, 4, 5));
    // A hang check, not a speed check: without a time-out this call never returns.
    EXPECT_LT(steady_clock::now() - start, seconds(10));
    EXPECT_TRUE(FellBack());
    // The request did reach the server, and it was not repeated after the time-out.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(NetTimeTest, SourceReplacesTheQuery) {
    // This address would fail if it were asked, so the empty error list below shows that the
    // source was used without trying a request.
    NetTime::SetServer("http://127.0.0.1:1/", 2000, 1000);
    NetTime::SetSource([] { return Utc(2030, 6, 1, 12, 0, 0); });
    EXPECT_EQ(NetTime::GetTime(), Utc(2030, 6, 1, 12, 0, 0));
    EXPECT_TRUE(errors.empty());
    NetTime::ResetServer();
    EXPECT_EQ(NetTime::ServerUrl(), "https://www.google.com/");
}
