/*
 * Small templates for picking, shuffling, indexing and searching lists. Element getters return
 * references into the caller's list and throw on an empty one, while the searches simply give
 * false. RandomValue and Shuffle draw from the shared engine generator, but only Shuffle puts its
 * state back.
 */
#pragma once
// List operations shared across the game.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"

namespace game {

class ArrayExtensions {
public:
    template <class L> static auto& RandomValue(L& list) {
        if (std::size(list) == 0) throw engine::ArgumentOutOfRangeException("index", "The list is empty.");
        int i = engine::Random::Range(0, static_cast<int>(std::size(list)));
        return list[static_cast<size_t>(i)];
    }

    // Always a single cycle through all positions: no element stays in place.
    // The shared generator's state is restored afterwards; a negative seed
    // does not reseed it.
    template <class T> static void Shuffle(std::vector<T>& list, int seed) {
        auto saved = engine::Random::GetState();
        if (seed >= 0) engine::Random::InitState(seed);
        size_t n = list.size();
        while (n > 1) {
            --n;
            // Drawn after the decrement, k is below n, so the last open position always swaps with
            // an earlier one. For A B C, k = 0 gives C B A, then k = 0 again gives B C A, with
            // each element moved.
            size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
            std::swap(list[k], list[n]);
        }
        engine::Random::SetState(saved);
    }

    template <class L> static int GetLoopedIndex(const L& list, int index) {
        int count = static_cast<int>(std::size(list));
        if (count == 0) throw engine::ArgumentOutOfRangeException("index", "The list is empty.");
        // The remainder takes the sign of index, so negatives are lifted by one count: with five
        // elements, -1 becomes 4, -5 becomes 0 and 7 becomes 2.
        int r = index % count;
        return r < 0 ? r + count : r;
    }
    template <class L> static int GetNextLoopedIndex(const L& list, int current) { return GetLoopedIndex(list, current + 1); }
    template <class L> static bool IsEmpty(const L& list) { return std::size(list) == 0; }
    template <class L> static auto& Last(L& list) {
        if (std::size(list) == 0) throw engine::ArgumentOutOfRangeException("index", "The list is empty.");
        return list[std::size(list) - 1];
    }
    template <class L> static auto& First(L& list) {
        if (std::size(list) == 0) throw engine::ArgumentOutOfRangeException("index", "The list is empty.");
        return list[0];
    }
    // Tests from the last element backwards.
    template <class T, class P> static bool Contains(const std::vector<T>* list, P&& predicate) {
        if (!list) throw engine::ArgumentNullException("list");
        // The decrement sits in the test because the index is unsigned: it stops after element 0
        // instead of wrapping, and an empty list never enters the loop.
        for (size_t i = list->size(); i-- > 0;)
            if (predicate((*list)[i])) return true;
        return false;
    }
    template <class T, class P> static bool Contains(const std::vector<T>& list, P&& predicate) {
        return Contains(&list, std::forward<P>(predicate));
    }
    template <class A, class B> static bool ContainsAnyOf(const A& list, const B& other) {
        for (const auto& o : other)
            for (const auto& e : list)
                if (e == o) return true;
        return false;
    }
    template <class S, class F> static void ForEach(S& sequence, F&& action) {
        for (auto& e : sequence) action(e);
    }
    template <class T, class M> static void ForEachMake(std::vector<T>& list, M&& make) {
        // Calls make once per element, so each gets its own value; the list's length stays the
        // same.
        for (auto& e : list) e = make();
    }
};

} // namespace game
