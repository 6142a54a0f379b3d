#pragma once
// What a tap on an offer tile came to, and the callback a tile waits on for it
// (called later when the purchase waits for the confirmation window).
#include <functional>

namespace game {

enum class EnumClickResult { None = 0, Purchased = 1, Equipped = 2, NoMoney = 3 };
using ItemClickResult = std::function<void(EnumClickResult)>;

} // namespace game
