// The plain text of an RTF document, for loading ".rtf" files into the editor: groups that hold
// no text (font and colour tables, style sheets, pictures, document information) are skipped,
// escapes become their bytes, paragraphs become CR LF.
#pragma once

#include <string>
#include <string_view>

namespace kq::qnt {

// Bytes in the ANSI code page in force (\'hh escapes are taken as they are, \uN characters are
// converted); text that is not RTF comes back unchanged.
std::string RtfToPlainText(std::string_view rtf);

} // namespace kq::qnt
