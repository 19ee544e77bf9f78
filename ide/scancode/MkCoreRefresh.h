// The I/O refresh routines of the runtime core: one branch of port code per group of device codes,
// written for the classic and the extended register map.
#pragma once

#include "ide/scancode/MkCoreText.h"

namespace kq::MkCore::detail {

// OUTPUT_REFLASH and INPUT_REFLASH; `label` numbers the local labels across the whole core.
void OutputRefreshRoutine(Text& t, int& label);
void InputRefreshRoutine(Text& t, int& label);

} // namespace kq::MkCore::detail
