// level budget: what a phone can pay for, checked on the shipped levels by
// counting, never by timing. Every level's scene objects stay under a
// ceiling; the densest levels (by object count, whatever their numbers), seen
// from the play camera at each distance asked for, stay within the draw
// calls and triangles of a frame, and once the view has settled a frame
// sends no more than a few kilobytes to the GPU.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Engine.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/spline/SplinePath.h"
#include "game/camera/CameraManager.h"
#include "tools/ToolCommand.h"

namespace fs = std::filesystem;

namespace {

// The resources beside the tool, as the build lays them out.
std::string ResourcesBesideTool() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the path falls back to "resources" in the working directory.
    return ec ? std::string("resources") : (exe.parent_path() / "resources").string();
}

// Counts the object itself and all its descendants: an object with two children, one of which has
// a child of its own, gives 4.
size_t CountTree(const engine::GameObject& go) {
    size_t n = 1;
    for (const engine::Transform* child : go.GetTransform().Children()) n += CountTree(child->GetGameObject());
    return n;
}

size_t CountScene(engine::Scene& scene) {
    size_t n = 0;
    for (engine::GameObject* root : scene.RootObjects()) n += CountTree(*root);
    return n;
}

// "Level N" scenes of the resources, by level number.
std::vector<std::string> ShippedLevelScenes(const std::string& resources) {
    // Sorting pairs orders by the number first, so "Level 2" comes before "Level 10", which
    // sorting by name would reverse.
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    // With the error code a missing directory gives an empty loop and no exception; Budget then
    // reports that there are no level scenes.
    for (const auto& entry : fs::directory_iterator(fs::path(resources) / "scenes", ec)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".scene.json";
        if (file.rfind("Level ", 0) != 0 || file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string name = file.substr(0, file.size() - suffix.size());
        // Six is the length of "Level ". "Level 12.scene.json" becomes the name "Level 12" and the
        // number "12", while "Level 12 old.scene.json" is left out by the digit test.
        const std::string number = name.substr(6);
        if (number.empty() || !std::all_of(number.begin(), number.end(), ::isdigit)) continue;
        found.emplace_back(std::stoi(number), name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [n, name] : found) names.push_back(name);
    return names;
}

// Empty items are skipped, so "6,,60" gives 6 and 60, but a list with no number at all is an
// error.
std::vector<float> ParseDistances(const std::string& list) {
    std::vector<float> out;
    size_t start = 0;
    // The end position itself is allowed, so that a trailing comma yields one last empty item and
    // the loop ends at the break.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) out.push_back(std::stof(item));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.empty()) throw engine::ArgumentException("--at takes distances such as 6,60");
    return out;
}

struct LevelCount {
    std::string scene;
    size_t objects = 0;
};

// Works in two passes: the first loads every level and counts objects, the second renders only the
// densest ones. Returns 1 if anything is over a limit and 0 otherwise; bad arguments and levels
// that fail to load are raised as exceptions.
int Budget(const std::vector<std::string>& args) {
    std::string resources = ResourcesBesideTool();
    // A maxObjects of 0 means there is no ceiling and the counts are only printed.
    size_t densest = 3, maxObjects = 0;
    int maxDraws = 60, frames = 90;
    int64_t maxTriangles = 300000, maxUpload = 64 * 1024;
    std::vector<float> distances = {6.f, 60.f};
    bool detail = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option that needs a value but stands last matches none of the branches that ask for
        // one, and ends in the "unexpected argument" error.
        const bool value = i + 1 < args.size();
        if (args[i] == "--resources" && value) resources = args[++i];
        else if (args[i] == "--densest" && value) {
            const std::string k = args[++i];
            // "all" becomes the largest size, which is cut down to the number of levels after
            // sorting.
            densest = k == "all" ? SIZE_MAX : static_cast<size_t>(std::stoul(k));
        }
        else if (args[i] == "--max-objects" && value) maxObjects = static_cast<size_t>(std::stoul(args[++i]));
        else if (args[i] == "--max-draws" && value) maxDraws = std::stoi(args[++i]);
        else if (args[i] == "--max-triangles" && value) maxTriangles = std::stoll(args[++i]);
        else if (args[i] == "--max-upload" && value) maxUpload = std::stoll(args[++i]);
        else if (args[i] == "--frames" && value) frames = std::max(40, std::stoi(args[++i]));
        else if (args[i] == "--at" && value) distances = ParseDistances(args[++i]);
        else if (args[i] == "--detail") detail = true;
        else throw engine::ArgumentException("unexpected argument " + args[i]);
    }

    engine::EngineOptions options;
    options.headless = true;
    // Rendering stays on although the run is headless, because the draw calls, triangles and
    // uploads are read from the render statistics.
    options.render = true;
    options.hasSeed = true;
    options.resourcesDir = resources;
    options.dataDir = (fs::temp_directory_path() / "trolleon-level-budget").string();
    if (!engine::Engine::Init(options)) throw engine::InvalidOperationException("the platform could not start");

    int failures = 0;
    // Whatever is thrown in here passes through the catch below, so the engine is shut down before
    // the error leaves.
    try {
        std::vector<LevelCount> levels;
        for (const std::string& name : ShippedLevelScenes(resources)) {
            engine::Scene* scene = engine::SceneManager::LoadScene(name);
            if (!scene) throw engine::IOException("Failed to load level " + name);
            engine::Engine::Step(); // the objects' Start runs: what a played level holds
            LevelCount c{name, CountScene(*scene)};
            const bool over = maxObjects && c.objects > maxObjects;
            std::printf("%s: %zu objects%s\n", name.c_str(), c.objects, over ? " (over the ceiling)" : "");
            if (over) ++failures;
            levels.push_back(c);
        }
        if (levels.empty()) throw engine::IOException("no level scenes in " + resources + "/scenes");
        // The stable sort keeps levels with equal counts in order of their number, so the choice
        // of the densest is the same on each run.
        std::stable_sort(levels.begin(), levels.end(), [](const LevelCount& a, const LevelCount& b) { return a.objects > b.objects; });
        levels.resize(std::min(densest, levels.size()));

        game::CameraManager::Init();
        engine::GameObject* target = engine::GameObject::Create("Budget view");
        // The camera target has to outlive the scene loads in the loop below, which go on using
        // the same object.
        engine::SceneManager::DontDestroyOnLoad(target);
        for (const LevelCount& level : levels) {
            for (float at : distances) {
                // The level is loaded anew for each distance, so each measurement starts from a
                // fresh scene.
                if (!engine::SceneManager::LoadScene(level.scene)) throw engine::IOException("Failed to load level " + level.scene);
                engine::Engine::Step();
                if (auto* path = engine::SceneManager::FindObjectOfType<engine::SplinePath>()) {
                    // The distance is held within the track: 60 m asked for on a track of 45 m is
                    // measured at 45 m.
                    engine::SplineSample s = path->Evaluate(path->DistanceToPercent(std::clamp(at, 0.f, path->Length())));
                    target->GetTransform().SetPositionAndRotation(s.position, s.Rotation());
                }
                game::CameraManager::SetTarget(&target->GetTransform());
                game::CameraManager::Activate(game::CameraTypeEnum::PLAY);
                // The camera settles and what the view shows is uploaded in
                // the first second; the frames after it are the steady state.
                int draws = 0;
                int64_t triangles = 0;
                engine::RenderStats worst;
                std::vector<int64_t> uploads;
                for (int f = 0; f < frames; ++f) {
                    engine::Engine::Step();
                    // With the default of 90 frames, frames 60 to 89 are measured, which gives 30
                    // samples.
                    if (f < 60) continue;
                    const engine::RenderStats& st = engine::GraphicsDevice::Stats();
                    // The peaks of draw calls and triangles are kept separately and may come from
                    // different frames.
                    draws = std::max(draws, st.drawCalls);
                    // Has to run before the maximum is updated, since it compares with the old
                    // one. The busiest frame is chosen by triangles alone, and among equals the
                    // latest is kept.
                    if (st.triangles >= triangles) worst = st;
                    triangles = std::max<int64_t>(triangles, st.triangles);
                    uploads.push_back(st.uploadedBytes);
                }
                std::sort(uploads.begin(), uploads.end());
                // The median is taken so that a single frame with a large upload does not decide
                // the result: of 30 sorted samples this is the one at index 15.
                const int64_t upload = uploads.empty() ? 0 : uploads[uploads.size() / 2];
                const bool ok = draws <= maxDraws && triangles <= maxTriangles && upload <= maxUpload;
                std::printf("%s at %.0f m (%zu objects): draw calls %d, triangles %lld, bytes uploaded per frame %lld%s\n",
                            level.scene.c_str(), at, level.objects, draws, static_cast<long long>(triangles),
                            static_cast<long long>(upload), ok ? "" : " (over the budget)");
                // Counts once for each level and distance, so three levels at two distances can
                // add up to six, on top of the object ceilings missed in the first pass.
                if (!ok) ++failures;
                if (detail) std::printf("  busiest frame: %s\n", worst.Describe().c_str());
            }
        }
    } catch (...) {
        engine::Engine::Shutdown();
        throw;
    }
    engine::Engine::Shutdown();
    // The second text has no placeholder; printf ignores the extra argument.
    std::printf(failures ? "level budget: %d over\n" : "level budget: every level within it\n", failures);
    return failures ? 1 : 0;
}

// The constant exists for its initialiser, which registers the command during static
// initialisation; nothing here reads it afterwards.
const bool REGISTERED = tools::ToolCommand::Register(
    {"level", "budget",
     "[--resources DIR] [--densest K|all] [--at M,M] [--max-objects N] [--max-draws N] [--max-triangles N] [--max-upload BYTES] [--detail]",
     "counts each level's objects and, on the K densest, the draw calls, triangles and bytes uploaded per frame "
     "(--detail: what the busiest frame drew)", &Budget});

} // namespace
