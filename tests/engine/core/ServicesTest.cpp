/*
 * Checks three small services: events, random numbers and stored preferences. The first two need
 * no engine and use plain TEST, while preferences use the engine fixture because a frame's end
 * writes them to disk. Reopening the same file stands for a restart, so values read afterwards
 * must have come from that file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Event.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

class CoreServices : public testing_support::EngineTest {};

namespace {
struct Listener {
    int hits = 0;
    void OnHit(int v) { hits += v; }
};
} // namespace

TEST(EventTest, OrderRemovalByHandleAndByOwnerMember) {
    Event<int> e;
    std::vector<int> order;
    auto h1 = e.Add([&](int) { order.push_back(1); });
    e.Add([&](int) { order.push_back(2); });
    Listener l;
    e.Add(&l, &Listener::OnHit);
    e.Invoke(5);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(l.hits, 5);
    e.Remove(h1);
    // The "remove, then add" pattern keeps one subscription.
    e.Remove(&l, &Listener::OnHit);
    e.Add(&l, &Listener::OnHit);
    e.Remove(&l, &Listener::OnHit);
    e.Add(&l, &Listener::OnHit);
    // Left are the second lambda and one listener subscription, so order gains a single 2 and hits
    // goes from 5 to 6. A leftover duplicate would make it 7.
    e.Invoke(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(l.hits, 6);
    EXPECT_EQ(e.Count(), 2u);
    // A handler removing another during the raise: the removed one is skipped.
    Event<> f;
    int second = 0;
    Event<>::Handle h2 = 0;
    // h2 is captured by reference because it gets its value only on the next line, after this
    // handler has been added.
    f.Add([&] { f.Remove(h2); });
    h2 = f.Add([&] { ++second; });
    f.Invoke();
    EXPECT_EQ(second, 0);
}

TEST(RandomTest, RangesAndStateRestore) {
    Random::InitState(7);
    auto saved = Random::GetState();
    float a = Random::Value();
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), a);
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end, so results are 0, 1 or 2; the float range
        // below may reach its end.
        int r = Random::Range(0, 3);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);
        float f = Random::Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
        // The small excess over 1 allows for rounding in the length.
        EXPECT_LE(Vec3::Magnitude(Random::InsideUnitSphere()), 1.0001f);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST_F(CoreServices, PrefsSurviveRestartAndDamagedFileIsKeptAside) {
    Prefs::SetInt("sound_status", 1);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("last_save_file", "game.dat");
    Frame(); // changes are written at the end of the frame
    std::string file = Prefs::File();
    Prefs::Open(file); // as after a restart
    EXPECT_EQ(Prefs::GetInt("sound_status"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("last_save_file"), "game.dat");
    EXPECT_TRUE(Prefs::HasKey("volume"));
    Prefs::DeleteKey("volume");
    EXPECT_FALSE(Prefs::HasKey("volume"));
    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);
    EXPECT_EQ(Prefs::GetInt("last_save_file", 3), 3); // a text read as a number gives the default

    // Cuts the JSON off in the middle of an entry. The temporary stream closes at the end of this
    // statement, so the text is on disk before Open reads it.
    std::ofstream(file, std::ios::trunc) << "{\"sound_status\": {\"t\": \"i\", \"v\"";
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::HasKey("sound_status"));
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
    EXPECT_TRUE(LoggedContains("is damaged"));
    // After the damaged file the store starts empty but still works: it takes a value, saves it
    // and reads it back.
    Prefs::SetInt("after", 2);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("after"), 2);
}
