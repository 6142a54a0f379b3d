// Our MessagePack codec against msgpack-c on the same bytes (a realistic save
// of a few hundred inventory items), and the configuration registry's start-up
// work: loading the table of a 5,000-entry bundle, then lookups.
#include <benchmark/benchmark.h>
#include <msgpack.h>

#include <string>
#include <vector>

#include "engine/core/MemoryStream.h"
#include "engine/core/PlatformLog.h"
#include "game/autogen/AllStructures.h"
#include "game/autogen/AutogenBundle.h"
#include "game/config/BundleWriter.h"
#include "game/config/ConfEntry.h"
#include "game/config/Configs.h"
#include "game/core/Log.h"
#include "game/metagen/Meta.h"
#include "game/metagen/MsgPackDataReader.h"
#include "game/metagen/MsgPackDataWriter.h"

namespace {

// Both halves get the same content, so a save of 300 items holds two games with 300 purchased
// entries, 50 equipped ones (every sixth) and 36 sequence levels (4 to 39). The loop writes
// through save.local and save.remote at once, so it relies on a new DataSave already owning both.
game::DataSave MakeSave(int items) {
    game::DataSave save;
    for (auto* g : {save.local.get(), save.remote.get()}) {
        g->extId = "account-0001";
        g->player.id = 4242;
        g->player.name = "Shopper";
        for (int i = 0; i < items; ++i) {
            game::DataItem it;
            // The amounts wrap below 5000 (item 135 gets 4995, item 136 gets 32), which mixes
            // short and longer MessagePack integers. The ids stay above 100 million and so take
            // the full 32-bit form.
            it.amount = static_cast<uint32_t>(i * 37 % 5000);
            it.protoId = 100000000u + static_cast<uint32_t>(i) * 7919u;
            g->inventory.purchased.push_back(it);
            if (i % 6 == 0) g->inventory.equipped.push_back(it);
        }
        for (uint32_t l = 4; l < 40; ++l) g->progress.sequence.push_back(l);
        g->progress.completed = 57;
        g->progress.levelReward.itemId = 106064065;
        g->progress.levelReward.progress = 42.5f;
        g->timeRewards.offline.lastEntryTime = "12/23/2026 03:16:58";
        g->timeRewards.daily.nextRewardTime = "12/24/2026 03:16:58";
        g->timeRewards.daily.lastEntryTime = "12/23/2026 03:16:58";
        g->timeRewards.daily.dayIndex = 3;
        for (int b = 0; b < 3; ++b) {
            game::DataBuff buff;
            buff.type = static_cast<game::EnumBuffType>(b);
            buff.level = static_cast<uint32_t>(b + 2);
            g->buffs.buffs.push_back(buff);
        }
    }
    return save;
}

// Makes the input of the decode benchmarks. The writing context sets the direction of the sync,
// which is why save is taken by non-const reference although it is only read here.
std::vector<uint8_t> Encode(game::DataSave& save) {
    engine::MemoryStream ms;
    metagen::MsgPackDataWriter w(ms);
    auto ctx = metagen::MetaSyncContext::NewForWrite(&w);
    metagen::Meta::Sync(ctx, save);
    return ms.ToArray();
}

const int ITEMS = 300;

void BM_EncodeSave_Ours(benchmark::State& state) {
    game::DataSave save = MakeSave(ITEMS);
    engine::MemoryStream ms;
    for (auto _ : state) {
        // Each pass starts from an empty stream. Otherwise the saves would pile up, and the length
        // used for the byte rate below would not be that of one save.
        ms.SetLength(0);
        metagen::MsgPackDataWriter w(ms);
        auto ctx = metagen::MetaSyncContext::NewForWrite(&w);
        metagen::Meta::Sync(ctx, save);
        benchmark::DoNotOptimize(ms.Length());
    }
    state.SetBytesProcessed(state.iterations() * ms.Length());
}
BENCHMARK(BM_EncodeSave_Ours);

void BM_DecodeSave_Ours(benchmark::State& state) {
    game::DataSave src = MakeSave(ITEMS);
    std::vector<uint8_t> bytes = Encode(src);
    auto ms = engine::MemoryStream::ReadOnlyView(bytes);
    metagen::MsgPackDataReader reader(ms);
    auto ctx = metagen::MetaSyncContext::NewForRead(game::AutogenBundle::createById, &reader);
    // One DataSave serves all passes, so after the first the decoder fills a structure that
    // already has content. BM_DecodeSaveToStruct_MsgpackC does the same, which keeps the two
    // comparable.
    game::DataSave save;
    for (auto _ : state) {
        // Reader and context are built once, outside the timing. Without the rewind the second
        // pass would start where the first one stopped, at the end of the bytes.
        reader.setPos(0);
        if (metagen::Meta::SyncSafe(ctx, save) != metagen::MetaIoError::NONE) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(save.local->inventory.purchased.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeSave_Ours);

// msgpack-c: the same bytes into its object tree, with a reused zone.
void BM_DecodeSave_MsgpackC(benchmark::State& state) {
    game::DataSave src = MakeSave(ITEMS);
    std::vector<uint8_t> bytes = Encode(src);
    msgpack_zone zone;
    msgpack_zone_init(&zone, 64 * 1024);
    for (auto _ : state) {
        // Drops the tree of the previous pass, which would otherwise stay in the zone and make it
        // grow with every iteration. Nothing may use an obj from an earlier pass after this.
        msgpack_zone_clear(&zone);
        msgpack_object obj;
        // msgpack_unpack starts at this offset and moves it past what it read, so it has to be
        // zero again for each pass.
        size_t off = 0;
        auto r = msgpack_unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &off, &zone, &obj);
        // Anything but plain success is an error, including extra bytes after the root object: the
        // encoded save must be exactly one MessagePack value.
        if (r != MSGPACK_UNPACK_SUCCESS) state.SkipWithError("msgpack-c failed");
        benchmark::DoNotOptimize(obj.via.array.ptr);
    }
    msgpack_zone_destroy(&zone);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeSave_MsgpackC);

// msgpack-c's tree, then copied into the same DataSave: the work our decode does in one pass.
uint32_t U(const msgpack_object& o) { return static_cast<uint32_t>(o.via.u64); }
// The string in the tree is a pointer and a length into the input bytes, without a terminating
// zero, so the size must be passed and the characters copied.
std::string S(const msgpack_object& o) { return std::string(o.via.str.ptr, o.via.str.size); }
// Each item is a two-element array, amount first and protoId second. Clearing first matters
// because the caller reuses its DataSave: without it, a second pass would leave 600 purchased
// items instead of 300.
void Items(const msgpack_object& o, std::vector<game::DataItem>& out) {
    out.clear();
    for (uint32_t i = 0; i < o.via.array.size; ++i) {
        const msgpack_object* f = o.via.array.ptr[i].via.array.ptr;
        game::DataItem it;
        it.amount = U(f[0]);
        it.protoId = U(f[1]);
        out.push_back(it);
    }
}
// Reads by position: extId, player, inventory, progress, timeRewards, buffs. No element's type or
// array size is checked, so the indices must agree with the order in which the save is written. A
// field added or moved there has to be followed here and in BM_EncodeSave_MsgpackC.
void Game(const msgpack_object& o, game::DataGame& g) {
    const msgpack_object* f = o.via.array.ptr;
    g.extId = S(f[0]);
    g.player.id = U(f[1].via.array.ptr[0]);
    g.player.name = S(f[1].via.array.ptr[1]);
    Items(f[2].via.array.ptr[0], g.inventory.purchased);
    Items(f[2].via.array.ptr[1], g.inventory.equipped);
    const msgpack_object* p = f[3].via.array.ptr;
    g.progress.completed = U(p[0]);
    g.progress.position = U(p[1]);
    g.progress.sequence.clear();
    for (uint32_t i = 0; i < p[2].via.array.size; ++i) g.progress.sequence.push_back(U(p[2].via.array.ptr[i]));
    g.progress.levelReward.itemId = U(p[3].via.array.ptr[0]);
    // msgpack-c keeps floating-point values of either width as a double, hence the cast back. The
    // 42.5 of MakeSave is exact in both.
    g.progress.levelReward.progress = static_cast<float>(p[3].via.array.ptr[1].via.f64);
    const msgpack_object* t = f[4].via.array.ptr;
    g.timeRewards.offline.lastEntryTime = S(t[0].via.array.ptr[0]);
    g.timeRewards.daily.nextRewardTime = S(t[1].via.array.ptr[0]);
    g.timeRewards.daily.lastEntryTime = S(t[1].via.array.ptr[1]);
    g.timeRewards.daily.dayIndex = U(t[1].via.array.ptr[2]);
    g.buffs.buffs.clear();
    // The buffs structure is itself an array with one field, the list, so there is one more level
    // to step through than the field names suggest.
    const msgpack_object& bl = f[5].via.array.ptr[0];
    for (uint32_t i = 0; i < bl.via.array.size; ++i) {
        game::DataBuff b;
        // Non-negative integers are stored in the union as unsigned, but for the small values used
        // here (0, 1 and 2) the signed member reads the same number.
        b.type = static_cast<game::EnumBuffType>(bl.via.array.ptr[i].via.array.ptr[0].via.i64);
        b.level = U(bl.via.array.ptr[i].via.array.ptr[1]);
        g.buffs.buffs.push_back(b);
    }
}
void BM_DecodeSaveToStruct_MsgpackC(benchmark::State& state) {
    game::DataSave src = MakeSave(ITEMS);
    std::vector<uint8_t> bytes = Encode(src);
    msgpack_zone zone;
    msgpack_zone_init(&zone, 64 * 1024);
    game::DataSave save;
    for (auto _ : state) {
        msgpack_zone_clear(&zone);
        msgpack_object obj;
        size_t off = 0;
        if (msgpack_unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &off, &zone, &obj) != MSGPACK_UNPACK_SUCCESS)
            state.SkipWithError("msgpack-c failed");
        // The root is an array of two games, local and then remote. Both must be copied out before
        // the next pass clears the zone that holds the tree.
        Game(obj.via.array.ptr[0], *save.local);
        Game(obj.via.array.ptr[1], *save.remote);
        benchmark::DoNotOptimize(save.local->inventory.purchased.data());
    }
    // Checks the last copy once, outside the timing. It catches items that were lost as well as
    // items that added up over the passes.
    if (save.local->inventory.purchased.size() != static_cast<size_t>(ITEMS)) state.SkipWithError("wrong copy");
    msgpack_zone_destroy(&zone);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeSaveToStruct_MsgpackC);

// Packs by hand the layout that Game() reads. An array header only announces a count, so each
// msgpack_pack_array must be followed by exactly that many values; a field added without raising
// its header would shift everything after it.
void BM_EncodeSave_MsgpackC(benchmark::State& state) {
    game::DataSave save = MakeSave(ITEMS);
    msgpack_sbuffer buf;
    msgpack_sbuffer_init(&buf);
    msgpack_packer pk;
    msgpack_packer_init(&pk, &buf, msgpack_sbuffer_write);
    for (auto _ : state) {
        // Sets the size to zero but keeps the allocated memory, so once the buffer has grown to
        // fit a save, later passes measure packing and not allocation.
        msgpack_sbuffer_clear(&buf);
        msgpack_pack_array(&pk, 2);
        for (auto* g : {save.local.get(), save.remote.get()}) {
            msgpack_pack_array(&pk, 6);
            msgpack_pack_str_with_body(&pk, g->extId.data(), g->extId.size());
            msgpack_pack_array(&pk, 2);
            msgpack_pack_uint32(&pk, g->player.id);
            msgpack_pack_str_with_body(&pk, g->player.name.data(), g->player.name.size());
            msgpack_pack_array(&pk, 2);
            for (auto* list : {&g->inventory.purchased, &g->inventory.equipped}) {
                msgpack_pack_array(&pk, list->size());
                for (auto& it : *list) {
                    msgpack_pack_array(&pk, 2);
                    msgpack_pack_uint32(&pk, it.amount);
                    msgpack_pack_uint32(&pk, it.protoId);
                }
            }
            msgpack_pack_array(&pk, 4);
            msgpack_pack_uint32(&pk, g->progress.completed);
            msgpack_pack_uint32(&pk, g->progress.position);
            msgpack_pack_array(&pk, g->progress.sequence.size());
            for (uint32_t l : g->progress.sequence) msgpack_pack_uint32(&pk, l);
            msgpack_pack_array(&pk, 2);
            msgpack_pack_uint32(&pk, g->progress.levelReward.itemId);
            msgpack_pack_float(&pk, g->progress.levelReward.progress);
            // timeRewards holds two structures: offline with one string, then daily with two
            // strings and the day index.
            msgpack_pack_array(&pk, 2);
            msgpack_pack_array(&pk, 1);
            msgpack_pack_str_with_body(&pk, g->timeRewards.offline.lastEntryTime.data(), g->timeRewards.offline.lastEntryTime.size());
            msgpack_pack_array(&pk, 3);
            msgpack_pack_str_with_body(&pk, g->timeRewards.daily.nextRewardTime.data(), g->timeRewards.daily.nextRewardTime.size());
            msgpack_pack_str_with_body(&pk, g->timeRewards.daily.lastEntryTime.data(), g->timeRewards.daily.lastEntryTime.size());
            msgpack_pack_uint32(&pk, g->timeRewards.daily.dayIndex);
            msgpack_pack_array(&pk, 1);
            msgpack_pack_array(&pk, g->buffs.buffs.size());
            for (auto& b : g->buffs.buffs) {
                msgpack_pack_array(&pk, 2);
                msgpack_pack_int32(&pk, static_cast<int32_t>(b.type));
                msgpack_pack_uint32(&pk, b.level);
            }
        }
        benchmark::DoNotOptimize(buf.data);
    }
    // The size is that of the last pass, one save, and must be read before the buffer is
    // destroyed.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buf.size));
    msgpack_sbuffer_destroy(&buf);
}
BENCHMARK(BM_EncodeSave_MsgpackC);

// Builds a bundle of small skin entries, each with an id computed from its string id. Every fourth
// entry is stored as LZ4 and the rest as plain binary, so 5000 entries give 1250 compressed ones.
// The log level set here stays in force for the benchmarks that follow.
std::vector<uint8_t> MakeBundle(int entries) {
    // The registry's info lines would bury the results.
    engine::PlatformLog::SetMinimumLevel(engine::LogLevel::Warning);
    game::BundleWriter w;
    for (int i = 0; i < entries; ++i) {
        auto skin = std::make_shared<game::ConfSkin>();
        skin->path = "Skins/Carts/Cart" + std::to_string(i);
        std::string strid = "@skins/cart_" + std::to_string(i);
        w.Add({i % 4 == 0 ? game::ConfEntry::FMT_LZ4 : game::ConfEntry::FMT_BIN, game::Configs::ID(strid), strid, skin});
    }
    return w.Build();
}

void BM_LoadTable5000(benchmark::State& state) {
    std::vector<uint8_t> bundle = MakeBundle(5000);
    auto src = std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle));
    for (auto _ : state) {
        // A new registry for each pass makes every load start from nothing; its construction and
        // destruction are part of the measured time.
        game::Configs c;
        c.Load(src);
        benchmark::DoNotOptimize(c.Count());
        // Keeps the log messages of thousands of loads from piling up in memory. This too runs
        // inside the timing.
        game::Log::ClearHistory();
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_LoadTable5000)->Unit(benchmark::kMicrosecond);

void BM_ResolveAll5000(benchmark::State& state) {
    std::vector<uint8_t> bundle = MakeBundle(5000);
    auto src = std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle));
    game::Configs c;
    c.Load(src);
    for (auto _ : state) {
        for (int32_t i = 0; i < c.Count(); ++i) benchmark::DoNotOptimize(c.At(i));
        state.PauseTiming();
        // The releases run with the clock stopped, so only the At() calls count. Without them,
        // later passes could find entries already resolved and measure something cheaper.
        for (int32_t i = 0; i < c.Count(); ++i) c.Release(c[i]._conf);
        state.ResumeTiming();
    }
    // The 5000 here is the argument given to MakeBundle, so the two must change together.
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ResolveAll5000)->Unit(benchmark::kMicrosecond);

void BM_GetByStrid(benchmark::State& state) {
    std::vector<uint8_t> bundle = MakeBundle(5000);
    game::Configs c;
    c.Load(bundle);
    std::vector<std::string> ids;
    // Every 97th entry gives 52 ids, from cart_0 to cart_4947, 13 of them in LZ4 entries. They are
    // built beforehand so that making the strings is not timed.
    for (int i = 0; i < 5000; i += 97) ids.push_back("@skins/cart_" + std::to_string(i));
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.Get<game::ConfSkin>(ids[k]));
        // Wraps from 51 back to 0. Nothing is released between rounds, so after the first 52
        // lookups the same entries are asked for again.
        k = (k + 1) % ids.size();
    }
}
BENCHMARK(BM_GetByStrid);

} // namespace
