/*
 * Holds process-wide settings in one AppState that the static methods share: data directory,
 * device id, URL opener, headless and quit flags. The directory and the id are worked out on first
 * request and then kept, unless a setter supplies them earlier. The id depends on the directory,
 * since a generated one is stored there, so a custom directory has to be set before the id is
 * first asked for. Quit only raises a flag, which stays up until ResetQuit.
 */
#include "engine/core/Application.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/PlatformLog.h"

namespace engine {
namespace {
struct AppState {
    std::string dataPath;
    std::string deviceId;
    std::function<void(const std::string&)> opener;
    bool headless = false;
    bool quit = false;
};
AppState& A() {
    static AppState a;
    return a;
}

// A file that can't be opened gives an empty string, which callers take as "no id here".
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}
} // namespace

const std::string& Application::PersistentDataPath() {
    AppState& a = A();
    if (a.dataPath.empty()) {
        char* p = SDL_GetPrefPath("vemoria", "trolleon");
        if (p) {
            a.dataPath = p;
            // The size test keeps a bare "/" intact, while "/a/b//" becomes "/a/b".
            SDL_free(p);
            while (a.dataPath.size() > 1 && a.dataPath.back() == '/') a.dataPath.pop_back();
        } else {
            a.dataPath = "./trolleon-data";
            PlatformLog::Write(LogLevel::Warning, std::string("No preference path (") + SDL_GetError() +
                                                      "); player data goes to ./trolleon-data");
        }
    }
    std::error_code ec;
    // Runs on each call, so a directory set by hand is created too. With the error_code overload a
    // failure doesn't throw, and the path is returned regardless.
    std::filesystem::create_directories(a.dataPath, ec);
    return a.dataPath;
}

void Application::SetPersistentDataPath(const std::string& dir) {
    A().dataPath = dir;
    while (A().dataPath.size() > 1 && A().dataPath.back() == '/') A().dataPath.pop_back();
}

const std::string& Application::DeviceUniqueIdentifier() {
    AppState& a = A();
    if (!a.deviceId.empty()) return a.deviceId;
    // Look for an existing id first; generating one straight away would change the device's
    // identity on every run.
    a.deviceId = StoredDeviceIdentifier(PersistentDataPath());
    std::string file = PersistentDataPath() + "/device-id";
    if (a.deviceId.empty()) {
        std::random_device rd;
        static const char* hex = "0123456789abcdef";
        // 32 hex digits, the same form as a machine-id.
        for (int i = 0; i < 32; ++i) a.deviceId += hex[rd() % 16];
        std::ofstream(file) << a.deviceId << '\n';
        PlatformLog::Write(LogLevel::Warning, "No machine id on this system; using a generated device id kept in " + file);
    }
    return a.deviceId;
}

std::string Application::StoredDeviceIdentifier(const std::string& dataDir) {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = ReadFirstLine(path);
        if (!id.empty()) return id;
    }
    return ReadFirstLine((dataDir + "/device-id").c_str());
}

void Application::SetDeviceUniqueIdentifier(const std::string& id) { A().deviceId = id; }

void Application::OpenURL(const std::string& url) {
    // A custom opener wins even in headless mode.
    if (A().opener) return A().opener(url);
    if (A().headless) {
        PlatformLog::Write(LogLevel::Info, "OpenURL (headless, not opened): " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        PlatformLog::Write(LogLevel::Warning, "Could not open " + url + ": " + SDL_GetError());
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { A().opener = std::move(opener); }
bool Application::IsHeadless() { return A().headless; }
void Application::SetHeadless(bool headless) { A().headless = headless; }
void Application::Quit() { A().quit = true; }
bool Application::QuitRequested() { return A().quit; }
void Application::ResetQuit() { A().quit = false; }

} // namespace engine
