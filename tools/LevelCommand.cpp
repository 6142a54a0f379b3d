// level build | validate | shot: the "Level N" scenes made from the recipes
// in content/levels, the checks every shipped level must pass, and a picture
// of a level for a quick look.
#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/spline/SplinePath.h"
#include "game/camera/CameraManager.h"
#include "game/level/LevelPlaythrough.h"
#include "tools/GameProcessRunner.h"
#include "tools/LevelBuilder.h"
#include "tools/LevelValidator.h"
#include "tools/ToolCommand.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Binary mode hands the bytes on untranslated. A file that cannot be opened throws, while an empty
// one gives an empty vector, which ReadJson then turns away as invalid JSON.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::IOException("Cannot open " + path.string());
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The ordered json type keeps object keys in file order, so what the builder receives follows the
// order the recipe was written in.
json ReadJson(const fs::path& path) {
    std::vector<uint8_t> bytes = ReadAll(path);
    // The last argument turns parse exceptions off: bad input comes back as a discarded value, and
    // the error thrown for it can then name the file.
    json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) throw engine::FormatException(path.string() + ": not valid JSON");
    return j;
}

// Writes to a sibling file first and renames it into place, so the target path does not hold a
// half-written scene while the text goes out. Missing parent directories are created, and an
// existing file at the path is replaced.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    fs::path tmp = path;
    // Appends to the full name, "Level 3.scene.json" becoming "Level 3.scene.json.tmp". The
    // temporary thus sits in the target's own directory, which keeps the rename within one file
    // system.
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename below, so buffered text is flushed
        // to the temporary by then.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw engine::IOException("Cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

// Level numbers and types of "@game_levels" in the configuration sources.
std::map<int, std::string> ConfiguredLevels(const fs::path& file) {
    json j = ReadJson(file);
    std::map<int, std::string> out;
    // Entries with another "strid", or none, are passed over. Should a level ID occur twice, the
    // later type replaces the earlier one.
    auto read = [&out](const json& entry) {
        if (entry.value("strid", std::string()) != "@game_levels") return;
        for (const json& l : entry["fields"]["levels"]) out[l["levelID"].get<int>()] = l["levelType"].get<std::string>();
    };
    // Two shapes are accepted: a bundle whose "entries" array holds many entries, or a file that
    // is itself a single entry.
    if (j.contains("entries")) {
        for (const json& e : j["entries"]) read(e);
    } else {
        read(j);
    }
    // Finding no levels is an error here, so callers never compare against an empty configuration
    // and report each level as unknown.
    if (out.empty()) throw engine::FormatException(file.string() + ": no @game_levels entry with levels");
    return out;
}

// Picks the regular files named level_*.json directly in the directory, without descending into
// subdirectories. The prefix test is what keeps defaults.json, which lives beside the recipes,
// from being built as a level.
std::vector<fs::path> Recipes(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json" && e.path().stem().string().rfind("level_", 0) == 0)
            out.push_back(e.path());
    // Directory iteration has no fixed order. Sorting makes the build order repeatable, and with
    // it which of two recipes for the same level is named as the first.
    std::sort(out.begin(), out.end());
    return out;
}

// The game's layer names, as the engine reads them at start-up.
void DefineLayers() {
    // Goes through the resource root, so Resources::SetRoot must have been called before. Without
    // a layers.json nothing is defined here and the command carries on.
    auto bytes = engine::Resources::ReadBytes("layers.json");
    if (!bytes) return;
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end());
    // The file is an object from layer number to name; the keys are strings in JSON, hence the
    // stoi.
    for (auto it = j.begin(); it != j.end(); ++it) engine::Layers::Define(std::stoi(it.key()), it.value().get<std::string>());
}

// Every pixel the colour of the first.
bool Uniform(const engine::Picture& p) {
    // Walks four bytes (one RGBA pixel) at a time, starting at the second pixel, and stops at the
    // first that differs in any channel, alpha included. A picture with no pixels or just one
    // therefore counts as uniform, so a caller that cares about empty pictures must test for them
    // first.
    for (size_t i = 4; i + 3 < p.rgba.size(); i += 4)
        if (!std::equal(p.rgba.begin() + static_cast<std::ptrdiff_t>(i), p.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                        p.rgba.begin()))
            return false;
    return true;
}

// Looks for "resources" beside the running executable, found through Linux's /proc. Where that
// link cannot be read, the name is taken relative to the working directory.
std::string DefaultResources() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("resources") : (exe.parent_path() / "resources").string();
}

// Works in three stages: build each recipe in memory, gather the problems of the whole set, then
// write. Because writing comes last, a bad recipe or a mismatch with the configuration leaves the
// output directory untouched. Returns 1 when problems were listed, while errors in a single recipe
// or in the arguments are thrown.
int Build(const std::vector<std::string>& args) {
    std::string dir, output, config;
    bool quiet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option needs a value after it. A trailing "-o" fails this test, is not taken as the
        // directory because of its dash, and ends up as an unexpected argument.
        if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size()) output = args[++i];
        else if (args[i] == "--config" && i + 1 < args.size()) config = args[++i];
        else if (args[i] == "--quiet") quiet = true;
        else if (dir.empty() && args[i][0] != '-') dir = args[i];
        else throw engine::ArgumentException("unexpected argument " + args[i]);
    }
    if (dir.empty() || output.empty())
        throw engine::ArgumentException("usage: level build DIR -o OUTDIR [--config levels.json] [--quiet]");
    const fs::path defaultsFile = fs::path(dir) / "defaults.json";
    tools::LevelBuilder builder(ReadJson(defaultsFile), defaultsFile.string());

    std::map<int, tools::BuiltLevel> built;
    // Remembers which recipe made each level, for the duplicate message below and the
    // configuration messages further down.
    std::map<int, std::string> sources;
    for (const fs::path& file : Recipes(dir)) {
        tools::BuiltLevel level = builder.Build(ReadJson(file), file.string());
        // The number comes from the built level, not the file name, so two differently named
        // recipes can claim the same one. Without this check emplace would silently keep the
        // first.
        if (sources.count(level.level))
            throw engine::FormatException(file.string() + ": level " + std::to_string(level.level) + " is also made by " +
                                          sources[level.level]);
        sources[level.level] = file.string();
        built.emplace(level.level, std::move(level));
    }
    if (built.empty()) throw engine::ArgumentException("no level_*.json recipes in " + dir);

    std::vector<std::string> problems;
    // The comparison runs both ways: a built level must be configured, and a configured level must
    // have a recipe of the same type. Problems are collected rather than thrown, so one run shows
    // them together.
    if (!config.empty()) {
        const std::map<int, std::string> configured = ConfiguredLevels(config);
        for (const auto& [id, level] : built)
            if (!configured.count(id))
                problems.push_back(sources[id] + ": level " + std::to_string(id) + " is not in the configuration");
        for (const auto& [id, type] : configured) {
            auto it = built.find(id);
            if (it == built.end()) problems.push_back("level " + std::to_string(id) + " is configured but has no recipe");
            else if (it->second.type != type)
                problems.push_back(sources[id] + ": type " + it->second.type + ", the configuration says " + type);
        }
    }
    // This check needs no configuration: an obstacle kind in the defaults that no recipe places
    // fails the build, even when the recipes themselves are fine.
    for (const auto& [kind, tpl] : builder.ObstacleKinds()) {
        // A named copy for the lambda: clang 14 cannot capture a structured binding.
        const std::string& name = kind;
        bool used = std::any_of(built.begin(), built.end(), [&name](const auto& b) { return b.second.kinds.count(name) > 0; });
        if (!used) problems.push_back("obstacle kind \"" + kind + "\" (" + tpl + ") is used by no level");
    }
    for (const std::string& p : problems) std::fprintf(stderr, "level build: %s\n", p.c_str());
    if (!problems.empty()) return 1;

    const auto obstacleKinds = builder.ObstacleKinds();
    if (!quiet) std::printf("%-6s %-9s %8s %6s %7s  %s\n", "level", "type", "track m", "slots", "walkers", "obstacles");
    for (const auto& [id, level] : built) {
        // SceneName gives the file name, as in "Level 3.scene.json". Validate strips both
        // extensions to get "Level 3" back, so the two must stay in step. The JSON is indented by
        // one space.
        WriteText(fs::path(output) / (tools::LevelBuilder::SceneName(id) + ".scene.json"), level.scene.dump(1) + "\n");
        if (quiet) continue;
        // Of the pieces counted per kind, the table lists just the obstacles, joined as "name
        // count, name count".
        std::string kinds;
        for (const auto& [kind, n] : level.kinds)
            if (obstacleKinds.count(kind)) kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(n);
        std::printf("%-6d %-9s %8.1f %6d %7d  %s\n", id, level.type.c_str(), level.trackLength, level.collectableSlots,
                    level.walkers, kinds.c_str());
    }
    std::printf("built %zu levels into %s\n", built.size(), output.c_str());
    return 0;
}

// Checks structure first, then plays the scenes that passed, then compares the set with the
// configuration. Failures are counted per file, plus one for each configured level without a
// scene, and any failure makes the exit code 1.
int Validate(const std::vector<std::string>& args) {
    std::string resources = DefaultResources(), config, defaults;
    // Play-throughs run whenever the build has a headless runner; --play
    // insists on them, --no-play leaves them out.
    bool requirePlay = false, noPlay = false;
    std::vector<fs::path> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--resources" && i + 1 < args.size()) resources = args[++i];
        else if (args[i] == "--config" && i + 1 < args.size()) config = args[++i];
        else if (args[i] == "--defaults" && i + 1 < args.size()) defaults = args[++i];
        else if (args[i] == "--play") requirePlay = true;
        else if (args[i] == "--no-play") noPlay = true;
        else if (args[i][0] != '-') {
            // A directory contributes its direct entries whose names start with "Level ", while a
            // file named outright is taken whatever it is called.
            if (fs::is_directory(args[i])) {
                for (const auto& e : fs::directory_iterator(args[i]))
                    if (e.path().filename().string().rfind("Level ", 0) == 0) files.push_back(e.path());
            } else {
                files.push_back(args[i]);
            }
        } else {
            throw engine::ArgumentException("unexpected argument " + args[i]);
        }
    }
    // Gives the reports a stable order. The problems and runs vectors below share the indices of
    // this list, so it must not change after this point.
    std::sort(files.begin(), files.end());
    if (files.empty())
        throw engine::ArgumentException(
            "usage: level validate SCENE.json|DIR... [--resources DIR] [--config levels.json] [--defaults FILE] [--play|--no-play]");
    // The root has to be set before the layers are defined, since layers.json is read from it.
    engine::Resources::SetRoot(resources);
    DefineLayers();
    tools::LevelRequirements req;
    // Without --defaults the validator uses the requirements as default-constructed. A defaults
    // file with no "validate" table passes an empty object to From. The outer conversion turns the
    // ordered json into the plain type.
    if (!defaults.empty()) req = tools::LevelRequirements::From(nlohmann::json(ReadJson(defaults)).value("validate", nlohmann::json::object()));
    tools::LevelValidator validator(req);
    if (requirePlay && noPlay) throw engine::ArgumentException("--play and --no-play contradict each other");
    // A runner that is already set takes precedence. Otherwise the game executable beside this
    // tool is used, if there is one; an empty path leaves the build without a runner.
    if (!noPlay && !game::LevelPlaythrough::HasRunner()) {
        std::string gameExe = tools::GameProcessRunner::BesideThisTool();
        if (!gameExe.empty()) game::LevelPlaythrough::SetRunner(tools::GameProcessRunner(gameExe, resources));
    }
    // Has to come after the attempt to set a runner, as it is the outcome of that attempt that
    // decides whether --play can be honoured.
    if (requirePlay && !game::LevelPlaythrough::HasRunner())
        throw engine::InvalidOperationException("--play: this build has no headless runner to play the levels");
    const bool play = !noPlay && game::LevelPlaythrough::HasRunner();
    if (!play && !noPlay) std::printf("no headless runner in this build: checking structure only\n");

    int failures = 0;
    std::set<std::string> present;
    std::vector<std::vector<std::string>> problems(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        // Two stems are taken because the names end in ".scene.json": "Level 7.scene.json" gives
        // "Level 7.scene", then "Level 7". A scene counts as present even when its check finds
        // problems, so it is not also reported as missing.
        present.insert(files[i].stem().stem().string());
        problems[i] = validator.Check(files[i].string(), ReadAll(files[i]));
    }
    if (play) {
        // Each play-through is a game process of its own: run them side by
        // side, one pair of runs (steered, unsteered) per level and worker.
        struct Runs {
            // Stay at their defaults for files the workers skip; the loop after the join skips the
            // same files, so those defaults are never judged.
            game::PlaythroughResult steered, unsteered;
        };
        // Sized up front so that workers write to elements of their own and the vector never
        // reallocates under them.
        std::vector<Runs> runs(files.size());
        std::atomic<size_t> next{0};
        auto worker = [&] {
            // The atomic increment hands out each index once, so no two workers touch the same
            // runs[i]. With 3 files and 8 workers, the indices 0 to 2 are played and the workers
            // that draw 3 or more leave at once.
            for (size_t i; (i = next++) < files.size();) {
                // A scene that failed the structural check is not played. Workers merely read the
                // problems here; nothing is added to them until the threads have been joined.
                if (!problems[i].empty()) continue;
                const std::string scene = files[i].stem().stem().string();
                runs[i].steered = game::LevelPlaythrough::Run(scene, true);
                runs[i].unsteered = game::LevelPlaythrough::Run(scene, false);
            }
        };
        // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that
        // into one worker. The upper bound of 8 limits how many game processes run at the same
        // time.
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
        // Joining makes the workers' results visible to this thread, so the judging below needs no
        // lock.
        for (std::thread& t : pool) t.join();
        for (size_t i = 0; i < files.size(); ++i) {
            if (!problems[i].empty()) continue;
            // Judge sees both runs of a level, and what it returns joins the file's problems, so a
            // lost play-through fails a file in the same way as a structural fault.
            for (std::string& p : game::LevelPlaythrough::Judge(runs[i].steered, runs[i].unsteered)) problems[i].push_back(std::move(p));
            if (runs[i].steered.error.empty())
                std::printf("%s: bot %s with %d, unsteered %d\n", files[i].stem().stem().string().c_str(),
                            runs[i].steered.won ? "won" : "lost", runs[i].steered.score, runs[i].unsteered.score);
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        for (const std::string& p : problems[i]) std::fprintf(stderr, "%s: %s\n", files[i].string().c_str(), p.c_str());
        failures += problems[i].empty() ? 0 : 1;
    }
    // Compares by scene name, not file path: configured level 7 is satisfied by any given file
    // whose name reduces to "Level 7".
    if (!config.empty())
        for (const auto& [id, type] : ConfiguredLevels(config))
            if (!present.count(tools::LevelBuilder::SceneName(id))) {
                std::fprintf(stderr, "level %d (%s) is configured but has no scene among the files given\n", id, type.c_str());
                ++failures;
            }
    if (failures) return 1;
    std::printf("%zu level scenes are sound%s\n", files.size(), play ? " and were won by the bot" : "");
    return 0;
}

// Loads a level and draws it through the game's camera rig: the view of the
// phase asked for, aimed at the track `--at` metres from its start.
int Shot(const std::vector<std::string>& args) {
    std::string scene, output, resources = DefaultResources(), view = "PLAY";
    float at = 6.f;
    int frames = 90;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size()) output = args[++i];
        else if (args[i] == "--resources" && i + 1 < args.size()) resources = args[++i];
        else if (args[i] == "--view" && i + 1 < args.size()) view = args[++i];
        else if (args[i] == "--at" && i + 1 < args.size()) at = std::stof(args[++i]);
        else if (args[i] == "--frames" && i + 1 < args.size()) frames = std::max(2, std::stoi(args[++i]));
        else if (scene.empty() && args[i][0] != '-') scene = args[i];
        else throw engine::ArgumentException("unexpected argument " + args[i]);
    }
    if (scene.empty() || output.empty())
        throw engine::ArgumentException(
            "usage: level shot N|\"Level N\"|SCENE.json -o PNG [--view START|PLAY|FINISH] [--at METRES] [--frames N]");
    // Parsed before the engine starts, so a mistyped view fails without anything to shut down.
    auto type = engine::EnumNames<game::CameraTypeEnum>::Parse(view);
    if (!type) throw engine::ArgumentException("--view takes START, PLAY or FINISH");

    engine::EngineOptions options;
    // Headless, yet with rendering on: without a render context there would be no picture to
    // capture.
    options.headless = true;
    options.render = true;
    options.hasSeed = true;
    options.resourcesDir = resources;
    options.dataDir = (fs::temp_directory_path() / "trolleon-level-shot").string();
    if (!engine::Engine::Init(options)) throw engine::InvalidOperationException("the platform could not start");

    // Assumes failure; becomes 0 just when the picture was saved and shows more than one colour.
    int code = 1;
    try {
        // A name longer than ".json" that ends in it is read as a file, which lets a scene outside
        // the resources be drawn. Anything else goes through the scene manager.
        if (scene.size() > 5 && scene.substr(scene.size() - 5) == ".json") {
            std::vector<uint8_t> bytes = ReadAll(scene);
            for (engine::GameObject* root : engine::ObjectLoader::LoadSceneObjects(scene, bytes)) {
                // The loaded root serves as the source for Instantiate and is destroyed
                // immediately after, before the first step, so it does not remain in the world
                // beside the instance.
                engine::Instantiate(*root);
                engine::World::DestroyImmediate(root);
            }
        } else {
            // A bare number is short for a level: "7" becomes "Level 7". Other text is used as the
            // scene name unchanged.
            if (std::all_of(scene.begin(), scene.end(), ::isdigit)) scene = tools::LevelBuilder::SceneName(std::stoi(scene));
            if (!engine::SceneManager::LoadScene(scene)) throw engine::IOException("Failed to load level " + scene);
        }
        engine::Engine::Step();
        game::CameraManager::Init();
        engine::GameObject* target = engine::GameObject::Create("Shot target");
        // The distance is held to the track, so 500 on a 120 m path aims at its end and a negative
        // value at its start. In a scene without a path the target stays where it was created.
        if (auto* path = engine::SceneManager::FindObjectOfType<engine::SplinePath>()) {
            engine::SplineSample s = path->Evaluate(path->DistanceToPercent(std::clamp(at, 0.f, path->Length())));
            target->GetTransform().SetPositionAndRotation(s.position, s.Rotation());
        }
        // The rig is given a pointer to the target's transform, so the target must live on through
        // the steps below.
        game::CameraManager::SetTarget(&target->GetTransform());
        game::CameraManager::Activate(*type);
        bool saved = false;
        // Lets the scene and camera run before the shot: the default of 90 frames means 89 steps
        // here and the capture on the 90th.
        for (int i = 0; i < frames - 1; ++i) engine::Engine::Step();
        engine::Picture picture;
        // The capture has to happen inside the hook, after the frame is rendered. The hook writes
        // to a local by reference, so it is set for a single step and taken off again straight
        // after.
        engine::Engine::SetAfterRenderHook([&](int) { picture = engine::Screenshot::Capture(); });
        engine::Engine::Step();
        engine::Engine::SetAfterRenderHook(nullptr);
        // Must precede the Uniform test, which would report an empty picture as a single colour.
        if (picture.rgba.empty()) throw engine::InvalidOperationException("nothing was drawn: no render context");
        // A picture of one colour means the level did not show (an empty
        // scene, a camera looking at nothing).
        const bool blank = Uniform(picture);
        // The file is written even when the picture is blank, so there is something to look at,
        // but the exit code then stays 1.
        saved = engine::Screenshot::WritePng(output, picture);
        if (saved && !blank) {
            std::printf("wrote %s (%s)\n", output.c_str(), engine::RenderSystem::LastFrameStats().Describe().c_str());
            code = 0;
        } else if (blank) {
            std::fprintf(stderr, "level shot: %s shows a single colour: the level was not drawn\n", output.c_str());
        }
    } catch (...) {
        // An exception would otherwise skip the Shutdown after the block. The engine is closed
        // here and the error passed on unchanged.
        engine::Engine::Shutdown();
        throw;
    }
    engine::Engine::Shutdown();
    return code;
}

// Initialising this constant is what registers the three subcommands; nothing else here refers to
// it. The && chain runs left to right, so a registration that returned false would keep the later
// ones from being made.
const bool REGISTERED =
    tools::ToolCommand::Register({"level", "build", "DIR -o OUTDIR [--config levels.json] [--quiet]",
                                  "builds the recipes DIR/level_*.json (with DIR/defaults.json) into \"Level N\" scenes",
                                  &Build}) &&
    tools::ToolCommand::Register({"level", "validate",
                                  "SCENE.json|DIR... [--resources DIR] [--config levels.json] [--defaults FILE] [--play|--no-play]",
                                  "checks level scenes and, where the build can play them headless, that the bot wins them",
                                  &Validate}) &&
    tools::ToolCommand::Register({"level", "shot", "N|SCENE.json -o PNG [--view START|PLAY|FINISH] [--at M] [--frames N]",
                                  "renders a level headless through the camera rig into a PNG", &Shot});

} // namespace
