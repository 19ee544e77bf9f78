// Pass 4: the hex object text to the object image, with the labels resolved.
#pragma once

#include <cstdint>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

inline constexpr std::int32_t kFirstLabelAddress = 0x0100C010;

std::int16_t LinkProgram(CompilerState& st);
std::int16_t FindLinkLabel(const CompilerState& st, const std::string& name);

} // namespace kq::Compile
