// Turning a preprocessor error record into the message the user reads.
#pragma once

#include <string>
#include <string_view>

namespace kq::edt {

// "" for the empty record. Otherwise the Korean or the English text, then, when the record has
// a place, the file (unless it is the editor's "*") and the line number, each after a blank line.
// A record of fewer than three fields comes back unchanged.
std::string PreprocessMessage(std::string_view record, bool korean);

// Whether the user's default language is Korean, by the system's one locale test. The
// developer setting KQ_DEV_FORCE_ENGLISH (any non-empty value but "0") forces English; both are
// looked up once per process.
bool UserLanguageIsKorean();

} // namespace kq::edt
