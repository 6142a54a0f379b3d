#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace game {

// The nine hidden prizes of a chest game, three each of 50, 150 and 300
// coins, shuffled with the shared generator (its state restored afterwards).
class ChestsGenerator {
public:
    ChestsGenerator();
    std::vector<int32_t> Rewards;

private:
    static constexpr std::array<int32_t, 3> _avaibles{50, 150, 300};
};

// The rules of one chest game: a key per chest, each chest once, the sum
// claimed as coins when the keys are gone (or when the window goes away).
class ChestGame {
public:
    explicit ChestGame(ChestsGenerator generator);
    // False (nothing changes) for an open chest, a bad index or no keys.
    bool Open(int index);
    bool IsOpen(int index) const;
    int32_t Sum() const { return _sum; }
    bool CanClaim() const;
    // Pays the sum as coins and sets it to 0; returns what was paid.
    int32_t Claim();
    const ChestsGenerator& Generator() const { return _generator; }

private:
    ChestsGenerator _generator;
    std::array<bool, 9> _open{};
    int32_t _sum = 0;
};

} // namespace game
