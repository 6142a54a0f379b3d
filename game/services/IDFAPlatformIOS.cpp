/*
 * Turns text answers into statuses for one pending request at a time. RequestTracking stores the
 * callback and makes sure the receiving object exists before asking the system; an answer then
 * travels through the listener to OnAnswer and on to the callback. A second request made before an
 * answer replaces the first callback, which is then not called.
 */
#include "game/services/IDFAPlatformIOS.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace game {
namespace {
// The operating system's side; empty in this build.
void RequestAuthorizationFromSystem() {}
std::string CurrentStatusFromSystem() { return "0"; }
} // namespace

// The lambda captures this, but the receiver holds it only weakly, so an answer that comes after
// this platform is destroyed is dropped.
IDFAPlatformIOS::IDFAPlatformIOS()
    : _listener(std::make_shared<IDFAAnswerReceiver::Listener>([this](const std::string& a) { OnAnswer(a); })) {}

TrackingStatus IDFAPlatformIOS::MapStatus(const std::string& answer) {
    if (answer == "0") return TrackingStatus::NotDetermined;
    if (answer == "1") return TrackingStatus::Restricted;
    if (answer == "2") return TrackingStatus::Denied;
    if (answer == "3") return TrackingStatus::Authorized;
    if (answer == "UnsupportedVersion") return TrackingStatus::Authorized;
    return TrackingStatus::NotDetermined;
}

IDFAAnswerReceiver* IDFAPlatformIOS::Receiver() {
    if (!_receiver) {
        engine::GameObject* go = engine::GameObject::Create(IDFAAnswerReceiver::OBJECT_NAME);
        engine::SceneManager::DontDestroyOnLoad(go);
        auto* r = go->AddComponent<IDFAAnswerReceiver>();
        r->Listen(_listener);
        _receiver = engine::Ref<IDFAAnswerReceiver>(r);
    }
    return _receiver.Get();
}

void IDFAPlatformIOS::RequestTracking(RequestDelegate on_complete) {
    _pending = std::move(on_complete);
    Receiver();
    RequestAuthorizationFromSystem();
}

TrackingStatus IDFAPlatformIOS::GetCurrentStatus() { return MapStatus(CurrentStatusFromSystem()); }

void IDFAPlatformIOS::OnAnswer(const std::string& answer) {
    // One answer per request: a callback that asks again sets a new pending one.
    RequestDelegate callback = std::move(_pending);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    _pending = nullptr;
    if (callback) callback(MapStatus(answer));
}

} // namespace game
