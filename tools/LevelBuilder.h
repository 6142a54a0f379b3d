#pragma once
// Turns a level recipe (content/levels/level_NN.json) and the shared
// defaults (content/levels/defaults.json) into a "Level N" scene file of the
// shape the scene loader reads. Pieces are placed by template path, distance
// along the track and sideways offset; their own fields come as the loader's
// overrides, so the builder knows no gameplay component's fields beyond the
// shelf pattern it is told where to write.
//
// Recipe:
//   "level": N, "type": "TUTORIAL" | "COMMON" | "BOSS" | "REWARD" | "PVP",
//   "about": text (for designers),
//   "track": {"points": [[x, y, z] | {"position": [x, y, z], "size": s}, ...],
//             "overrides": {...}}        (at least two points; metres; y up)
//   "pieces": [ piece, ... ]
// Piece:
//   "kind": a name of the defaults' "kinds" table, or "template": resource path
//   "at": metres from the track start (down to -30: before it), or
//   "fromEnd": metres before its end (negative: past the end, straight on)
//   "offset": metres to the right of the centre line (left is negative)
//   "side": "left" | "right" (offset and yaw from the defaults' "sides", the
//           piece's own offset added), "height": metres up, "yaw": degrees
//   "pattern": shelf pattern (kinds with a "patternField")
//   "rows": {row: pattern | {"pattern": text, "product": name}} (kinds with "rows")
//   "name", "active", "scale", "overrides", "components", "children": as in scenes
//   "repeat": {"count": n, "every": metres, "offsetStep": metres, "alternate": bool}
//   "walk": {"path": [[along, right], ...], "speed": m/s, "pause": seconds,
//            "start": fraction}  (kinds with a "walk" table): the piece walks
//           from its place through the points (metres along the track and to
//           its right, from the piece's place; mirrored with "alternate"),
//           stops "pause" seconds at each end and walks back; "start" is the
//           fraction of the path it starts at
//
// Defaults:
//   "kinds": {name: {"template": path, or "variants": [paths] taken in turn,
//                    "group": child of the level root, "obstacle": bool,
//                    "height": default metres up, "sides": own side table,
//                    "span": metres of a straight piece laid along the chord
//                            (a side may say "anchor": "end"),
//                    "walk": {"holder": object with the "path" component,
//                             "path": the path component's type,
//                             "components": added to a walking piece,
//                             "fields": {"speed"|"pause"|"start": [type, field]},
//                             "limits": {"speed"|"pause"|"start": [lo, hi],
//                                        "reach": metres from the centre line}},
//                    "patternField": override key of a single shelf's pattern,
//                    "rows": {row: override key of that row's shelf}, "fill": pattern
//                            of rows left out, "product": {"active": [field, path
//                            with {} for the name], "inactive": [...]}}}
//   "sides", "level" (the root object), "track" (the track object),
//   "pieces" (placed in every level: player, finish trigger, checkout...),
//   "groups": {name: {"components": [...]}} for the group objects,
//   "validate": type and field names for the validator (LevelRequirements),
//   "environment": rows laid along every track: {"template", "every" (metres),
//                  "offsets" (metres), "from" (metres), "toEnd" (metres past
//                  the end), "height", "yaw", "mirror" (pieces left of the
//                  line turned round), "group" ("Environment"), "name", "overrides"}
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace tools {

struct BuiltLevel {
    int level = 0;
    std::string type;
    float trackLength = 0.f;
    nlohmann::ordered_json scene;
    std::map<std::string, int> kinds;       // pieces placed per kind
    int collectableSlots = 0;               // active symbols over all shelf patterns
    int walkers = 0;                        // pieces that walk a path
};

class LevelBuilder {
public:
    explicit LevelBuilder(nlohmann::ordered_json defaults, std::string defaultsFile = "defaults.json");

    // Raises a DataError naming the file and the JSON pointer of what is wrong.
    BuiltLevel Build(const nlohmann::ordered_json& recipe, const std::string& file) const;

    // The obstacle kinds of the defaults.
    std::map<std::string, std::string> ObstacleKinds() const;
    static std::string SceneName(int level) { return "Level " + std::to_string(level); }

private:
    nlohmann::ordered_json _defaults;
    std::string _defaultsFile;
};

} // namespace tools
