// Scene and template files from untrusted bytes: the loader must report a
// DataError (or build the objects) and never crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "engine/core/FieldCodec.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::PlatformLog::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::span<const uint8_t> bytes(data, size);
    try {
        engine::ObjectLoader::LoadSceneObjects("fuzz.scene.json", bytes);
    } catch (const engine::DataError&) {
    } catch (const engine::Exception&) {
    }
    try {
        engine::ObjectLoader::LoadTemplate("fuzz.prefab.json", bytes);
    } catch (const engine::DataError&) {
    } catch (const engine::Exception&) {
    }
    engine::World::Instance().Clear();
    return 0;
}
