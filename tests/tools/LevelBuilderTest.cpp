#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "game/level/LevelPlaythrough.h"
#include "tests/engine/EngineTestFixture.h"
#include "tools/LevelBuilder.h"
#include "tools/LevelValidator.h"

using json = nlohmann::ordered_json;

namespace level_kit {

// Stand-ins for the run's components, under their own names.
class KitCashBox : public engine::Behaviour {
    ENGINE_TYPE(KitCashBox)
public:
    static void Reflect(engine::Reflector&) {}
};
ENGINE_COMPONENT(KitCashBox, engine::Behaviour)

class KitLevel : public engine::Behaviour {
    ENGINE_TYPE(KitLevel)
public:
    static void Reflect(engine::Reflector& r) { r.Field("_cashBox", &KitLevel::_cashBox); }
    engine::Ref<KitCashBox> _cashBox;
};
ENGINE_COMPONENT(KitLevel, engine::Behaviour)

class KitCharacter : public engine::Behaviour {
    ENGINE_TYPE(KitCharacter)
public:
    static void Reflect(engine::Reflector&) {}
};
ENGINE_COMPONENT(KitCharacter, engine::Behaviour)

class KitTrack : public engine::Behaviour {
    ENGINE_TYPE(KitTrack)
public:
    static void Reflect(engine::Reflector& r) { r.Field("TrackWidth", &KitTrack::TrackWidth); }
    float TrackWidth = 10.f;
};
ENGINE_COMPONENT(KitTrack, engine::Behaviour)

class KitFinish : public engine::Behaviour {
    ENGINE_TYPE(KitFinish)
public:
    static void Reflect(engine::Reflector&) {}
};
ENGINE_COMPONENT(KitFinish, engine::Behaviour)

class KitObstacle : public engine::Behaviour {
    ENGINE_TYPE(KitObstacle)
public:
    static void Reflect(engine::Reflector&) {}
};
ENGINE_COMPONENT(KitObstacle, engine::Behaviour)

class KitWalk : public engine::Behaviour {
    ENGINE_TYPE(KitWalk)
public:
    static void Reflect(engine::Reflector& r) { r.Field("_speed", &KitWalk::_speed).Field("_pause", &KitWalk::_pause); }
    float _speed = 0.f, _pause = 0.f;
};
ENGINE_COMPONENT(KitWalk, engine::Behaviour)

class KitShelf : public engine::Behaviour {
    ENGINE_TYPE(KitShelf)
public:
    static void Reflect(engine::Reflector& r) {
        r.Field("Pattern", &KitShelf::Pattern)
            .Field("ActiveProduct", &KitShelf::ActiveProduct)
            .Field("InactiveProduct", &KitShelf::InactiveProduct);
    }
    std::string Pattern;
    engine::Ref<engine::GameObject> ActiveProduct, InactiveProduct;
};
ENGINE_COMPONENT(KitShelf, engine::Behaviour)

const char* DEFAULTS = R"({
  "kinds": {
    "player": {"template": "LevelKit/Runner"},
    "shelf": {"template": "LevelKit/Shelf", "group": "Shelves", "patternField": "KitShelf"},
    "bareShelf": {"template": "LevelKit/BareShelf", "group": "Shelves", "patternField": "Rack:KitShelf"},
    "box": {"template": "LevelKit/Box", "group": "Obstacles", "obstacle": true},
    "crate": {"variants": ["LevelKit/Box", "LevelKit/Crate"], "group": "Obstacles", "obstacle": true, "height": 0.5},
    "rack": {"template": "LevelKit/Rack", "group": "Shelves", "span": 8,
             "sides": {"left": {"offset": -2}, "right": {"offset": 2, "yaw": 180, "anchor": "end"}},
             "rows": {"upper": "Upper:KitShelf", "lower": "Lower:KitShelf"}, "fill": "----",
             "product": {"active": ["ActiveProduct", "LevelKit/{}"], "inactive": ["InactiveProduct", "LevelKit/Decor{}"]}},
    "walker": {"template": "LevelKit/Box", "group": "Obstacles", "obstacle": true,
               "walk": {"holder": {"components": [{"type": "SplinePath"}]}, "path": "SplinePath",
                        "components": [{"type": "SplineFollower", "_spline": {"ref": ".."}, "_follow": false}, {"type": "KitWalk"}],
                        "fields": {"speed": ["KitWalk", "_speed"], "pause": ["KitWalk", "_pause"],
                                   "start": ["SplineFollower", "_startPercent"]},
                        "limits": {"speed": [0.4, 1.6], "pause": [0, 6], "start": [0, 1], "reach": 2}}},
    "finish": {"template": "LevelKit/Finish"},
    "checkout": {"template": "LevelKit/Checkout"}
  },
  "sides": {"left": {"offset": -3, "yaw": 90}, "right": {"offset": 3, "yaw": -90}},
  "level": {"name": "Level", "components": [{"type": "KitLevel", "_cashBox": {"ref": "Checkout/Till"}}]},
  "track": {"name": "Track", "components": [{"type": "SplinePath"}, {"type": "KitTrack", "TrackWidth": 2}]},
  "pieces": [
    {"kind": "player", "name": "Player", "at": 0},
    {"kind": "finish", "name": "Finish", "fromEnd": 0},
    {"kind": "checkout", "name": "Checkout", "fromEnd": -4}
  ],
  "environment": [{"template": "LevelKit/Box", "every": 10, "offsets": [-6, 6], "group": "Decor"}]
})";

const char* RECIPE = R"({
  "level": 7, "type": "COMMON",
  "track": {"points": [[0, 0, 0], [0, 0, 20]]},
  "pieces": [
    {"kind": "shelf", "at": 10, "side": "left", "pattern": "oo-o"},
    {"kind": "box", "at": 15, "offset": 1, "repeat": {"count": 2, "every": 2, "alternate": true}}
  ]
})";

tools::LevelRequirements KitRequirements() {
    tools::LevelRequirements r;
    r.level = "KitLevel";
    r.cashBox = "KitCashBox";
    r.character = "KitCharacter";
    r.track = "KitTrack";
    r.finish = "KitFinish";
    r.shelf = "KitShelf";
    return r;
}

const json* Child(const json& obj, const std::string& name) {
    for (const json& c : obj["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

void ExpectAt(const json& obj, float x, float z, float yaw) {
    const json& t = obj["transform"];
    EXPECT_NEAR(t["position"][0].get<float>(), x, 1e-2f) << obj.dump();
    EXPECT_NEAR(t["position"][2].get<float>(), z, 1e-2f) << obj.dump();
    float y = t["rotation"][1].get<float>();
    EXPECT_NEAR(std::fmod(y - yaw + 720.f, 360.f), 0.f, 1e-2f) << obj.dump();
}

class LevelBuilderTest : public testing_support::EngineTest {
protected:
    tools::LevelBuilder Builder() const { return tools::LevelBuilder(json::parse(DEFAULTS)); }
    std::vector<std::string> Validate(const json& scene) const {
        std::string text = scene.dump();
        return tools::LevelValidator(KitRequirements())
            .Check("Level 7.scene.json", {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
};

TEST_F(LevelBuilderTest, PlacesPiecesByDistanceAndOffsetWithTheirOverrides) {
    tools::BuiltLevel b = Builder().Build(json::parse(RECIPE), "level_07.json");
    EXPECT_EQ(b.level, 7);
    EXPECT_EQ(tools::LevelBuilder::SceneName(b.level), "Level 7");
    EXPECT_NEAR(b.trackLength, 20.f, 1e-3f);
    EXPECT_EQ(b.collectableSlots, 3);
    EXPECT_EQ(b.kinds["box"], 2);
    EXPECT_EQ(b.kinds["shelf"], 1);

    ASSERT_EQ(b.scene["objects"].size(), 1u);
    const json& root = b.scene["objects"][0];
    EXPECT_EQ(root["name"], "Level");
    const json* track = Child(root, "Track");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ((*track)["components"][0]["_points"].size(), 2u);

    const json* shelves = Child(root, "Shelves");
    ASSERT_NE(shelves, nullptr);
    const json& shelf = (*shelves)["children"][0];
    EXPECT_EQ(shelf["template"], "LevelKit/Shelf");
    EXPECT_EQ(shelf["overrides"]["KitShelf"]["Pattern"], "oo-o");
    ExpectAt(shelf, -3.f, 10.f, 90.f);

    const json* obstacles = Child(root, "Obstacles");
    ASSERT_NE(obstacles, nullptr);
    ASSERT_EQ((*obstacles)["children"].size(), 2u);
    ExpectAt((*obstacles)["children"][0], 1.f, 15.f, 0.f);
    ExpectAt((*obstacles)["children"][1], -1.f, 17.f, 0.f); // every other copy on the other side
    EXPECT_NE((*obstacles)["children"][0]["name"], (*obstacles)["children"][1]["name"]);

    const json* finish = Child(root, "Finish");
    const json* checkout = Child(root, "Checkout");
    ASSERT_TRUE(finish && checkout);
    ExpectAt(*finish, 0.f, 20.f, 0.f);
    ExpectAt(*checkout, 0.f, 24.f, 0.f); // past the end, straight on
    const json* decor = Child(root, "Decor");
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ((*decor)["children"].size(), 6u); // at 0, 10, 20 on both sides
}

TEST_F(LevelBuilderTest, OnACurvedTrackPiecesKeepTheirOffsetFromTheCentreLine) {
    json recipe = json::parse(RECIPE);
    recipe["track"]["points"] = json::parse("[[0,0,0],[0,0,15],[10,0,25],[20,0,30]]");
    recipe["pieces"] = json::parse(R"([{"kind": "box", "at": 18, "offset": 1.5}, {"kind": "box", "at": 25, "offset": -2}])");
    tools::BuiltLevel b = Builder().Build(recipe, "curve.json");
    const json& root = b.scene["objects"][0];
    engine::GameObject* go = engine::GameObject::CreateTemplate("Path");
    auto* path = go->AddComponent<engine::SplinePath>();
    std::vector<engine::SplinePoint> points;
    for (const json& p : (*Child(root, "Track"))["components"][0]["_points"])
        points.push_back({{p["position"][0].get<float>(), 0.f, p["position"][2].get<float>()}});
    path->SetPoints(points);
    const json& placed = (*Child(root, "Obstacles"))["children"];
    const float want[] = {1.5f, 2.f};
    for (size_t i = 0; i < 2; ++i) {
        const json& pos = placed[i]["transform"]["position"];
        engine::Vector3 p{pos[0].get<float>(), pos[1].get<float>(), pos[2].get<float>()};
        EXPECT_NEAR(engine::Vec3::Distance(path->Project(p).position, p), want[i], 0.02f) << i;
    }
}

TEST_F(LevelBuilderTest, RacksFillTheirRowsAndLieAlongTheChordVariantsTakeTurns) {
    json recipe = json::parse(RECIPE);
    recipe["pieces"] = json::parse(R"([
        {"kind": "rack", "at": 2, "side": "left", "rows": {"upper": {"pattern": "-AA-", "product": "Box"}}},
        {"kind": "rack", "at": 2, "side": "right", "rows": {"lower": "A---"}},
        {"kind": "crate", "at": 5, "repeat": {"count": 3, "every": 1}}])");
    tools::BuiltLevel b = Builder().Build(recipe, "racks.json");
    EXPECT_EQ(b.collectableSlots, 3);
    const json& root = b.scene["objects"][0];
    const json& racks = (*Child(root, "Shelves"))["children"];
    ASSERT_EQ(racks.size(), 2u);
    const json& left = racks[0]["overrides"];
    EXPECT_EQ(left["Upper:KitShelf"]["Pattern"], "-AA-");
    EXPECT_EQ(left["Upper:KitShelf"]["ActiveProduct"]["asset"], "LevelKit/Box");
    EXPECT_EQ(left["Upper:KitShelf"]["InactiveProduct"]["asset"], "LevelKit/DecorBox");
    EXPECT_EQ(left["Lower:KitShelf"]["Pattern"], "----"); // left out: the fill
    EXPECT_FALSE(left["Lower:KitShelf"].contains("ActiveProduct"));
    ExpectAt(racks[0], -2.f, 2.f, 0.f);
    ExpectAt(racks[1], 2.f, 10.f, 180.f); // anchored at its far end, facing back
    EXPECT_EQ(racks[1]["overrides"]["Lower:KitShelf"]["Pattern"], "A---");

    const json& crates = (*Child(root, "Obstacles"))["children"];
    ASSERT_EQ(crates.size(), 3u);
    EXPECT_EQ(crates[0]["template"], "LevelKit/Box");
    EXPECT_EQ(crates[1]["template"], "LevelKit/Crate");
    EXPECT_EQ(crates[2]["template"], "LevelKit/Box");
    EXPECT_NEAR(crates[1]["transform"]["position"][1].get<float>(), 0.5f, 1e-3f); // the kind's height
    EXPECT_EQ(Validate(b.scene), std::vector<std::string>{});
}

// A walking piece hangs under a holder carrying its path in world space; the
// kind's walk components come with the recipe's speed, pause and start, and
// an alternate copy walks the mirrored way.
TEST_F(LevelBuilderTest, AWalkBecomesAPathHolderAndTheWalkersFields) {
    json recipe = json::parse(RECIPE);
    recipe["pieces"] = json::parse(R"([{"kind": "walker", "at": 6, "offset": -1,
        "walk": {"path": [[2, 2], [4, 2]], "speed": 0.8, "pause": 1.5, "start": 0.5},
        "repeat": {"count": 2, "every": 8, "alternate": true}},
        {"kind": "shelf", "at": 10, "side": "left", "pattern": "oo-o"}])");
    tools::BuiltLevel b = Builder().Build(recipe, "walk.json");
    EXPECT_EQ(b.walkers, 2);
    const json& placed = (*Child(b.scene["objects"][0], "Obstacles"))["children"];
    ASSERT_EQ(placed.size(), 2u);
    const float side[] = {1.f, -1.f};
    for (size_t i = 0; i < 2; ++i) {
        const json& holder = placed[i];
        ASSERT_EQ(holder["children"].size(), 1u);
        const json& walker = holder["children"][0];
        EXPECT_EQ(holder["name"], walker["name"].get<std::string>() + " Walk");
        EXPECT_FALSE(holder.contains("transform")); // the path is in world space
        const json& points = holder["components"][0]["_points"];
        ASSERT_EQ(points.size(), 3u);
        const float at = 6.f + 8.f * static_cast<float>(i);
        const float want[3][2] = {{-side[i], at}, {side[i], at + 2.f}, {side[i], at + 4.f}};
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(points[k]["position"][0].get<float>(), want[k][0], 1e-3f) << i << "/" << k;
            EXPECT_NEAR(points[k]["position"][2].get<float>(), want[k][1], 1e-3f) << i << "/" << k;
        }
        ExpectAt(walker, -side[i], at, 0.f);
        const json& components = walker["components"];
        ASSERT_EQ(components.size(), 2u);
        EXPECT_EQ(components[0]["type"], "SplineFollower");
        EXPECT_EQ(components[0]["_spline"]["ref"], "..");
        EXPECT_EQ(components[0]["_startPercent"], 0.5);
        EXPECT_EQ(components[1]["_speed"], 0.8);
        EXPECT_EQ(components[1]["_pause"], 1.5);
    }
    EXPECT_EQ(Validate(b.scene), std::vector<std::string>{});
}

TEST_F(LevelBuilderTest, BadRecipesAreRefusedNamingWhereAndWhat) {
    struct Case {
        const char* name;
        const char* patch; // merged into the recipe
        const char* pointer;
        const char* what;
    };
    const Case cases[] = {
        {"no track", R"({"track": null})", "/track", "a level needs a track"},
        {"one point", R"({"track": {"points": [[0,0,0]]}})", "/track/points", "at least two points"},
        {"bad type", R"({"type": "EASY"})", "/type", "expected one of"},
        {"unknown key", R"({"lenght": 3})", "/lenght", "unknown key"},
        {"unknown kind", R"({"pieces": [{"kind": "dragon", "at": 3}]})", "/pieces/0/kind", "unknown kind"},
        {"off the track", R"({"pieces": [{"kind": "box", "at": 25}]})", "/pieces/0/at", "lies off the track"},
        {"at and fromEnd", R"({"pieces": [{"kind": "box", "at": 2, "fromEnd": 1}]})", "/pieces/0",
         "exactly one of"},
        {"shelf without pattern", R"({"pieces": [{"kind": "shelf", "at": 2}]})", "/pieces/0", "needs a pattern"},
        {"pattern on a box", R"({"pieces": [{"kind": "box", "at": 2, "pattern": "oo"}]})", "/pieces/0/pattern",
         "takes no pattern"},
        {"bad side", R"({"pieces": [{"kind": "shelf", "at": 2, "side": "up", "pattern": "o"}]})", "/pieces/0/side",
         "\"left\" or \"right\""},
        {"unknown row", R"({"pieces": [{"kind": "rack", "at": 2, "rows": {"top": "A"}}]})", "/pieces/0/rows/top",
         "has no row"},
        {"rows on a box", R"({"pieces": [{"kind": "box", "at": 2, "rows": {}}]})", "/pieces/0/rows", "no shelf rows"},
        {"repeat count", R"({"pieces": [{"kind": "box", "at": 2, "repeat": {"count": 0}}]})", "/pieces/0/repeat/count",
         "whole number"},
        {"a box walking", R"({"pieces": [{"kind": "box", "at": 2, "walk": {"path": [[1, 0]]}}]})", "/pieces/0/walk",
         "does not walk"},
        {"walk without path", R"({"pieces": [{"kind": "walker", "at": 2, "walk": {"speed": 1}}]})", "/pieces/0/walk/path",
         "expected a list of [along, right] points"},
        {"walk point", R"({"pieces": [{"kind": "walker", "at": 2, "walk": {"path": [[1]]}}]})", "/pieces/0/walk/path/0",
         "expected a point [along, right]"},
        {"walk into the racks", R"({"pieces": [{"kind": "walker", "at": 2, "offset": 1, "walk": {"path": [[1, 0], [2, 1.5]]}}]})",
         "/pieces/0/walk/path/1", "walks out of the aisle (2.5 m from the centre line, at most 2)"},
        {"walk standing still", R"({"pieces": [{"kind": "walker", "at": 2, "walk": {"path": [[0.2, 0.2]]}}]})",
         "/pieces/0/walk/path/0", "within half a metre"},
        {"walk too fast", R"({"pieces": [{"kind": "walker", "at": 2, "walk": {"path": [[1, 0]], "speed": 4}}]})",
         "/pieces/0/walk/speed", "speed must be 0.4 to 1.6"},
        {"walk pause", R"({"pieces": [{"kind": "walker", "at": 2, "walk": {"path": [[1, 0]], "pause": -1}}]})",
         "/pieces/0/walk/pause", "pause must be 0 to 6"},
        {"walk key", R"({"pieces": [{"kind": "walker", "at": 2, "walk": {"path": [[1, 0]], "sped": 1}}]})",
         "/pieces/0/walk/sped", "unknown key"},
    };
    for (const Case& c : cases) {
        json recipe = json::parse(RECIPE);
        recipe.merge_patch(json::parse(c.patch));
        try {
            Builder().Build(recipe, "level_07.json");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const engine::DataError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(std::string("level_07.json at ") + c.pointer + ":"), std::string::npos) << c.name << ": " << msg;
            EXPECT_NE(msg.find(c.what), std::string::npos) << c.name << ": " << msg;
        }
    }
}

TEST_F(LevelBuilderTest, ABuiltLevelLoadsAndPassesTheChecks) {
    tools::BuiltLevel b = Builder().Build(json::parse(RECIPE), "level_07.json");
    EXPECT_EQ(Validate(b.scene), std::vector<std::string>{});
}

TEST_F(LevelBuilderTest, TheValidatorNamesWhatALevelLacks) {
    struct Case {
        const char* name;
        std::function<void(json& root)> breakIt;
        const char* problem;
    };
    auto pieces = [](json& root, const char* group) -> json& {
        for (json& c : root["children"])
            if (c["name"] == group) return c["children"];
        throw std::runtime_error(group);
    };
    auto drop = [](json& root, const char* name) {
        json kept = json::array();
        for (json& c : root["children"])
            if (c["name"] != name) kept.push_back(c);
        root["children"] = kept;
    };
    const std::vector<Case> cases = {
        {"no cash box", [](json& r) { r["components"][0].erase("_cashBox"); }, "has no cash box assigned"},
        {"no runner", [&](json& r) { drop(r, "Player"); }, "needs exactly one KitCharacter"},
        {"two runners", [](json& r) { r["children"].push_back(json{{"name", "P2"}, {"template", "LevelKit/Runner"}}); },
         "found 2"},
        {"no track", [&](json& r) { drop(r, "Track"); }, "needs exactly one KitTrack"},
        {"no finish", [&](json& r) { drop(r, "Finish"); }, "has no finish trigger"},
        {"no shelves", [&](json& r) { drop(r, "Shelves"); }, "has no shelves"},
        {"one product", [&](json& r) { pieces(r, "Shelves")[0]["overrides"]["KitShelf"]["Pattern"] = "o---"; },
         "fewer than the 2 a win needs"},
        {"shelf without products set",
         [&](json& r) { pieces(r, "Shelves").push_back(json{{"name", "Bare"}, {"template", "LevelKit/BareShelf"},
                                                           {"overrides", {{"Rack:KitShelf", {{"Pattern", "oo-"}}}}}}); },
         "Level/Shelves/Bare/Rack has products in its pattern but no ActiveProduct"},
        {"shelf without pattern",
         [&](json& r) { pieces(r, "Shelves").push_back(json{{"name", "Bare"}, {"template", "LevelKit/BareShelf"}}); },
         "Level/Shelves/Bare/Rack has no pattern"},
        {"missing template", [](json& r) { r["children"].push_back(json{{"name", "X"}, {"template", "LevelKit/Nope"}}); },
         "does not load"},
    };
    for (const Case& c : cases) {
        json scene = Builder().Build(json::parse(RECIPE), "level_07.json").scene;
        c.breakIt(scene["objects"][0]);
        std::vector<std::string> problems = Validate(scene);
        bool found = false;
        for (const std::string& p : problems) found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": " << (problems.empty() ? std::string("no problem found") : problems[0]);
    }
    // The cash box must name an object that carries one.
    json scene = Builder().Build(json::parse(RECIPE), "level_07.json").scene;
    scene["objects"][0]["components"][0]["_cashBox"] = json{{"ref", "Finish"}};
    std::vector<std::string> problems = Validate(scene);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("does not load"), std::string::npos) << problems[0]; // the loader itself refuses it
}

TEST(LevelPlaythroughJudge, WinsWithTwoAndNeedsSteeringToScoreWell) {
    using game::PlaythroughResult;
    auto run = [](bool won, int score, bool finished = true) {
        PlaythroughResult r;
        r.finished = finished;
        r.won = won;
        r.score = score;
        return r;
    };
    auto failed = [](const char* error) {
        PlaythroughResult r;
        r.error = error;
        return r;
    };
    struct Case {
        PlaythroughResult steered, unsteered;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {run(true, 12), run(false, 1), {}},
        {run(true, 2), run(false, 0), {}},
        {run(true, 12), run(true, 8), {}}, // two thirds of 12
        {run(true, 12), run(true, 9), {"a run without steering scores 9, not clearly less than 12"}},
        {run(true, 3), run(true, 3), {"a run without steering scores 3, not clearly less than 3"}},
        {run(false, 1), run(false, 0), {"the bot did not win (score 1, 2 needed)"}},
        {run(false, 5), run(false, 0), {"the bot did not win (score 5, 2 needed)"}}, // lost with a pile
        {run(false, 0, false), run(false, 0),
         {"the bot never reached the finish", "the bot did not win (score 0, 2 needed)"}},
        {failed("scene missing"), run(false, 0), {"steered run failed: scene missing"}},
        {run(true, 12), failed("timed out"), {"unsteered run failed: timed out"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::LevelPlaythrough::Judge(c.steered, c.unsteered), c.problems)
            << c.steered.score << " vs " << c.unsteered.score;
}

TEST(LevelPlaythroughSeam, RunsThroughTheRegisteredRunnerOrSaysThereIsNone) {
    game::LevelPlaythrough::SetRunner(nullptr);
    EXPECT_FALSE(game::LevelPlaythrough::HasRunner());
    EXPECT_FALSE(game::LevelPlaythrough::Run("Level 1", true).error.empty());
    std::vector<std::pair<std::string, bool>> calls;
    game::LevelPlaythrough::SetRunner([&](const std::string& scene, bool steer) {
        calls.emplace_back(scene, steer);
        game::PlaythroughResult r;
        r.finished = r.won = steer;
        r.score = steer ? 9 : 1;
        return r;
    });
    EXPECT_EQ(game::LevelPlaythrough::Run("Level 4", true).score, 9);
    EXPECT_EQ(game::LevelPlaythrough::Run("Level 4", false).score, 1);
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{{"Level 4", true}, {"Level 4", false}}));
    game::LevelPlaythrough::SetRunner(nullptr);
}

} // namespace level_kit

namespace shipped_levels {

// Every shipped recipe builds, and every template its scene names is in the
// resources store, so a renamed piece shows up here before any run.
TEST(ShippedLevels, EveryRecipeBuildsFromTemplatesThatExist) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TROLLEON_TEST_FIXTURES).parent_path().parent_path() / "content" / "levels";
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        return json::parse(in);
    };
    tools::LevelBuilder builder(read(dir / "defaults.json"), "defaults.json");
    engine::Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    std::function<void(const json&, std::vector<std::string>&)> templates = [&](const json& o, std::vector<std::string>& out) {
        if (o.contains("template")) out.push_back(o["template"].get<std::string>());
        for (const json& c : o.value("children", json::array())) templates(c, out);
    };
    int recipes = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("level_", 0) != 0) continue;
        ++recipes;
        tools::BuiltLevel b = builder.Build(read(e.path()), e.path().string());
        std::vector<std::string> used;
        for (const json& root : b.scene["objects"]) templates(root, used);
        for (const std::string& t : used)
            EXPECT_TRUE(engine::Resources::ReadBytes(t + ".prefab.json").has_value()) << e.path() << " names " << t;
        EXPECT_GE(b.collectableSlots, 2) << e.path();
    }
    EXPECT_EQ(recipes, 41);
}

} // namespace shipped_levels
