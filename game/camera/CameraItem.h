#pragma once
// One view of the rig: which phase it serves, its virtual camera, and whether
// the developer's camera cycling may pick it.
//   {"type": "PLAY", "camera": {"ref": "PlayCamera"}, "switchable": true}
#include "engine/core/Reflection.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraTypeEnum.h"

namespace game {

struct CameraItem {
    CameraTypeEnum type = CameraTypeEnum::START;
    engine::Ref<engine::VirtualCamera> camera;
    bool switchable = false;

    static void Reflect(engine::Reflector& r) {
        r.Field("type", &CameraItem::type).Field("camera", &CameraItem::camera).Field("switchable", &CameraItem::switchable);
    }
};

} // namespace game
