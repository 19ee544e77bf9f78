// Text of a rich edit by lines and ranges, file streaming, searching and font units.
#include "editor/richengine/RichEditUtil.h"

#include "editor/engine/CEdtPrompts.h"
#include "editor/richengine/RichText.h"
#include "editor/richengine/RtfText.h"
#include "platform/CodePage.h"
#include "platform/WholeFile.h"

#include <cmath>
#include <vector>

namespace kq::qnt {

namespace {

// Byte offset of the first occurrence of needle in hay at a character boundary, or npos.
std::size_t findForward(const std::string& hay, const std::string& needle) {
    const int cp = platform::ansiCodePage();
    std::size_t i = 0;
    while (i + needle.size() <= hay.size()) {
        if (hay.compare(i, needle.size(), needle) == 0)
            return i;
        // Stepping by whole characters keeps the needle from matching at the trail byte of a
        // double-byte character.
        i += platform::charLength(cp, hay, i);
    }
    return std::string::npos;
}

// The text of [start, end) searched backwards for its last hit; the hit's unit or -1.
int lastHitIn(const FxRichEditText& edit, int start, int end, const std::string& text, bool matchCase) {
    if (end <= start)
        return -1;
    const std::string chunk = edit.GetTextRange(start, end);
    const int at = FxReverseFindText(chunk, text, !matchCase);
    if (at < 0)
        return -1;
    // The hit is a byte offset while the control counts characters, so the text before it is
    // measured in units.
    return start + FxRichTextLength(std::string_view(chunk).substr(0, static_cast<std::size_t>(at)));
}

} // namespace

// The text is cleared first, so a failure leaves it empty. Line -1 is refused here, although the
// control itself reads it as the caret's line.
bool FxRichEditGetLineText(const FxRichEditText& edit, int line, std::string& text) {
    text.clear();
    if (line < 0 || line >= edit.GetLineCount())
        return false;
    const int first = edit.LineIndex(line);
    text = edit.GetTextRange(first, first + edit.LineLength(line));
    return true;
}

std::string FxRichEditGetTextRange(const FxRichEditText& edit, int start, int count) {
    return edit.GetTextRange(start, start + count);
}

// The last line has no break after it, so its start plus its length is the end of the text.
int FxRichEditGetTextLength(const FxRichEditText& edit) {
    const int lines = edit.GetLineCount();
    if (lines <= 0)
        return 0;
    return edit.LineIndex(lines - 1) + edit.LineLength(lines - 1);
}

std::string FxRichEditGetWindowText(const FxRichEditText& edit) {
    return FxConvertLineBreaks(edit.GetTextRange(0, FxRichEditGetTextLength(edit)),
                               FxLineBreakMode::kCrToCrLf);
}

// Notification is off while the whole text is replaced, and it is on afterwards whatever its state
// was before.
void FxRichEditStreamIn(FxRichEditText& edit, const std::string& text) {
    edit.SetChangeNotify(false);
    edit.SetSel(0, -1);
    edit.ReplaceSel(text);
    edit.SetChangeNotify(true);
}

bool FxIsRtfPath(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder name: "a.rtf/readme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return platform::lowerAnsi(path.substr(dot + 1)) == "rtf";
}

bool FxRichEditLoadText(FxRichEditText& edit, const std::string& path) {
    std::string bytes;
    // A file that cannot be read leaves the control's text as it was.
    if (!platform::readFile(path, bytes))
        return false;
    FxRichEditStreamIn(edit, FxIsRtfPath(path) ? RtfToPlainText(bytes) : bytes);
    return true;
}

bool FxRichEditSaveText(const FxRichEditText& edit, const std::string& path) {
    return platform::writeFileAtomic(path, FxRichEditGetWindowText(edit));
}

int FxRichEditFindText(const FxRichEditText& edit, int flags, FxFindRequest& request,
                       edt::CEdtPrompts& prompts) {
    // Cleared before the checks, so a refused or failed search leaves no earlier hit in the
    // request.
    request.foundStart = request.foundEnd = -1;
    if (flags & kFindWholeWord)
        return -1;
    if (request.text.size() > kMaxFindBytes) {
        prompts.Message("String too long", "");
        return -1;
    }
    if (request.text.empty())
        return -1;
    const bool matchCase = (flags & kFindMatchCase) != 0;
    const int start = std::max(0, request.start);
    const int end = request.end < 0 ? FxRichEditGetTextLength(edit) : request.end;
    // The size limit above is in bytes, but the hit's end and the chunk overlap need the length in
    // control units.
    const int units = FxRichTextLength(request.text);
    int found = -1;
    if (flags & kFindDown) {
        std::string hay = edit.GetTextRange(start, end);
        std::string needle = request.text;
        if (!matchCase) {
            // Both sides are lowered the same way, and the hit's unit is then counted in the
            // lowered text.
            hay = platform::lowerAnsi(hay);
            needle = platform::lowerAnsi(needle);
        }
        const std::size_t at = findForward(hay, needle);
        if (at != std::string::npos)
            found = start + FxRichTextLength(std::string_view(hay).substr(0, at));
    } else {
        // Backwards in chunks of 1024 units from the end; each chunk reaches units - 1 into the one
        // searched before it, so a hit across the border is still found.
        constexpr int kChunk = 1024;
        const int span = std::max(0, end - start);
        const int chunks = span / kChunk;
        const int rest = span % kChunk;
        // For the range 0 to 2500 and a text of 5 units there are 2 chunks and a rest of 452. The
        // searches cover [1476, 2500), then [452, 1480), then [0, 456) below. The first hit ends
        // the search, since each later chunk begins further to the left.
        for (int k = 0; k < chunks && found < 0; ++k) {
            const int from = end - kChunk * (k + 1);
            const int to = std::min(end, end - kChunk * k + (k > 0 ? units - 1 : 0));
            found = lastHitIn(edit, from, to, request.text, matchCase);
        }
        if (found < 0 && rest > 0)
            found = lastHitIn(edit, start, std::min(end, start + rest + (chunks > 0 ? units - 1 : 0)),
                              request.text, matchCase);
    }
    if (found >= 0) {
        request.foundStart = found;
        request.foundEnd = found + units;
    }
    return found;
}

std::string FxRichEditWordAtCaret(const FxRichEditText& edit) {
    int s = 0, e = 0;
    edit.GetSel(s, e);
    // A selection is returned as it stands, without being trimmed to a word.
    if (s < e)
        return edit.GetTextRange(s, e);
    const int line = edit.LineFromChar(s);
    std::string text;
    if (!FxRichEditGetLineText(edit, line, text))
        return {};
    // The caret's offset is in characters; the word is found character by character, so a trail
    // byte never decides where a word ends.
    const int cp = platform::ansiCodePage();
    // Maps a character's index to its first byte, so that the caret's offset can be used with the
    // byte string.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += platform::charLength(cp, text, i))
        starts.push_back(i);
    const int offset = s - edit.LineIndex(line);
    // A caret at the end of the line has no character after it and yields "", even when a word
    // ends there.
    if (offset < 0 || offset >= static_cast<int>(starts.size()))
        return {};
    // A character is judged by its first byte alone.
    auto isWord = [&](int k) { return FxIsWordByte(static_cast<unsigned char>(text[starts[k]])); };
    if (!isWord(offset))
        return {};
    int first = offset, last = offset;
    while (first > 0 && isWord(first - 1))
        --first;
    while (last + 1 < static_cast<int>(starts.size()) && isWord(last + 1))
        ++last;
    // Ends at the start of the next character, so a last character of two bytes is kept whole. In
    // "ab cd" with the caret at 3, first is 3, last is 4 and the end is the text's size, giving
    // "cd".
    const std::size_t end = last + 1 < static_cast<int>(starts.size()) ? starts[last + 1] : text.size();
    return text.substr(starts[first], end - starts[first]);
}

// The product is formed in double, so it cannot overflow an int, and halves round away from zero.
// A zero divisor gives -1.
int FxMulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// Negative, as Windows font heights are when they mean the character height: 10 points at 96 dpi
// give 13.33, hence -13.
double FxPointsToLogicalHeight(int points, int dpiY) {
    return -FxMulDiv(points, dpiY, 72);
}

// The negative divisor turns the sign back: -13 at 96 dpi gives 195 twips. A fraction in the
// height is cut off before the multiplication.
double FxLogicalHeightToTwips(double height, int dpiY) {
    return FxMulDiv(static_cast<int>(height), 1440, -dpiY);
}

// The reverse of the function above: 195 twips at 96 dpi give -13.
double FxTwipsToLogicalHeight(double twips, int dpiY) {
    return FxMulDiv(static_cast<int>(twips), -dpiY, 1440);
}

// The result is not rounded here. The added 0.5 makes cutting off the fraction round to the
// nearest point: -13 at 96 dpi gives 10.25, hence 10.
double FxLogicalHeightToPoints(double height, int dpiY) {
    return 0.5 - height * 72 / dpiY;
}

} // namespace kq::qnt
