// The help texts of the BASIC vocabulary that the editor shows at the caret, one set per language.
#pragma once

#include <span>

namespace kq {

// One row: the beginning of a command as it is typed, and its help text (lines joined by CR LF).
// Texts are UTF-8 in the source; the Korean set is converted for the editor when registered.
struct HelpPhraseRow {
    const char* phrase;
    const char* help;
};

// The English help of "On ", which the Korean set also registers before its own.
extern const char kOnHelpEnglish[];

namespace HelpPhraseTable {
std::span<const HelpPhraseRow> English();
std::span<const HelpPhraseRow> Korean();
} // namespace HelpPhraseTable

} // namespace kq
