// The definition scan's test on a line of text: define lines.
#pragma once

#include <string>
#include <string_view>

namespace kq::edt {

// "#define NAME VALUE": 1 when the name is an identifier.
int ParseDefineLine(std::string_view text, std::string& name, std::string& value);

} // namespace kq::edt
