#pragma once
// The configuration registry. Load reads only the bundle's entry table; each
// entry is decoded into its structure the first time it is asked for, and the
// same object is handed to every later caller, who treat it as read-only.
//
// Bundle layout: byte 1 (format), uint32 LE version, uint32 LE header size,
// the entry table (one MessagePack array of entries [format, id, strid hash,
// class id, offset, size, ...]), then the payloads, each at 9 + header size + offset.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/MemoryStream.h"
#include "engine/core/Stream.h"
#include "game/config/ConfEntry.h"
#include "game/config/Hash.h"
#include "game/metagen/MsgPackDataReader.h"

namespace game {

class Configs {
public:
    static constexpr uint8_t BIN_REGULAR = 1;
    static constexpr uint32_t MIN_GEN_ID = 536870912;
    // Largest decoded entry: an LZ4 length prefix above it is not believed.
    static constexpr int64_t MAX_ENTRY_SIZE = 64ll * 1024 * 1024;

    using ConfigCb = std::function<void(ConfEntry&)>;

    Configs();
    Configs(const Configs&) = delete;
    Configs& operator=(const Configs&) = delete;

    // Reads the header and the entry table. In strict mode (the default) a
    // malformed bundle raises an error carrying the message; otherwise the
    // warning "Loading failed! ..." is logged and the result is false.
    bool Load(std::shared_ptr<engine::Stream> source);
    // Load over a copy of `bytes`.
    bool Load(std::span<const uint8_t> bytes);
    void Clear();

    template <class T>
    std::shared_ptr<T> Get(const std::string& strid) {
        auto c = Find<T>(strid);
        if (!c) RaiseInvalid(strid);
        return c;
    }
    template <class T>
    std::shared_ptr<T> Get(uint32_t id) {
        auto c = Find<T>(id);
        if (!c) RaiseInvalid(std::to_string(id));
        return c;
    }
    template <class T>
    std::shared_ptr<T> Find(const std::string& strid) {
        return FindByStrID<T>(strid);
    }
    template <class T>
    std::shared_ptr<T> Find(uint32_t id) {
        return FindByID<T>(id);
    }
    // An entry that cannot be decoded raises its error with the string id
    // appended, so the message says which table of the bundle is damaged.
    template <class T>
    std::shared_ptr<T> FindByStrID(const std::string& strid) {
        ConfEntry* e = FindEntry(strid);
        return e ? std::dynamic_pointer_cast<T>(ResolveNamed(*e, strid)) : nullptr;
    }
    template <class T>
    std::shared_ptr<T> FindByID(uint32_t id) {
        ConfEntry* e = FindEntry(id);
        return e ? std::dynamic_pointer_cast<T>(ResolveEntry(*e)) : nullptr;
    }

    ConfEntry* FindEntry(uint32_t id);
    ConfEntry* FindEntry(const std::string& strid);
    bool EntryExists(uint32_t id) { return FindEntry(id) != nullptr; }
    template <class T>
    bool EntryExists(uint32_t id, bool exact_type_matching) {
        ConfEntry* e = FindEntry(id);
        if (!e) return false;
        return exact_type_matching ? e->class_id == T::META_CLASS_ID : AutogenBundle::IsSubclassOf(e->class_id, T::META_CLASS_ID);
    }
    const AutogenType* TypeOf(uint32_t id);

    // Entry i in table order, resolved.
    std::shared_ptr<ConfBase> At(int32_t i);
    // Entry i in table order, as it is.
    ConfEntry& operator[](int32_t i);
    int32_t Count() const { return static_cast<int32_t>(data.size()); }
    int32_t Resolved() const { return resolved; }
    // File position where the payloads begin (9 + header size).
    int64_t DataStart() const { return data_start; }

    std::string StrID(uint32_t id);
    // Config id of a string id: CRC-32 of the id without its first character
    // followed by ".conf.js", masked to 28 bits.
    static uint32_t ID(std::string_view strid);
    uint32_t ValidID(const std::string& strid);
    // Ids made at run time, above every 28-bit hash.
    static uint32_t GenId() { return last_gen_id++; }
    std::vector<std::string> GetList();

    void Foreach(const ConfigCb& cb);
    // For every entry of class T or derived from it, in table order: cb(Find<T>(id))
    // when that is present. A callback returning bool stops the walk with false.
    template <class T, class F>
    void Foreach(F&& cb) {
        for (size_t i = 0; i < data.size(); ++i) {
            if (!AutogenBundle::IsSubclassOf(data[i].class_id, T::META_CLASS_ID)) continue;
            auto c = Find<T>(data[i].id);
            if (!c) continue;
            if constexpr (std::is_same_v<std::invoke_result_t<F&, std::shared_ptr<T>>, bool>) {
                if (!cb(c)) return;
            } else {
                cb(c);
            }
        }
    }

    bool Replace(uint32_t id, ConfEntry ce);
    void Release(const std::shared_ptr<ConfBase>& c);
    void MarkReleased(const std::shared_ptr<ConfBase>& c);
    void PurgeMarkedToRelease();

    // Decodes an entry once; later calls give the same object.
    std::shared_ptr<ConfBase> ResolveEntry(ConfEntry& ce);

    bool strict_loading_verification = true;
    int32_t stats_lz4 = 0;
    int32_t stats_bin = 0;

private:
    // Strict: raises `message`; lenient: logs it and gives false.
    bool Check(bool condition, std::string_view message);
    // 0 when added, 1 for a known id, 2 for a known non-zero strid.
    int AddEntry(const ConfEntry& ce);
    bool ReadPayload(ConfEntry& ce);
    std::shared_ptr<ConfBase> ResolveNamed(ConfEntry& ce, const std::string& strid);
    bool DecodeLz4(std::span<const uint8_t> compressed, uint32_t sizeHint);
    [[noreturn]] static void RaiseInvalid(const std::string& what);

    std::shared_ptr<engine::Stream> source;
    engine::MemoryStream entry_stream;
    metagen::MsgPackDataReader entry_msgp_reader{entry_stream};
    std::unordered_map<uint32_t, int32_t> ids;
    std::unordered_map<uint32_t, int32_t> strids;
    std::vector<ConfEntry> data;
    int32_t resolved = 0;
    int64_t data_start = 9;

    static inline uint32_t last_gen_id = MIN_GEN_ID;
};

} // namespace game
