// The help text for the phrase typed just before the caret.
#pragma once

#include <map>
#include <string>

namespace kq::edt {

class CEdtEViewCore;

// Phrases (lower-cased) and their help texts, walked in this order.
using HelpTooltipTable = std::map<std::string, std::string>;

// The help text of the first phrase of the table that stands before the caret with no end
// character between it and the caret and not inside a longer word; "" when none does or the
// caret stands in a remark or a string. `distance` receives the bytes between the phrase's end
// and the caret (0: the phrase ends at the caret), -1 when nothing matched.
std::string FindHelpText(const CEdtEViewCore& view, const HelpTooltipTable& table,
                         const std::string& endChars, int* distance);

// The same test over the bytes of a line up to the caret.
std::string FindHelpInPrefix(const std::string& prefix, const HelpTooltipTable& table,
                             const std::string& endChars, int* distance);

} // namespace kq::edt
