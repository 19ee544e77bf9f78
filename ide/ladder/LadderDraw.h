// The ladder editor's fixed F-relay aliases, placed behind the user aliases of the alias table.
#pragma once

#include "ide/ladder/AliasAccess.h"

#include <array>
#include <string_view>

namespace kq::ladder {

struct SystemAlias {
    std::string_view name; // as written; stored upper-cased
    std::string_view target;
};

inline constexpr std::array<SystemAlias, 23> kSystemAliases{{
    {"F_off", "F0"},   {"F_on", "F1"},     {"F_init", "F2"},   {"F_POR", "F3"},    {"F_0.1sec", "F9"},
    {"F_1sec", "F10"}, {"F_scan", "F16"},  {"F_10ms", "F24"},  {"F_20ms", "F25"},  {"F_40ms", "F26"},
    {"F_80ms", "F27"}, {"F_160ms", "F28"}, {"F_320ms", "F29"}, {"F_640ms", "F30"}, {"F_1.2s", "F31"},
    {"F_2.5s", "F32"}, {"F_5.1s", "F33"},  {"F_led", "F64"},   {"F_err", "F65"},   {"F_<", "F66"},
    {"F_>", "F67"},    {"F_carry", "F72"}, {"F_zero", "F73"},
}};

namespace LadderDraw {

// Writes the system aliases from the saved user-alias count on and sets the count past them.
// Running it again writes the same entries at the same places. When the user aliases leave less
// room than 23 entries, only those that fit are written: the table never grows past its end.
void AddSystemAliases(AliasTableAccess& table);

} // namespace LadderDraw

} // namespace kq::ladder
