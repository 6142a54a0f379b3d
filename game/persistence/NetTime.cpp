/*
 * Gets the current time from the Date header of a web server's reply and turns it into an instant.
 * GetTime tries an installed source first, then the remembered outcome, then QueryServer, whose
 * header text goes through OnHeader to ParseDateHeader; the device clock stands in after a
 * failure. An answer is stored as an offset from the steady clock, so later calls need only an
 * addition. The settings, both clocks and the remembered outcome share g_mutex, which is released
 * before a network request or a caller's function runs.
 */
#include "game/persistence/NetTime.h"

#include <array>
#include <cctype>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "game/core/Log.h"
#include "settings/PersistenceSettings.h"

namespace game {

namespace {

// The member initialisers hold the build's defaults, so ResetServer only has to assign a new
// object.
struct ServerSettings {
    std::string url = settings::TIME_SERVER_URL;
    long timeoutMs = settings::TIME_SERVER_TIMEOUT_MS;
    long connectTimeoutMs = settings::TIME_SERVER_CONNECT_TIMEOUT_MS;
};

std::mutex g_mutex;
ServerSettings g_server;

// The last ask of the server: its answer as an offset from the steady clock
// (which the player cannot set), or that it failed.
struct Remembered {
    bool asked = false;
    bool answered = false;
    // When the request began, not when it ended; the holding time counts from here.
    std::chrono::steady_clock::time_point at{};
    NetTime::Clock::duration offset{}; // server time minus the steady clock
};
Remembered g_remembered;
// An answer holds for a while (the steady clock carries it on); a failure
// for a shorter while, so that a start without network waits once, not once
// for every reward that asks.
constexpr auto ANSWER_HOLDS = std::chrono::minutes(10);
constexpr auto FAILURE_HOLDS = std::chrono::seconds(60);
// Empty means the server is asked.
NetTime::Source g_source;
// Empty means the system clock is used.
NetTime::Source g_deviceClock;

// Sunday must stay first: the index is compared with weekday::c_encoding, where Sunday is 0.
constexpr std::array<const char*, 7> DAYS{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool SameLetters(std::string_view a, const char* b) {
    // Reads three characters without a length check, so callers must make sure that many exist.
    // The casts matter because tolower is undefined for negative char values.
    for (size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Exactly `n` digits at `pos`.
bool Digits(std::string_view s, size_t pos, size_t n, int& out) {
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        // "2026" builds up as 2, 20, 202, 2026. Callers ask for four digits at most, so the int
        // cannot overflow, and they have checked the length beforehand.
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

struct HeaderCapture {
    std::optional<std::string> date;
};

size_t OnHeader(char* buffer, size_t size, size_t n, void* user) {
    // libcurl passes one header line at a time, without a terminating zero, so the length must
    // come from these two values.
    size_t len = size * n;
    std::string_view line(buffer, len);
    auto* capture = static_cast<HeaderCapture*>(user);
    // A new response (after an interim one) starts with its status line.
    if (line.starts_with("HTTP/")) capture->date.reset();
    if (line.size() >= 5 && SameLetters(line, "dat") && std::tolower(static_cast<unsigned char>(line[3])) == 'e' &&
        line[4] == ':') {
        // Skips the five characters of "date:"; the loops below drop the blanks around the value
        // and the line ending, since the parser accepts no extra characters.
        std::string_view value = line.substr(5);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        capture->date = std::string(value);
    }
    // Returning any other number would make libcurl abort the transfer.
    return len;
}

size_t DiscardBody(char*, size_t size, size_t n, void*) { return size * n; }

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

} // namespace

std::optional<NetTime::TimePoint> NetTime::ParseDateHeader(std::string_view s) {
    // "Wed, 23 Dec 2026 03:36:45 GMT"
    if (s.size() != 29) return std::nullopt;
    if (s[3] != ',' || s[4] != ' ' || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' || s[19] != ':' || s[22] != ':' ||
        s[25] != ' ' || s.substr(26) != "GMT")
        return std::nullopt;
    // -1 marks a name that matched nothing. Weekdays count from 0 and months from 1, as the chrono
    // types expect.
    int weekday = -1, month = -1;
    for (int i = 0; i < 7; ++i)
        if (SameLetters(s.substr(0, 3), DAYS[static_cast<size_t>(i)])) weekday = i;
    for (int i = 0; i < 12; ++i)
        if (SameLetters(s.substr(8, 3), MONTHS[static_cast<size_t>(i)])) month = i + 1;
    int day, year, hour, minute, second;
    if (weekday < 0 || month < 0 || !Digits(s, 5, 2, day) || !Digits(s, 12, 4, year) || !Digits(s, 17, 2, hour) ||
        !Digits(s, 20, 2, minute) || !Digits(s, 23, 2, second))
        return std::nullopt;
    if (year < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                    std::chrono::day(static_cast<unsigned>(day))};
    // Without this check 30 Feb 2026 would convert to 2 March instead of being refused.
    if (!ymd.ok()) return std::nullopt;
    std::chrono::sys_days days(ymd);
    // The named day must be the date's own day of the week.
    if (std::chrono::weekday(days).c_encoding() != static_cast<unsigned>(weekday)) return std::nullopt;
    // For 03:36:45 this adds 13005 seconds to the midnight that starts the day.
    return TimePoint(std::chrono::duration_cast<Clock::duration>(days.time_since_epoch() + std::chrono::hours(hour) +
                                                                 std::chrono::minutes(minute) + std::chrono::seconds(second)));
}

std::optional<NetTime::TimePoint> NetTime::QueryServer(const std::string& url, long timeout_ms, long connect_timeout_ms) {
    static std::once_flag init;
    // The global set-up must come before the first handle and run once, even when several threads
    // ask together.
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return std::nullopt;
    HeaderCapture capture;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Only the headers matter: no body is asked for.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    // The callback writes into this local object, which outlives the transfer because
    // curl_easy_perform blocks.
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &capture);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &DiscardBody);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout_ms);
    // Time-outs without signals: safe off the main thread too.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // An HTTP error status still counts as CURLE_OK here, so the Date header of a 404 reply is
    // used as well.
    if (curl_easy_perform(c) != CURLE_OK || !capture.date) return std::nullopt;
    return ParseDateHeader(*capture.date);
}

NetTime::TimePoint NetTime::GetTime() {
    bool failed = false;
    Source source;
    ServerSettings server;
    {
        std::lock_guard lock(g_mutex);
        source = g_source;
        server = g_server;
    }
    // Called without the lock, so a source may itself use NetTime.
    if (source) return source();
    // Taken before the request, so the time spent waiting is part of the holding time.
    const auto now = std::chrono::steady_clock::now();
    const auto steady = std::chrono::duration_cast<Clock::duration>(now.time_since_epoch());
    {
        std::lock_guard lock(g_mutex);
        const Remembered& r = g_remembered;
        // A failure at steady time 100 s stands until just before 160 s, an answer until just
        // before 700 s.
        if (r.asked && now - r.at < (r.answered ? std::chrono::steady_clock::duration(ANSWER_HOLDS)
                                                : std::chrono::steady_clock::duration(FAILURE_HOLDS))) {
            // If the server said 1000000 s at steady time 500 s, the offset is 999500 s, and a
            // call at 620 s returns 1000120 s.
            if (r.answered) return TimePoint(r.offset + steady);
            // Only noted here: DeviceNow takes g_mutex itself, and locking it twice in one thread
            // would deadlock.
            failed = true;
        }
    }
    if (failed) return DeviceNow();
    // The lock is not held during the request, so callers arriving before the outcome is stored
    // may each ask the server.
    std::optional<TimePoint> t = QueryServer(server.url, server.timeoutMs, server.connectTimeoutMs);
    {
        std::lock_guard lock(g_mutex);
        // A server changed meanwhile is asked afresh next time.
        if (g_server.url == server.url) {
            g_remembered.asked = true;
            g_remembered.answered = t.has_value();
            g_remembered.at = now;
            if (t) g_remembered.offset = t->time_since_epoch() - steady;
        }
    }
    if (t) return *t;
    Log::Error("Can't connect with google.");
    return DeviceNow();
}

void NetTime::SetSource(Source source) {
    std::lock_guard lock(g_mutex);
    // The remembered outcome stays, so clearing the source can bring back an answer that still
    // holds.
    g_source = std::move(source);
}

void NetTime::SetDeviceClock(Source clock) {
    std::lock_guard lock(g_mutex);
    g_deviceClock = std::move(clock);
}

NetTime::TimePoint NetTime::DeviceNow() {
    Source clock;
    {
        std::lock_guard lock(g_mutex);
        clock = g_deviceClock;
    }
    return clock ? clock() : Clock::now();
}

void NetTime::SetServer(const std::string& url, long timeout_ms, long connect_timeout_ms) {
    std::lock_guard lock(g_mutex);
    g_server = {url, timeout_ms, connect_timeout_ms};
    // Cleared under the same lock as the change, so no caller can pair the new server with the old
    // answer.
    g_remembered = Remembered{};
}

void NetTime::ResetServer() {
    std::lock_guard lock(g_mutex);
    g_server = ServerSettings{};
    g_remembered = Remembered{};
}

std::string NetTime::ServerUrl() {
    std::lock_guard lock(g_mutex);
    return g_server.url;
}

} // namespace game
