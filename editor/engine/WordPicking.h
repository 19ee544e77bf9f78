// Words around a text position, and the definition that the word at the caret names.
#pragma once

#include <string>

namespace kq::edt {

class CEdtEViewCore;
class CEdtFCState;
class CEdtGXJChar;
class CEdtNPosition;

// Picks the word around a position into a selection (anchor at its start, caret at its end) and
// its text. A separator (a single-byte character other than a letter, digit or "_") at the
// position is a word of its own when a selection is asked for. Nothing is filled at the end of
// a line or on a missing line.
void NPositionAroundToWord(const CEdtGXJChar& text, const CEdtNPosition& position, CEdtFCState* selection,
                           std::string* word);

// The line of the definition of the word at the caret (or of the selection's first line), -1 when
// there is none. `word` receives the word as written; `alreadyThere` is set when the definition is
// on the caret's line.
int GetXDLIndexToGo(const CEdtEViewCore& view, std::string* word, int* alreadyThere);

} // namespace kq::edt
