#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lotbreak {

// What a sector of the spin wheel pays.
enum class RewardType : int32_t { None = 0, Hint = 1, Coins = 2, Helicopters = 3 };

// Value names in value order, as content writes them.
const std::vector<std::string>& RewardTypeNames();

}  // namespace lotbreak
