#pragma once
// The application's place in the system: where player data lives, the
// device's identifier, opening web pages, and the version.
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    // The persistent-data directory; created when first asked for.
    // Desktop: SDL's preference path for "vemoria"/"trolleon" unless set.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(const std::string& dir);
    // Desktop: /etc/machine-id (or /var/lib/dbus/machine-id); when neither
    // can be read, a random identifier kept in the data directory ("device-id").
    static const std::string& DeviceUniqueIdentifier();
    // The identifier DeviceUniqueIdentifier gives for a game whose data lives
    // in `dataDir`, without making one: the machine's, else that directory's
    // "device-id" file; empty when there is neither.
    static std::string StoredDeviceIdentifier(const std::string& dataDir);
    static void SetDeviceUniqueIdentifier(const std::string& id);
    // Opens a web page in the system browser; in headless runs it is only logged.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static bool IsHeadless();
    static void SetHeadless(bool headless);
    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();
};

} // namespace engine
