// Reading, searching, loading and saving the text of a rich edit through FxRichEditText, and the
// point, pixel and twip conversions of its fonts.
#pragma once

#include "editor/richengine/FxRichEditText.h"

#include <string>

namespace kq::edt {
class CEdtPrompts;
}

namespace kq::qnt {

// Flags of a search request.
enum : int { kFindDown = 1, kFindWholeWord = 2, kFindMatchCase = 4 };

// A search over [start, end) for text; found receives the hit.
struct FxFindRequest {
    int start = 0;
    int end = -1;
    std::string text;
    int foundStart = -1;
    int foundEnd = -1;
};

// Longest search text in bytes.
inline constexpr std::size_t kMaxFindBytes = 256;

bool FxRichEditGetLineText(const FxRichEditText& edit, int line, std::string& text);
std::string FxRichEditGetTextRange(const FxRichEditText& edit, int start, int count);
// Units of the whole text: the first unit of the last line plus that line's length.
int FxRichEditGetTextLength(const FxRichEditText& edit);
// The whole text with CR LF line ends, as the window text of the control reads.
std::string FxRichEditGetWindowText(const FxRichEditText& edit);
// Replaces the whole text with change notifications off; an empty text empties the control.
void FxRichEditStreamIn(FxRichEditText& edit, const std::string& text);
// False (and nothing changed) when the file cannot be read; ".rtf" in any case is read as RTF.
bool FxRichEditLoadText(FxRichEditText& edit, const std::string& path);
// The plain text with CR LF line ends, bytes as they are; false when the file cannot be written.
bool FxRichEditSaveText(const FxRichEditText& edit, const std::string& path);
bool FxIsRtfPath(const std::string& path);
// One search; the hit's first unit or -1. Over 256 bytes: "String too long" and no search. A
// whole-word request finds nothing.
int FxRichEditFindText(const FxRichEditText& edit, int flags, FxFindRequest& request,
                       edt::CEdtPrompts& prompts);
// The selected text, or without a selection the word under the caret (letters, digits and
// double-byte characters), or "".
std::string FxRichEditWordAtCaret(const FxRichEditText& edit);

// Font height conversions for a device of the given vertical resolution (dots per inch).
int FxMulDiv(int a, int b, int c);
double FxPointsToLogicalHeight(int points, int dpiY);
double FxLogicalHeightToTwips(double height, int dpiY);
double FxTwipsToLogicalHeight(double twips, int dpiY);
double FxLogicalHeightToPoints(double height, int dpiY);

} // namespace kq::qnt
