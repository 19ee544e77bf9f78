// The definition scan's tests on a line of text: labels, define lines and identifiers.
#pragma once

#include <string>
#include <string_view>

namespace kq::edt {

class CEdtEViewCore;

// A name followed by ":" (a remark may follow); `name` receives the label's name.
int IsLabelLine(std::string_view text, CEdtEViewCore& view, std::string& name);
// "#define NAME VALUE": 1 when the name is an identifier.
int ParseDefineLine(std::string_view text, std::string& name, std::string& value);

} // namespace kq::edt
