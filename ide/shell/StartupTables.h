// What the start-up hands the editor control and the drop-down input line: the BASIC keyword
// lists and the ladder instruction lists.
#pragma once

#include <array>

namespace kq::shell {

// Sixteen keyword lists, in the order they are given to the editor.
extern const std::array<const char*, 16> kKeywordLists;

// The drop-down input line's lists: 1 the ladder instructions, 3 the counters.
extern const char* const kLadderInstructionList;
extern const char* const kCounterList;
inline constexpr int kInputLineWidth = 150;

} // namespace kq::shell
