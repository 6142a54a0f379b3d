/*
 * Turns a level recipe and a shared table of defaults, both JSON, into the JSON of a complete
 * scene. The LevelBuilder constructor checks the defaults; Build reads the recipe's header and
 * track, makes a Track to measure along, and has a Placer turn pieces and rows into objects that
 * Groups collects. Build then puts the level root together from its default children, the track
 * object and those groups. Placer also keeps running counts in the BuiltLevel, and names and
 * template variants depend on them, so the order of placing matters. Input that breaks a rule
 * raises DataError with the file and a JSON pointer.
 */
#include "tools/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/spline/SplinePath.h"

namespace tools {
namespace {
using json = nlohmann::ordered_json;

// How many metres before the start of the track a piece's "at" may lie.
constexpr float BEFORE_START = 30.f;
const std::set<std::string> LEVEL_TYPES = {"TUTORIAL", "COMMON", "BOSS", "REWARD", "PVP"};
// These sets are allow lists: a misspelt key is an error instead of a setting that silently does
// nothing, so a new key has to be added here as well as read in the code. "about" and "note" are
// accepted for the people who write the files and are not read.
const std::set<std::string> RECIPE_KEYS = {"level", "type", "about", "track", "pieces"};
const std::set<std::string> PIECE_KEYS = {"kind",  "template", "at",        "fromEnd",    "offset",     "side",
                                          "height", "yaw",     "pattern",   "name",       "active",     "scale",
                                          "overrides", "components", "children", "repeat", "note", "rows", "walk"};
const std::set<std::string> ROW_KEYS = {"template", "every", "offsets", "from", "toEnd", "height",
                                        "yaw",      "mirror", "group",  "name", "overrides", "note"};

// A place in a JSON file, for error messages. The / operator returns a longer copy and leaves the
// original alone, so w / "pieces" / 3 points to "/pieces/3". The file name is held by reference
// and has to outlive the object.
struct Where {
    const std::string& file;
    std::string pointer;
    Where operator/(const std::string& key) const { return {file, pointer + "/" + key}; }
    Where operator/(size_t i) const { return {file, pointer + "/" + std::to_string(i)}; }
    // Does not return, so the code after a failed check can rely on what was checked.
    [[noreturn]] void Fail(const std::string& what) const {
        throw engine::DataError(file + " at " + (pointer.empty() ? "/" : pointer) + ": " + what);
    }
};

float Number(const json& j, const Where& w) {
    if (!j.is_number()) w.Fail("expected a number");
    float v = j.get<float>();
    // A number too large for a float, such as 1e39, has become infinity by now and is refused
    // here.
    if (!std::isfinite(v)) w.Fail("expected a finite number");
    return v;
}

// The fallback applies only when the key is missing; a key with a null or a text as its value is
// an error.
float NumberOr(const json& obj, const char* key, float fallback, const Where& w) {
    return obj.contains(key) ? Number(obj[key], w / key) : fallback;
}

const json& ObjectAt(const json& j, const Where& w) {
    if (!j.is_object()) w.Fail("expected an object");
    return j;
}

void OnlyKeys(const json& j, const std::set<std::string>& keys, const Where& w) {
    // The error points to the unknown key itself, not to the object around it.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!keys.count(it.key())) (w / it.key()).Fail("unknown key \"" + it.key() + "\"");
}

// Numbers written with millimetre precision keep the scene files readable.
double Round(float v) {
    // The result is a double because a float widened on output would show stray digits: 1.2345678
    // becomes 1.235.
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // A tiny negative value such as -0.0004 rounds to minus zero, which also equals 0.0, and is
    // written as a plain 0.
    return r == 0.0 ? 0.0 : r;
}
json Vec(const engine::Vector3& v) { return json::array({Round(v.x), Round(v.y), Round(v.z)}); }

// The track's centre line, sampled the way the game's spline path samples it.
class Track {
public:
    // The spline path is a component and needs an object to live on, so the track makes one for
    // itself and keeps it as long as it lives. The length is stored once because the points do not
    // change afterwards.
    Track(std::vector<engine::SplinePoint> points) {
        _go = engine::GameObject::CreateTemplate("Track");
        _path = _go->AddComponent<engine::SplinePath>();
        _path->SetPoints(std::move(points));
        _length = _path->Length();
    }
    ~Track() { engine::World::DestroyImmediate(_go); }
    // A copy would share the object, and both destructors would destroy it.
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    float Length() const { return _length; }
    // Past either end the line goes on straight.
    engine::SplineSample At(float distance) const {
        // On a track of 100 m, At(104) takes the sample at 100 and moves it 4 m forward, and
        // At(-5) moves the start 5 m back. Between the ends the difference is 0 and the sample
        // stays as it is.
        float d = std::clamp(distance, 0.f, _length);
        engine::SplineSample s = _path->Evaluate(_path->DistanceToPercent(d));
        s.position += s.forward * (distance - d);
        return s;
    }

private:
    engine::GameObject* _go = nullptr;
    engine::SplinePath* _path = nullptr;
    float _length = 0.f;
};

// A point is either a bare [x, y, z] or an object with "position" and an optional "size". The
// order of the list is the order along the track.
std::vector<engine::SplinePoint> ReadPoints(const json& list, const Where& w) {
    if (!list.is_array() || list.size() < 2) w.Fail("a track needs at least two points");
    std::vector<engine::SplinePoint> points;
    for (size_t i = 0; i < list.size(); ++i) {
        Where wi = w / i;
        const json& p = list[i];
        engine::SplinePoint sp;
        // Points to the coordinates in either form, so the checks below are written once.
        const json* pos = &p;
        if (p.is_object()) {
            OnlyKeys(p, {"position", "size"}, wi);
            if (!p.contains("position")) wi.Fail("a point needs a position");
            pos = &p["position"];
            // The object form gets size 1 when none is given; a bare position keeps the default of
            // SplinePoint.
            sp.size = NumberOr(p, "size", 1.f, wi);
            if (sp.size <= 0.f) (wi / "size").Fail("a point's size must be above 0");
        }
        if (!pos->is_array() || pos->size() != 3) wi.Fail("expected a position [x, y, z]");
        sp.position = {Number((*pos)[0], wi / 0), Number((*pos)[1], wi / 1), Number((*pos)[2], wi / 2)};
        // The test on i keeps back() away from the empty list at the first point.
        if (i > 0 && engine::Vec3::Distance(sp.position, points.back().position) < 0.5f)
            wi.Fail("a point within half a metre of the one before");
        points.push_back(sp);
    }
    return points;
}

// "props/shelves/Big" gives "Big", and a path without a slash is returned whole.
std::string Leaf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The children of the level root, by group, in the order groups first appear.
class Groups {
public:
    // Finds the list of a group or starts a new one at the end. The returned reference holds only
    // until another new group is added, because the vector may then move its elements; callers
    // must not keep it across such a call.
    json& Of(const std::string& group) {
        for (auto& [name, list] : _groups)
            if (name == group) return list;
        _groups.emplace_back(group, json::array());
        return _groups.back().second;
    }
    // `extras`: components of group objects by group name.
    void AppendTo(json& children, const json& extras) const {
        for (const auto& [name, list] : _groups) {
            // Objects with an empty group name go directly under the level root, at the place
            // where that group first appeared.
            if (name.empty()) {
                for (const json& o : list) children.push_back(o);
                continue;
            }
            json group{{"name", name}};
            // Only groups that received an object are written, so extras for a group that no piece
            // used have no effect.
            if (extras.contains(name) && extras[name].contains("components"))
                group["components"] = extras[name]["components"];
            group["children"] = list;
            children.push_back(std::move(group));
        }
    }

private:
    std::vector<std::pair<std::string, json>> _groups;
};

// The walk table of a kind: the holder object with its path component, the
// components the walker gets, where the recipe's speed, pause and start go,
// and the limits that keep shoppers strolling inside the aisle.
void CheckWalkKind(const json& walk, const Where& w) {
    // Checks the table once, when the defaults are loaded. Placer::Walker reads the same entries
    // without testing them again, so a key it starts to use needs a check here.
    ObjectAt(walk, w);
    OnlyKeys(walk, {"holder", "path", "components", "fields", "limits", "note"}, w);
    if (!walk.contains("path") || !walk["path"].is_string()) (w / "path").Fail("expected the path component's type");
    if (!walk.contains("holder") || !walk["holder"].is_object() || !walk["holder"].contains("components"))
        (w / "holder").Fail("expected an object with the path component");
    bool hasPath = false;
    // "path" names a component type, and the holder must carry a component of that type, since the
    // walk's points are written into it.
    for (const json& c : walk["holder"]["components"]) hasPath = hasPath || c.value("type", std::string()) == walk["path"];
    if (!hasPath) (w / "holder").Fail("the holder needs a " + walk["path"].get<std::string>() + " component");
    if (!walk.contains("components") || !walk["components"].is_array()) (w / "components").Fail("expected a list of components");
    for (const char* key : {"speed", "pause", "start"}) {
        // The pointer stays null if either level is missing, so a missing entry and a malformed
        // one end in the same message.
        const json* f = walk.contains("fields") && walk["fields"].contains(key) ? &walk["fields"][key] : nullptr;
        if (!f || !f->is_array() || f->size() != 2 || !(*f)[0].is_string() || !(*f)[1].is_string())
            (w / "fields" / key).Fail("expected [component type, field]");
        const json* l = walk.contains("limits") && walk["limits"].contains(key) ? &walk["limits"][key] : nullptr;
        if (!l || !l->is_array() || l->size() != 2 || !(*l)[0].is_number() || !(*l)[1].is_number())
            (w / "limits" / key).Fail("expected [lowest, highest]");
    }
    // "limits" is known to exist here, because the loop above has already failed without it;
    // indexing a missing key of a const JSON object is not allowed.
    if (!walk["limits"].contains("reach") || !walk["limits"]["reach"].is_number())
        (w / "limits" / "reach").Fail("expected metres from the centre line");
}

// Turns pieces and rows into scene objects. It holds references to the defaults, the track and the
// result, which must outlive it, and collects the objects in _groups until Build asks for them.
// One Placer serves one level.
class Placer {
public:
    Placer(const json& defaults, const Track& track, BuiltLevel& out) : _defaults(defaults), _track(track), _out(out) {}

    void Piece(const json& piece, const Where& w) {
        ObjectAt(piece, w);
        OnlyKeys(piece, PIECE_KEYS, w);
        int count = 1;
        float every = 0.f, offsetStep = 0.f;
        bool alternate = false;
        if (piece.contains("repeat")) {
            Where wr = w / "repeat";
            const json& r = ObjectAt(piece["repeat"], wr);
            OnlyKeys(r, {"count", "every", "offsetStep", "alternate"}, wr);
            // The type is tested before the value is read, and the upper limit stops a mistyped
            // count from flooding the scene.
            if (!r.contains("count") || !r["count"].is_number_integer() || r["count"].get<int>() < 1 ||
                r["count"].get<int>() > 200)
                (wr / "count").Fail("expected a whole number 1..200");
            count = r["count"].get<int>();
            every = NumberOr(r, "every", 0.f, wr);
            offsetStep = NumberOr(r, "offsetStep", 0.f, wr);
            alternate = r.value("alternate", false);
        }
        // With count 3, every 4, offsetStep 0.5 and alternate, the copies stand 0, 4 and 8 m
        // further along with 0, 0.5 and 1 m added to the offset, and the second one is mirrored to
        // the other side.
        for (int i = 0; i < count; ++i) One(piece, w, i, count, every * static_cast<float>(i),
                                            offsetStep * static_cast<float>(i), alternate && (i % 2 == 1));
    }

    // Fills the track with copies of one template, one object for each offset at each step. Unlike
    // pieces, these objects do not enter the counts of kinds or slots.
    void Row(const json& row, const Where& w) {
        ObjectAt(row, w);
        OnlyKeys(row, ROW_KEYS, w);
        if (!row.contains("template") || !row["template"].is_string()) (w / "template").Fail("expected a resource path");
        const std::string tpl = row["template"].get<std::string>();
        const float every = NumberOr(row, "every", 0.f, w);
        // A missing "every" reads as 0 and is refused here too, which also guarantees that the
        // loop below moves forward and ends.
        if (every < 0.5f) (w / "every").Fail("rows need a spacing of at least half a metre");
        const float from = NumberOr(row, "from", 0.f, w);
        // "toEnd" is added to the track's length: -5 stops the row 5 m before the end, and 10
        // carries it 10 m beyond.
        const float to = _track.Length() + NumberOr(row, "toEnd", 0.f, w);
        std::vector<float> offsets{0.f};
        if (row.contains("offsets")) {
            if (!row["offsets"].is_array() || row["offsets"].empty()) (w / "offsets").Fail("expected a list of metres");
            offsets.clear();
            for (size_t i = 0; i < row["offsets"].size(); ++i) offsets.push_back(Number(row["offsets"][i], w / "offsets" / i));
        }
        const float height = NumberOr(row, "height", 0.f, w);
        const float yaw = NumberOr(row, "yaw", 0.f, w);
        const bool mirror = row.value("mirror", false);
        const std::string group = row.value("group", std::string("Environment"));
        const std::string name = row.value("name", Leaf(tpl));
        // The reference can be kept through the loops because nothing in them starts a new group.
        json& list = _groups.Of(group);
        int n = 0;
        // The small margin keeps the last step when the added floats land just past the end. From
        // 0 to 20 m with a spacing of 5 this gives five steps, and with two offsets ten objects
        // numbered 1 to 10.
        for (float d = from; d <= to + 1e-3f; d += every)
            for (float o : offsets) {
                json obj{{"name", name + " " + std::to_string(++n)}, {"template", tpl}};
                // Offsets run along the track's right, so a negative one is on the left; "mirror"
                // turns those objects by half a turn.
                obj["transform"] = Transform(d, o, height, yaw + (mirror && o < 0.f ? 180.f : 0.f), nullptr);
                if (row.contains("overrides")) obj["overrides"] = ObjectAt(row["overrides"], w / "overrides");
                list.push_back(std::move(obj));
            }
    }

    const Groups& Placed() const { return _groups; }

private:
    // `span`: the piece is straight and `span` metres long; it is laid along
    // the chord from `d` to `d + span` and anchored at its start or its end.
    json Transform(float d, float offset, float height, float yaw, const json* scale, float span = 0.f,
                   bool anchorEnd = false) const {
        engine::SplineSample s = _track.At(d);
        // Offset and height follow the track's own right and up at this distance, so a piece leans
        // and turns with the track.
        engine::Vector3 pos = s.position + s.right * offset + s.up * height;
        engine::Quaternion frame = s.Rotation();
        // The far end gets the same offset and height as the near one, so both ends of a long
        // piece keep their distance from the line in a bend. With d = 10 and a span of 4, the
        // piece faces from the point at 10 m to the point at 14 m.
        if (span > 0.f) {
            engine::SplineSample e = _track.At(d + span);
            engine::Vector3 end = e.position + e.right * offset + e.up * height;
            // The direction needs pos to be the start still, so moving the anchor to the end comes
            // after it and does not change which way the piece faces.
            frame = engine::Quat::LookRotation(engine::Vec3::Normalized(end - pos), s.up);
            if (anchorEnd) pos = end;
        }
        // Multiplied on the right, the yaw turns the piece about its own up axis after it has been
        // aligned with the track.
        engine::Quaternion rot = frame * engine::Quat::AngleAxis(yaw, engine::Vec3::up);
        json t{{"position", Vec(pos)}, {"rotation", Vec(engine::Quat::EulerAngles(rot))}};
        if (scale) t["scale"] = *scale;
        return t;
    }

    // Shelf rows of a kind: each named row is an override key of a shelf
    // component; rows a piece leaves out get the kind's fill pattern.
    void Rows(const json& piece, const json& kind, const std::string& kindName, json& overrides, const Where& w) {
        const json& rows = kind["rows"];
        const std::string fill = kind.value("fill", std::string());
        if (piece.contains("rows")) {
            // All row names in the piece are checked first, because the loop below goes through
            // the kind's rows and would pass over an unknown one.
            ObjectAt(piece["rows"], w / "rows");
            for (auto it = piece["rows"].begin(); it != piece["rows"].end(); ++it)
                if (!rows.contains(it.key())) (w / "rows" / it.key()).Fail("kind \"" + kindName + "\" has no row \"" + it.key() + "\"");
        }
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            Where wr = w / "rows" / it.key();
            const json* given = piece.contains("rows") && piece["rows"].contains(it.key()) ? &piece["rows"][it.key()] : nullptr;
            // A row can be a plain text, which is its pattern, or an object with "pattern" and
            // "product". A row that is left out, or an object without a pattern, keeps the fill
            // pattern.
            std::string pattern = fill, product;
            if (given && given->is_string()) {
                pattern = given->get<std::string>();
            } else if (given) {
                ObjectAt(*given, wr);
                OnlyKeys(*given, {"pattern", "product"}, wr);
                // A pattern that is not a text becomes empty and is caught by the test for empty
                // patterns below.
                if (given->contains("pattern")) pattern = (*given)["pattern"].is_string() ? (*given)["pattern"].get<std::string>() : "";
                if (given->contains("product")) {
                    if (!(*given)["product"].is_string()) (wr / "product").Fail("expected a product name");
                    product = (*given)["product"].get<std::string>();
                }
            }
            if (pattern.empty()) wr.Fail("a shelf row needs a non-empty pattern");
            // The kind maps the row name to an override key. Indexing creates that entry if needed
            // and otherwise adds to what the piece already wrote there, with the row's pattern
            // replacing a "Pattern" of the same key.
            json& fields = overrides[it.value().get<std::string>()];
            fields["Pattern"] = pattern;
            if (!product.empty()) {
                if (!kind.contains("product")) (wr / "product").Fail("kind \"" + kindName + "\" takes no product");
                const json& pf = kind["product"];
                for (const char* which : {"active", "inactive"}) {
                    if (!pf.contains(which)) continue;
                    // Each product entry is a pair of field name and asset path. In the path the
                    // first "{}" is replaced, so "products/{}_on" with the product "milk" becomes
                    // "products/milk_on".
                    std::string path = pf[which][1].get<std::string>();
                    if (auto at = path.find("{}"); at != std::string::npos) path.replace(at, 2, product);
                    fields[pf[which][0].get<std::string>()] = json{{"asset", path}};
                }
            }
            // Rows that use the fill pattern are counted as well, since they hold slots just like
            // the written ones.
            CountSlots(pattern);
        }
    }

    // Spaces and dashes are gaps and other characters are slots, so "A-B C" adds 3.
    void CountSlots(const std::string& pattern) {
        _out.collectableSlots +=
            static_cast<int>(std::count_if(pattern.begin(), pattern.end(), [](char c) { return c != ' ' && c != '-'; }));
    }

    // Builds one copy of a piece: it settles the template, then place, name and overrides, wraps
    // the object if it walks, and files it under its group. The values from "repeat" arrive ready
    // made; index and count serve only the name.
    void One(const json& piece, const Where& w, int index, int count, float extraAt, float extraOffset, bool flip) {
        // Stands in for the kind when a piece names none, so that the lookups below find nothing
        // and need no null test.
        static const json NO_KIND = json::object();
        std::string kindName, tpl, group, patternField;
        const json* kind = &NO_KIND;
        if (piece.contains("kind")) {
            if (!piece["kind"].is_string()) (w / "kind").Fail("expected a kind name");
            kindName = piece["kind"].get<std::string>();
            const json& kinds = _defaults["kinds"];
            if (!kinds.contains(kindName)) (w / "kind").Fail("unknown kind \"" + kindName + "\"");
            kind = &kinds[kindName];
            tpl = kind->value("template", std::string());
            group = kind->value("group", std::string());
            patternField = kind->value("patternField", std::string());
        }
        // A piece without a kind is counted under its template path, so repeated use of one
        // template is numbered too.
        const std::string key = kindName.empty() ? (piece.contains("template") && piece["template"].is_string()
                                                        ? piece["template"].get<std::string>() : std::string())
                                                 : kindName;
        // Counts across the whole level, the default pieces included, and starts at 1. Adding a
        // piece early in a list therefore shifts the numbers and variants of later ones of the
        // same kind.
        const int serial = ++_out.kinds[key];
        if (kind->contains("variants")) {
            const json& v = (*kind)["variants"];
            // The variants take turns: with three of them, serials 1, 2, 3 and 4 pick the indexes
            // 0, 1, 2 and 0.
            tpl = v[static_cast<size_t>(serial - 1) % v.size()].get<std::string>();
        }
        if (piece.contains("template")) {
            if (!piece["template"].is_string()) (w / "template").Fail("expected a resource path");
            // The piece's own template comes last and wins over the kind's template and variants,
            // while the kind's other settings still apply.
            tpl = piece["template"].get<std::string>();
        }
        if (tpl.empty()) w.Fail("a piece needs a kind or a template");

        float at = 0.f;
        // Equal answers mean that both keys are there or neither is, and both cases are refused.
        if (piece.contains("at") == piece.contains("fromEnd")) w.Fail("a piece needs exactly one of \"at\" and \"fromEnd\"");
        if (piece.contains("at")) {
            at = Number(piece["at"], w / "at");
            // A little before the start is room for the entrance; past the end, use "fromEnd".
            if (at < -BEFORE_START || at > _track.Length() + 1e-3f)
                (w / "at").Fail("lies off the track (-" + std::to_string(static_cast<int>(BEFORE_START)) + ".." +
                                std::to_string(static_cast<int>(_track.Length())) + " m)");
        } else {
            // On a track of 120 m, a "fromEnd" of 5 gives 115 m.
            at = _track.Length() - Number(piece["fromEnd"], w / "fromEnd");
        }
        // Added after the range check on "at", which covers the written position only; later
        // copies may pass the end, where the track goes on straight.
        at += extraAt;

        float offset = NumberOr(piece, "offset", 0.f, w) + extraOffset;
        float yaw = NumberOr(piece, "yaw", 0.f, w);
        bool anchorEnd = false;
        if (piece.contains("side")) {
            const std::string side = piece["side"].is_string() ? piece["side"].get<std::string>() : "";
            // A kind with its own "sides" replaces the common table completely; the two are not
            // merged.
            const json& sides = kind->contains("sides") ? (*kind)["sides"] : _defaults["sides"];
            if (!sides.contains(side)) (w / "side").Fail("expected \"left\" or \"right\"");
            const json& s = sides[side];
            // The side's offset and yaw are added to the piece's own, so a piece can be nudged
            // from its usual place beside the track.
            offset += s.value("offset", 0.f);
            yaw += s.value("yaw", 0.f);
            anchorEnd = s.value("anchor", std::string("start")) == "end";
        }
        if (flip) {
            // Mirroring comes after side and repeat step have been added, so the sum is turned
            // over: an offset of -2 with a yaw of 90 becomes 2 and -90.
            offset = -offset;
            yaw = -yaw;
        }

        std::string name = piece.contains("name") ? piece["name"].get<std::string>() : Leaf(tpl);
        // An unnamed piece gets its template's last part and the serial, such as "Shelf 3". A
        // given name is kept as it is for a single piece and numbered when repeated, as "Gate 1"
        // and "Gate 2".
        if (!piece.contains("name")) name += " " + std::to_string(serial);
        else if (count > 1) name += " " + std::to_string(index + 1);

        json obj{{"name", name}, {"template", tpl}};
        if (piece.contains("active")) obj["active"] = piece["active"];
        // The piece's height replaces the kind's; unlike offset and yaw the two are not added.
        const float height = NumberOr(piece, "height", kind->value("height", 0.f), w);
        obj["transform"] = Transform(at, offset, height, yaw, piece.contains("scale") ? &piece["scale"] : nullptr,
                                     kind->value("span", 0.f), anchorEnd);
        json overrides = piece.contains("overrides") ? ObjectAt(piece["overrides"], w / "overrides") : json::object();
        if (piece.contains("pattern")) {
            // The kind decides: with a patternField a pattern is required, and without one it is
            // refused.
            if (patternField.empty()) (w / "pattern").Fail("kind \"" + kindName + "\" takes no pattern");
            if (!piece["pattern"].is_string() || piece["pattern"].get<std::string>().empty())
                (w / "pattern").Fail("expected a non-empty pattern text");
            const std::string pattern = piece["pattern"].get<std::string>();
            // Written over the piece's own overrides, so the "pattern" key wins if both set the
            // field, and the slots counted match the pattern in the scene.
            overrides[patternField]["Pattern"] = pattern;
            CountSlots(pattern);
        } else if (!patternField.empty()) {
            w.Fail("a \"" + kindName + "\" needs a pattern");
        }
        if (kind->contains("rows")) Rows(piece, *kind, kindName, overrides, w);
        else if (piece.contains("rows")) (w / "rows").Fail("kind \"" + kindName + "\" has no shelf rows");
        if (!overrides.empty()) obj["overrides"] = std::move(overrides);
        if (piece.contains("components")) obj["components"] = piece["components"];
        if (piece.contains("children")) obj["children"] = piece["children"];
        // This has to come last, because the finished object moves into a holder, and the holder
        // then takes its place in the group.
        if (piece.contains("walk")) {
            if (!kind->contains("walk")) (w / "walk").Fail("kind \"" + kindName + "\" does not walk");
            obj = Walker(std::move(obj), piece["walk"], (*kind)["walk"], at, offset, height, flip, w / "walk");
        }
        _groups.Of(group).push_back(std::move(obj));
    }

    // A piece that walks: it becomes the child of a holder carrying its path
    // (in world space, through the points the recipe gives as metres along
    // the track and to its right of the piece's own place), and gets the
    // kind's walk components with the recipe's speed, pause and start.
    json Walker(json obj, const json& walk, const json& spec, float at, float offset, float height, bool flip,
                const Where& w) {
        ObjectAt(walk, w);
        OnlyKeys(walk, {"path", "speed", "pause", "start", "note"}, w);
        const json& limits = spec["limits"];
        const float reach = limits["reach"].get<float>();
        // Measures from the piece's own place in the track's frame at that distance, so a path
        // given in straight steps follows the bends of the track.
        auto place = [&](float along, float right) {
            engine::SplineSample s = _track.At(at + along);
            return s.position + s.right * (offset + right) + s.up * height;
        };
        // The offset already includes side, repeat step and mirroring, so the check is on where
        // the piece really stands.
        if (std::fabs(offset) > reach + 1e-3f)
            w.Fail("starts outside the aisle (" + Metres(offset) + " m from the centre line, at most " + Metres(reach) + ")");
        if (!walk.contains("path") || !walk["path"].is_array() || walk["path"].empty())
            (w / "path").Fail("expected a list of [along, right] points (metres from the piece's place)");
        // The path begins at the piece's own place, so the recipe lists only the points after it
        // and a single one is enough.
        json points = json::array({json{{"position", Vec(place(0.f, 0.f))}, {"size", 1}}});
        float lastAlong = 0.f, lastRight = 0.f;
        for (size_t i = 0; i < walk["path"].size(); ++i) {
            Where wp = w / "path" / i;
            const json& p = walk["path"][i];
            if (!p.is_array() || p.size() != 2) wp.Fail("expected a point [along, right]");
            const float along = Number(p[0], wp / 0);
            // The offset of a mirrored copy has changed sign already, so the sideways part of its
            // path has to change too.
            const float right = Number(p[1], wp / 1) * (flip ? -1.f : 1.f);
            // The limit is on the sum and not on the step: with a reach of 2 and an offset of 1.5,
            // a step of -3 ends at -1.5 and passes, while a step of 1 ends at 2.5 and fails.
            if (std::fabs(offset + right) > reach + 1e-3f)
                wp.Fail("walks out of the aisle (" + Metres(offset + right) + " m from the centre line, at most " +
                        Metres(reach) + ")");
            // Measured in the recipe's own metres along and across the track. The first point is
            // compared with the piece's own place at 0, 0.
            if (std::hypot(along - lastAlong, right - lastRight) < 0.5f)
                wp.Fail("a point within half a metre of the one before");
            lastAlong = along;
            lastRight = right;
            points.push_back(json{{"position", Vec(place(along, right))}, {"size", 1}});
        }
        auto ranged = [&](const char* key, float fallback) {
            const float v = NumberOr(walk, key, fallback, w);
            const float lo = limits[key][0].get<float>(), hi = limits[key][1].get<float>();
            // The fallback is checked as well, so a kind whose lowest pause is above 0 makes the
            // recipe give one.
            if (v < lo || v > hi) (w / key).Fail(std::string(key) + " must be " + Metres(lo) + " to " + Metres(hi));
            return v;
        };
        json components = obj.value("components", json::array());
        // The kind's components follow those the piece already has. The fields are set after
        // joining them, so a component of the target type from either source gets the value.
        for (const json& c : spec["components"]) components.push_back(c);
        auto setField = [&](const char* key, float value) {
            const json& target = spec["fields"][key];
            for (json& c : components)
                if (c.value("type", std::string()) == target[0].get<std::string>()) c[target[1].get<std::string>()] = Round(value);
        };
        // Without a speed in the recipe the walker gets the lowest one allowed; pause and start
        // fall back to 0.
        setField("speed", ranged("speed", limits["speed"][0].get<float>()));
        setField("pause", ranged("pause", 0.f));
        setField("start", ranged("start", 0.f));
        obj["components"] = std::move(components);
        ++_out.walkers;

        // A copy, so the points and the child added below do not end up in the shared defaults.
        json holder = spec["holder"];
        // Has to read the name before obj is moved into the holder's children.
        holder["name"] = obj["name"].get<std::string>() + " Walk";
        for (json& c : holder["components"])
            if (c.value("type", std::string()) == spec["path"].get<std::string>()) c["_points"] = points;
        holder["children"] = json::array({std::move(obj)});
        return holder;
    }

    static std::string Metres(float v) {
        char buf[32];
        // Rounded to centimetres and printed without trailing zeros: 1.2345 gives "1.23" and 2
        // gives "2".
        std::snprintf(buf, sizeof buf, "%g", std::round(v * 100.f) / 100.f);
        return buf;
    }

    const json& _defaults;
    const Track& _track;
    BuiltLevel& _out;
    Groups _groups;
};

} // namespace

// Checks the parts of the defaults that Build and Placer later index directly, so a mistake in
// that file shows up at once and not in the middle of some level.
LevelBuilder::LevelBuilder(nlohmann::ordered_json defaults, std::string defaultsFile)
    : _defaults(std::move(defaults)), _defaultsFile(std::move(defaultsFile)) {
    Where w{_defaultsFile, ""};
    ObjectAt(_defaults, w);
    for (const char* key : {"kinds", "sides", "level", "track"})
        if (!_defaults.contains(key) || !_defaults[key].is_object()) (w / key).Fail("expected an object");
    for (auto it = _defaults["kinds"].begin(); it != _defaults["kinds"].end(); ++it) {
        Where wk = w / "kinds" / it.key();
        ObjectAt(it.value(), wk);
        OnlyKeys(it.value(), {"template", "variants", "group", "obstacle", "patternField", "rows", "fill", "product",
                              "height", "span", "sides", "walk", "note"}, wk);
        // An empty list does not count as variants, because a template is picked from it by index;
        // such a kind must have a template.
        const bool hasVariants = it.value().contains("variants") && it.value()["variants"].is_array() &&
                                 !it.value()["variants"].empty();
        if (!hasVariants && (!it.value().contains("template") || !it.value()["template"].is_string()))
            (wk / "template").Fail("expected a resource path (or a list of variants)");
        if (it.value().contains("walk")) CheckWalkKind(it.value()["walk"], wk / "walk");
    }
    bool hasPath = false;
    for (const json& c : _defaults["track"].value("components", json::array()))
        hasPath = hasPath || c.value("type", std::string()) == "SplinePath";
    // Build writes the recipe's points into this component, so without it the scene would have a
    // track object but no curve.
    if (!hasPath) (w / "track" / "components").Fail("the track object needs a SplinePath component");
}

// Gives each kind marked as an obstacle with one template path; for a kind with variants the first
// one stands for all of them.
std::map<std::string, std::string> LevelBuilder::ObstacleKinds() const {
    std::map<std::string, std::string> out;
    for (auto it = _defaults["kinds"].begin(); it != _defaults["kinds"].end(); ++it)
        if (it.value().value("obstacle", false))
            out[it.key()] = it.value().contains("variants") ? it.value()["variants"][0].get<std::string>()
                                                             : it.value()["template"].get<std::string>();
    return out;
}

// Everything about the level is local and the defaults are only read or copied, so one builder can
// build many recipes and their counts do not mix.
BuiltLevel LevelBuilder::Build(const nlohmann::ordered_json& recipe, const std::string& file) const {
    Where w{file, ""};
    ObjectAt(recipe, w);
    OnlyKeys(recipe, RECIPE_KEYS, w);
    BuiltLevel out;
    if (!recipe.contains("level") || !recipe["level"].is_number_integer() || recipe["level"].get<int>() < 1)
        (w / "level").Fail("expected a level number of 1 or more");
    out.level = recipe["level"].get<int>();
    if (!recipe.contains("type") || !recipe["type"].is_string() || !LEVEL_TYPES.count(recipe["type"].get<std::string>()))
        (w / "type").Fail("expected one of TUTORIAL, COMMON, BOSS, REWARD, PVP");
    out.type = recipe["type"].get<std::string>();
    if (!recipe.contains("track")) (w / "track").Fail("a level needs a track");
    const json& trackJson = ObjectAt(recipe["track"], w / "track");
    OnlyKeys(trackJson, {"points", "overrides"}, w / "track");
    // Missing points arrive as a JSON null, which ReadPoints refuses with the same message as a
    // list that is too short.
    std::vector<engine::SplinePoint> points = ReadPoints(trackJson.value("points", json()), w / "track" / "points");
    // The points are passed as a copy because they are written into the track object further down.
    Track track(points);
    out.trackLength = track.Length();

    // The order is default pieces, recipe pieces, then environment rows. It decides the serial
    // numbers and variants of the pieces and the order of the groups in the scene.
    Placer placer(_defaults, track, out);
    // Pieces from the defaults are reported against the defaults file, not against the recipe.
    Where wd{_defaultsFile, ""};
    if (_defaults.contains("pieces"))
        for (size_t i = 0; i < _defaults["pieces"].size(); ++i) placer.Piece(_defaults["pieces"][i], wd / "pieces" / i);
    if (recipe.contains("pieces")) {
        if (!recipe["pieces"].is_array()) (w / "pieces").Fail("expected a list of pieces");
        for (size_t i = 0; i < recipe["pieces"].size(); ++i) placer.Piece(recipe["pieces"][i], w / "pieces" / i);
    }
    if (_defaults.contains("environment"))
        for (size_t i = 0; i < _defaults["environment"].size(); ++i)
            placer.Row(_defaults["environment"][i], wd / "environment" / i);

    // Works on a copy of the default track object and fills in this level's points.
    json trackObj = _defaults["track"];
    for (json& c : trackObj["components"])
        if (c.value("type", std::string()) == "SplinePath") {
            json list = json::array();
            for (const engine::SplinePoint& p : points) list.push_back(json{{"position", Vec(p.position)}, {"size", Round(p.size)}});
            c["_points"] = std::move(list);
        }
    if (trackJson.contains("overrides")) trackObj["overrides"] = ObjectAt(trackJson["overrides"], w / "track" / "overrides");

    json root = _defaults["level"];
    // The children from the defaults come first, then the track, then the placed groups.
    json children = root.value("children", json::array());
    children.push_back(std::move(trackObj));
    placer.Placed().AppendTo(children, _defaults.value("groups", json::object()));
    root["children"] = std::move(children);
    // The scene holds a single root object, with everything else below it.
    out.scene = json{{"objects", json::array({std::move(root)})}};
    return out;
}

} // namespace tools
