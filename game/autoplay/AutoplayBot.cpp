#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/G.h"
#include "game/gameplay/obstacles/BaseObstacle.h"
#include "game/gameplay/obstacles/ShopperWalk.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/shelves/CollectableProduct.h"
#include "game/gameplay/shelves/ShelfStock.h"
#include "game/gameplay/track/PlayerInput.h"
#include "game/gameplay/track/PlayerMovement.h"
#include "game/level/Level.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowsController.h"

namespace game {

ENGINE_COMPONENT(AutoplayBot, engine::Behaviour)

namespace {
// How long a window must have been on top before the bot presses it, as a
// player would look before tapping.
constexpr float kSettleSeconds = 0.6f;
constexpr float kLookAhead = 22.f;
// How far an obstacle's colliders may lie from its own position.
constexpr float kObstacleReach = 20.f;
constexpr float kHandReach = 1.6f;
// Seconds either side of the runner's arrival at which a walking shopper's
// place is weighed too.
constexpr float kWalkSlack = 0.3f;
// Share of the screen width the pointer may travel in one frame.
constexpr float kMaxDragPerFrame = 0.04f;
} // namespace

float AutoplayBot::ChooseOffset(const std::vector<Seen>& seen, float strafeWidth, float current) {
    if (strafeWidth <= 0.f) return current;
    float best = current, bestValue = -1e30f;
    for (int i = -20; i <= 20; ++i) {
        float o = i / 20.f;
        float x = o * strafeWidth;
        float value = -0.15f * std::fabs(o - current); // prefer staying put
        for (const Seen& s : seen) {
            if (s.ahead < -0.5f || s.ahead > kLookAhead) continue;
            float gap = std::fabs(s.lateral - x);
            if (s.obstacle) {
                // The cart is about 1.2 units wide; close obstacles matter most.
                float clear = s.halfWidth + 1.1f;
                if (gap < clear) value -= 12.f / (1.f + 0.15f * std::max(0.f, s.ahead));
            } else if (gap < kHandReach + s.halfWidth) {
                value += 1.f / (1.f + 0.08f * std::max(0.f, s.ahead));
            }
        }
        if (value > bestValue + 1e-4f) {
            bestValue = value;
            best = o;
        }
    }
    return best;
}

void AutoplayBot::Update() {
    if (_press) PressControls();
    Level* level = Level::Current();
    PlayerCharacter* character = level ? level->Character() : nullptr;
    auto* movement = character ? character->GetGameObject().GetComponent<PlayerMovement>() : nullptr;
    if (_steer && movement && movement->UsesInput() && !level->WasFinished()) Steer(*character);
    else Release();
}

void AutoplayBot::Release() {
    if (!_pointerHeld) return;
    engine::Input::InjectPointerUp(_pointer);
    _pointerHeld = false;
}

void AutoplayBot::PressControls() {
    if (_pressPending) {
        engine::Input::InjectPointerUp(_pointer);
        _pressPending = false;
        return;
    }
    G* g = G::Instance();
    WindowsController* windows = g ? g->Windows() : nullptr;
    if (!windows || windows->GetVisibleStack().empty()) {
        _lastTop = nullptr;
        return;
    }
    Window* top = windows->GetVisibleStack().back();
    if (top != _lastTop) {
        _lastTop = top;
        _windowSeenFor = 0.f;
        return;
    }
    _windowSeenFor += engine::Time::DeltaTime();
    if (_windowSeenFor < kSettleSeconds || _pointerHeld) return;
    // The windows under the topmost one (a counter over the main window, say)
    // may hold the control.
    const auto& stack = windows->GetVisibleStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (PressNamed(**it, {"Play", "Skip", "NoThanks", "Continue", "Next", "Chest", "Claim"})) {
            _windowSeenFor = -1.f;
            break;
        }
}

bool AutoplayBot::PressNamed(Window& window, const std::vector<const char*>& names) {
    for (engine::Button* b : window.GetGameObject().GetComponentsInChildren<engine::Button>()) {
        if (!b->GetGameObject().ActiveInHierarchy() || !b->IsInteractable()) continue;
        // A control is known by its own name or by the holder it sits in
        // ("SkipButton/Button").
        bool wanted = false;
        for (engine::Transform* t = &b->GetTransform(); t && !wanted && t != &window.GetTransform(); t = t->Parent()) {
            const std::string& name = t->GetGameObject().Name();
            wanted = std::any_of(names.begin(), names.end(), [&](const char* n) { return name.find(n) != std::string::npos; });
        }
        if (!wanted) continue;
        auto* rt = b->GetGameObject().GetComponent<engine::RectTransform>();
        if (!rt) continue;
        auto c = rt->GetWorldCorners();
        _pointer = engine::Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
        engine::Input::InjectPointerDown(_pointer);
        _pressPending = true;
        return true;
    }
    return false;
}

void AutoplayBot::Look(PlayerCharacter& character, std::vector<Seen>& out) {
    using engine::Vector3;
    auto* movement = character.GetGameObject().GetComponent<PlayerMovement>();
    const float runSpeed = movement && movement->Follower() ? std::fabs(movement->Follower()->FollowSpeed()) : 0.f;
    int frameLevel = Level::Current() ? static_cast<int>(Level::Current()->GetGameObject().GetInstanceID()) : -1;
    if (frameLevel != _cachedLevel) {
        _cachedLevel = frameLevel;
        _products.clear();
        _stocks.clear();
        _obstacles.clear();
        // Shelf products wait in their shelves' stock until the runner is near.
        for (auto* stock : engine::SceneManager::FindObjectsOfType<ShelfStock>()) _stocks.emplace_back(stock);
        for (auto* p : engine::SceneManager::FindObjectsOfType<CollectableProduct>())
            if (!p->GetComponentInParent<ShelfStock>()) _products.emplace_back(p);
        for (auto* o : engine::SceneManager::FindObjectsOfType<BaseObstacle>()) {
            Watched w{engine::Ref<BaseObstacle>(o), {}, engine::Ref<ShopperWalk>(o->GetGameObject().GetComponent<ShopperWalk>())};
            for (engine::Collider* c : o->GetGameObject().GetComponentsInChildren<engine::Collider>(true))
                w.colliders.emplace_back(c);
            _obstacles.push_back(std::move(w));
        }
    }
    engine::Transform& frame = character.GetTransform();
    engine::Vector3 origin = frame.Position();
    engine::Vector3 fwd = frame.Forward(), right = frame.Right();
    auto place = [&](const engine::Vector3& p, float halfWidth, bool obstacle) {
        engine::Vector3 d = p - origin;
        float ahead = glm::dot(d, fwd);
        if (ahead < -0.5f || ahead > kLookAhead) return;
        out.push_back({glm::dot(d, right), ahead, halfWidth, obstacle});
    };
    for (auto& ref : _stocks)
        if (ShelfStock* stock = ref.Get()) stock->ForEachCollectable([&](const engine::Vector3& p) { place(p, 0.f, false); });
    for (auto& ref : _products) {
        CollectableProduct* p = ref.Get();
        if (!p || p->IsCollected || p->IsDropped || !p->CanInteract()) continue;
        place(p->GetTransform().Position(), 0.f, false);
    }
    for (auto& watched : _obstacles) {
        BaseObstacle* o = watched.obstacle.Get();
        if (!o || o->IsCollided || !o->GetGameObject().ActiveInHierarchy()) continue;
        float half = 0.5f;
        engine::Vector3 centre = o->GetTransform().Position();
        // Far behind or far ahead: no collider of it can be in view.
        const float along = glm::dot(centre - origin, fwd);
        if (along < -0.5f - kObstacleReach || along > kLookAhead + kObstacleReach) continue;
        for (auto& ref : watched.colliders) {
            engine::Collider* c = ref.Get();
            if (!c || c->IsTrigger() || !c->GetGameObject().ActiveInHierarchy()) continue;
            auto b = c->GetBounds();
            half = std::max(half, std::fabs(glm::dot(b.extents, glm::abs(right))));
            centre = b.center;
        }
        if (ShopperWalk* walk = watched.walk.Get(); walk && !walk->IsStopped() && runSpeed > 0.f) {
            // A strolling shopper: where it will be when the runner reaches
            // it, and a moment before and after, so that a near miss in time
            // counts as much as a near miss in space.
            const Vector3 now = walk->GetTransform().Position();
            const float arrival = std::max(0.f, glm::dot(centre - origin, fwd)) / runSpeed;
            for (float t : {arrival - kWalkSlack, arrival, arrival + kWalkSlack})
                place(centre + walk->PredictPosition(t) - now, half, true);
            continue;
        }
        place(centre, half, true);
    }
}

void AutoplayBot::Steer(PlayerCharacter& character) {
    auto* movement = character.GetGameObject().GetComponent<PlayerMovement>();
    auto* input = character.GetGameObject().GetComponent<PlayerInput>();
    if (!movement || !input) return;
    std::vector<Seen> seen;
    Look(character, seen);
    float target = ChooseOffset(seen, movement->StrafeWidth(), input->OffsetInput());
    float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
    if (!_pointerHeld) {
        _pointer = engine::Vector2(w * 0.5f, h * 0.3f);
        engine::Input::InjectPointerDown(_pointer);
        _pointerHeld = true;
        return;
    }
    // With the usual sensitivity a drag across half the screen moves the
    // offset from the centre to an edge; the loop closes on the offset read
    // back, so the exact sensitivity does not matter.
    float dx = (target - input->OffsetInput()) * w * 0.5f;
    dx = std::clamp(dx, -kMaxDragPerFrame * w, kMaxDragPerFrame * w);
    float next = _pointer.x + dx;
    if (next < w * 0.03f || next > w * 0.97f) {
        // Out of room on the screen: lift and put the finger down again in
        // the middle; the offset stays where it is.
        Release();
        return;
    }
    _pointer.x = next;
    engine::Input::InjectPointerMove(_pointer);
}

} // namespace game
