/*
 * Collects configuration entries from JSON, checks each one's header as it arrives, and later
 * turns them all into typed objects that go into one binary bundle. AddFile and AddJson lead to
 * AddEntry, which appends to _sources; Pack then fills the objects, runs Validate over the full
 * set and passes the entries to _writer. The work has two stages because a field may name an entry
 * that is added later, so references and rules between entries wait until Pack. Bad data raises
 * FormatException with the file name and, where it is known, a JSON pointer to the spot.
 */
#include "tools/BundlePacker.h"

#include <fstream>
#include <map>
#include <set>

#include "engine/core/Exceptions.h"
#include "game/autogen/AllStructures.h"
#include "game/autogen/AutogenBundle.h"
#include "game/autogen/AutogenJson.h"
#include "game/config/ConfEntry.h"
#include "game/config/Configs.h"

namespace tools {

using json = nlohmann::ordered_json;

namespace {
// An empty pointer means the whole document and is shown as "/", so a message reads like "a.json:
// /entries/2: expected an entry object".
[[noreturn]] void Fail(const std::string& file, const std::string& pointer, const std::string& what) {
    throw engine::FormatException(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
}

// The two consumables are looked up by these fixed item ids.
constexpr uint32_t COIN_ID = 166039439;
constexpr uint32_t KEY_ID = 49554996;
} // namespace

void BundlePacker::AddFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw engine::IOException("Cannot open " + path);
    json j;
    try {
        j = json::parse(in);
    } catch (const json::exception& e) {
        // The JSON library does not know the file name, so its error is rethrown with the path in
        // front and as the same type the other data errors use.
        throw engine::FormatException(path + ": " + e.what());
    }
    AddJson(j, path);
}

void BundlePacker::AddJson(const json& j, const std::string& file) {
    if (!j.is_object()) Fail(file, "", "expected an entry object or {\"entries\": [...]}");
    // The presence of "entries" alone decides the shape; without it the whole object is taken as
    // one entry with an empty pointer.
    if (j.contains("entries")) {
        const json& list = j["entries"];
        // The size test refuses keys beside the list, which nothing would read.
        if (!list.is_array() || j.size() != 1) Fail(file, "/entries", "expected an array as the file's only key");
        for (size_t i = 0; i < list.size(); ++i) AddEntry(list[i], file, "/entries/" + std::to_string(i));
    } else {
        AddEntry(j, file, "");
    }
}

void BundlePacker::AddEntry(const json& e, const std::string& file, const std::string& pointer) {
    static const std::set<std::string> KEYS = {"strid", "id", "class", "format", "file", "fields"};
    if (!e.is_object()) Fail(file, pointer, "expected an entry object");
    for (auto& [k, v] : e.items())
        if (!KEYS.contains(k)) Fail(file, pointer + "/" + k, "unknown entry key");
    Source s{file, pointer, e};
    std::string strid = e.value("strid", "");
    // At least one character must follow the '@', so "@" alone is refused.
    if (e.contains("strid") && (!e["strid"].is_string() || strid.size() < 2 || strid[0] != '@'))
        Fail(file, pointer + "/strid", "a string id begins with '@'");
    if (e.contains("id")) {
        // The unsigned test keeps out negative numbers and fractions, and comparing in 64 bits
        // refuses 4294967296 instead of letting it wrap to 0.
        if (!e["id"].is_number_unsigned() || e["id"].get<uint64_t>() == 0 || e["id"].get<uint64_t>() > 0xFFFFFFFFull)
            Fail(file, pointer + "/id", "expected a non-zero unsigned 32-bit id");
        s.id = e["id"].get<uint32_t>();
    } else {
        if (strid.empty()) Fail(file, pointer, "an entry needs a strid or an id");
        // Used only when no "id" is given; an explicit id wins over the one computed from the
        // string id.
        s.id = game::Configs::ID(strid);
    }
    std::string format = e.value("format", "bin");
    if (format == "bin")
        s.format = game::ConfEntry::FMT_BIN;
    else if (format == "lz4")
        s.format = game::ConfEntry::FMT_LZ4;
    else if (format == "file")
        s.format = game::ConfEntry::FMT_FILE_REF;
    else
        Fail(file, pointer + "/format", "expected bin, lz4 or file");
    // Both sides are yes-or-no values that must agree, so a missing "file" and a stray one fail
    // alike.
    if ((s.format == game::ConfEntry::FMT_FILE_REF) != e.contains("file"))
        Fail(file, pointer + "/file", "\"file\" goes with the format file, and only with it");
    if (!e.contains("class") || !e["class"].is_string()) Fail(file, pointer + "/class", "expected a class name");
    const game::AutogenType* t = game::AutogenBundle::FindType(e["class"].get<std::string>());
    // The null test has to come first, since an unknown class name leaves no type to ask for its
    // classId.
    if (!t || !game::AutogenBundle::IsSubclassOf(t->classId, game::ConfBase::META_CLASS_ID))
        Fail(file, pointer + "/class", "not a configuration class: " + e["class"].get<std::string>());
    // Each new entry is compared with those already accepted. The id test also catches two
    // different string ids that lead to the same number, and the string test catches one string id
    // used with two explicit ids.
    for (const Source& o : _sources) {
        if (o.id == s.id) Fail(file, pointer, "config id " + std::to_string(s.id) + " is also used in " + o.file + o.pointer);
        if (!strid.empty() && o.entry.value("strid", "") == strid) Fail(file, pointer + "/strid", "string id is also used in " + o.file + o.pointer);
    }
    // Reached only when all checks have passed, so a refused entry leaves _sources as it was.
    _sources.push_back(std::move(s));
}

std::vector<uint8_t> BundlePacker::Pack(uint32_t version) {
    std::map<std::string, uint32_t> ids;
    // All names are gathered before the first object is built, so entries can refer to each other
    // in either direction whatever their order.
    for (const Source& s : _sources)
        if (s.entry.contains("strid")) ids[s.entry["strid"].get<std::string>()] = s.id;
    game::AutogenJson::RefResolver refs = [&](const std::string& ref) -> std::optional<uint32_t> {
        auto it = ids.find(ref);
        if (it == ids.end()) return std::nullopt;
        return it->second;
    };
    for (Source& s : _sources) {
        // An entry without "fields" is built from an empty object.
        json fields = s.entry.value("fields", json::object());
        if (!fields.is_object()) Fail(s.file, s.pointer + "/fields", "expected an object");
        if (fields.contains("id") || fields.contains("strid")) Fail(s.file, s.pointer + "/fields", "id and strid belong to the entry");
        // The result is used without a null test because AddEntry has already looked up this class
        // name and checked that it derives from ConfBase.
        const game::AutogenType* t = game::AutogenBundle::FindType(s.entry["class"].get<std::string>());
        s.conf = std::dynamic_pointer_cast<game::ConfBase>(t->create());
        try {
            game::AutogenJson::FromJson(fields, *s.conf, refs, s.pointer + "/fields");
        } catch (const engine::FormatException& e) {
            // FromJson is given the pointer but not the file, so the file name is added here.
            throw engine::FormatException(s.file + ": " + e.what());
        }
        // Id and string id are set after the fields are read, and the entry is their only source
        // because both names were refused inside "fields" above.
        s.conf->id = s.id;
        s.conf->strid = s.entry.value("strid", "");
    }
    // Has to follow the whole loop: Validate reads the conf of other entries, not just the current
    // one. It also comes before the first _writer.Add, so a broken rule stops the run before the
    // writer holds anything from this call.
    Validate();
    for (Source& s : _sources)
        _writer.Add({s.format, s.id, s.entry.value("strid", ""), s.conf, s.entry.value("file", "")});
    return _writer.Build(version);
}

void BundlePacker::Validate() const {
    std::map<uint32_t, const Source*> byId;
    for (const Source& s : _sources) byId[s.id] = &s;
    // An id that no entry has gives false just like one of the wrong class, so each caller needs a
    // single test and message for both.
    auto isA = [&](uint32_t id, uint32_t classId) {
        auto it = byId.find(id);
        return it != byId.end() && game::AutogenBundle::IsSubclassOf(it->second->conf->CLASS_ID(), classId);
    };
    for (const Source& s : _sources) {
        auto fail = [&](const std::string& what) { Fail(s.file, s.pointer, what); };
        // These are separate tests, not an else chain, so an object that matches several of the
        // classes is held to the rules of each.
        if (auto c = std::dynamic_pointer_cast<game::ConfConsumable>(s.conf)) {
            // A type other than COIN and KEY yields 0, an id AddEntry refuses, so such a
            // consumable cannot pass until it gets an id here.
            uint32_t want = c->type == game::EnumConsumable::COIN ? COIN_ID : c->type == game::EnumConsumable::KEY ? KEY_ID : 0;
            if (s.id != want) fail("the consumable " + std::string(game::EnumName(c->type)) + " must have the id " + std::to_string(want));
        }
        if (auto g = std::dynamic_pointer_cast<game::ConfGameLevels>(s.conf)) {
            std::map<uint32_t, game::EnumLevelType> levels;
            std::set<game::EnumLevelType> types;
            for (const auto& l : g->levels) {
                // emplace reports false when the level id is already there. The map built here
                // serves the check of the default order below, and the set of types serves the
                // check of the patterns.
                if (!levels.emplace(l.levelID, l.levelType).second) fail("level " + std::to_string(l.levelID) + " is listed twice");
                types.insert(l.levelType);
            }
            for (uint32_t id : g->original) {
                auto it = levels.find(id);
                if (it == levels.end()) fail("the default order names the unknown level " + std::to_string(id));
                if (it->second == game::EnumLevelType::TUTORIAL) fail("the default order names the tutorial level " + std::to_string(id));
            }
            if (g->customPatterns.empty()) fail("at least one custom pattern is needed");
            for (const auto& p : g->customPatterns)
                for (auto t : p.sequence)
                    if (!types.contains(t)) fail("a pattern names " + std::string(game::EnumName(t)) + ", which has no level");
        }
        if (auto b = std::dynamic_pointer_cast<game::ConfGameBuffs>(s.conf)) {
            std::set<game::EnumBuffType> seen;
            for (const auto& buff : b->buffs) {
                if (!seen.insert(buff.buffType).second) fail("buff " + std::string(game::EnumName(buff.buffType)) + " is listed twice");
                if (buff.progression.levels.empty()) fail("every buff needs at least one level");
            }
        }
        if (auto m = std::dynamic_pointer_cast<game::ConfBaseMarket>(s.conf)) {
            for (const auto& sec : m->sections)
                if (!isA(sec.shopProto, game::ConfBaseShop::META_CLASS_ID))
                    fail("market section names " + std::to_string(sec.shopProto) + ", which is no shop");
        }
        if (auto shop = std::dynamic_pointer_cast<game::ConfBaseShop>(s.conf)) {
            for (const auto& item : shop->confItems)
                if (!isA(item->itemAmount.protoId, game::ConfInventoryItem::META_CLASS_ID))
                    fail("a shop offer names " + std::to_string(item->itemAmount.protoId) + ", which is no inventory item");
        }
        if (auto loot = std::dynamic_pointer_cast<game::ConfLootSpawn>(s.conf)) {
            for (uint32_t id : loot->items)
                if (!isA(id, game::ConfLootItem::META_CLASS_ID)) fail("loot spawn names " + std::to_string(id) + ", which is no loot item");
        }
    }
}

} // namespace tools
