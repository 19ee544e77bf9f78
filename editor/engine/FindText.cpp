// Byte-string search utilities, the line search, one search step and the find/replace logic.
#include "editor/engine/FindText.h"

#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/EngineText.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kq::edt {

namespace {

// Searches text at two levels: the Fx functions work on plain byte strings and return byte
// offsets, while FindInLine walks one line by characters and returns a character index.
// QSearchXJChar passes a request record to FindInLine. FindOneStep runs a request over the view,
// wraps at most once and selects the match; GotoStr and OnFindReplaceNotify fill in the record and
// call it. The record carries input and result: text, flags and length must be set first, and a
// found line below 0 afterwards means no match.
std::string fold(const std::string& s, bool noCase) {
    return noCase ? platform::lowerAnsi(s) : s;
}

bool isAlnumByte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

// Offsets in the folded copy are returned for the unfolded text, which relies on folding keeping
// each byte in place. A start equal to the text's length is allowed; only an empty search string
// matches there.
int FxFindSubstring(const std::string& text, const std::string& sub, bool noCase, int start) {
    if (start < 0 || static_cast<std::size_t>(start) > text.size())
        return -1;
    const std::size_t at = fold(text, noCase).find(fold(sub, noCase), static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void FxFindAllSubstrings(const std::string& text, const std::string& sub, std::vector<int>& positions,
                         bool noCase) {
    positions.clear();
    if (text.empty() || sub.empty())
        return;
    const std::string t = fold(text, noCase);
    const std::string s = fold(sub, noCase);
    // Goes on behind each match, so matches do not overlap: "aa" in "aaaa" gives 0 and 2, not 1.
    // An empty search string would never advance here, which is why it is turned away above.
    for (std::size_t at = t.find(s); at != std::string::npos; at = t.find(s, at + s.size()))
        positions.push_back(static_cast<int>(at));
}

int FxReverseFind(const std::string& text, const std::string& sub, bool noCase, int limit) {
    std::string part = text;
    if (limit != -1)
        part = text.substr(0, std::min(static_cast<std::size_t>(std::max(limit, 0)), text.size()));
    std::vector<int> positions;
    FxFindAllSubstrings(part, sub, positions, noCase);
    return positions.empty() ? -1 : positions.back();
}

int FxFindText(const std::string& text, const std::string& sub, bool noCase, int start, bool wholeWord,
               bool backward) {
    // Tries one occurrence after another until one stands alone. Backward for the whole word "cat"
    // in "cat cats": the match at 4 is followed by "s", so the limit becomes 6, the prefix "cat
    // ca" gives 0, and the blank behind it lets it pass.
    for (;;) {
        const int at =
            backward ? FxReverseFind(text, sub, noCase, start) : FxFindSubstring(text, sub, noCase, start);
        if (at < 0 || !wholeWord)
            return at;
        const std::size_t after = static_cast<std::size_t>(at) + sub.size();
        const bool left =
            at == 0 || !isAlnumByte(static_cast<unsigned char>(text[static_cast<std::size_t>(at) - 1]));
        const bool right = after >= text.size() || !isAlnumByte(static_cast<unsigned char>(text[after]));
        if (left && right)
            return at;
        if (backward) {
            // The next try searches a prefix that ends before this occurrence does.
            start = static_cast<int>(after) - 1;
            if (start <= 0)
                return -1;
        } else {
            start = at + 1;
        }
    }
}

int FxFindInStringArray(const std::vector<std::string>& items, const std::string& text, bool noCase,
                        bool contains) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        bool match;
        if (contains)
            match = FxFind(noCase, item, text, 0) >= 0 || FxFind(noCase, text, item, 0) >= 0;
        else
            match = noCase ? equalsNoCase(item, text) : item == text;
        if (match)
            return static_cast<int>(i);
    }
    return -1;
}

int FindInLine(std::string_view packed, std::string_view sub, bool noCase, int startChar, bool wholeWord,
               bool backward) {
    if (sub.empty())
        return -1;
    // Byte offset of each character, plus the end.
    std::vector<int> starts;
    starts.reserve(packed.size() + 1);
    for (std::size_t i = 0; i < packed.size();) {
        starts.push_back(static_cast<int>(i));
        i += std::max<std::size_t>(1, platform::charLength(packed, i));
    }
    const int count = static_cast<int>(starts.size());
    // With the end added, starts[c + 1] is valid for every character c. The byte A, a two-byte
    // character and b give starts 0, 1, 3, 4 and a count of 3.
    starts.push_back(static_cast<int>(packed.size()));
    const std::string text = noCase ? platform::lowerAnsi(packed) : std::string(packed);
    const std::string s = noCase ? platform::lowerAnsi(sub) : std::string(sub);

    // A match at character c: the bytes agree and the match ends on a character boundary.
    auto endCharOf = [&](int c) -> int {
        const std::size_t from = static_cast<std::size_t>(starts[static_cast<std::size_t>(c)]);
        if (from + s.size() > text.size() || std::memcmp(text.data() + from, s.data(), s.size()) != 0)
            return -1;
        const int endByte = static_cast<int>(from + s.size());
        // starts is sorted, so a binary search turns the end byte into a character index. With
        // starts 0, 1, 3, 4 a match ending at byte 3 gives index 2; one ending at byte 2 is inside
        // a character and is refused.
        const auto it = std::lower_bound(starts.begin() + c, starts.end(), endByte);
        return it != starts.end() && *it == endByte ? static_cast<int>(it - starts.begin()) : -1;
    };
    auto wordChar = [&](int c) {
        const std::size_t b = static_cast<std::size_t>(starts[static_cast<std::size_t>(c)]);
        return starts[static_cast<std::size_t>(c) + 1] - starts[static_cast<std::size_t>(c)] == 1 &&
               isAlnumByte(static_cast<unsigned char>(packed[b]));
    };
    auto accept = [&](int c, int e) {
        return !wholeWord || ((c == 0 || !wordChar(c - 1)) && (e >= count || !wordChar(e)));
    };
    if (!backward) {
        for (int c = std::max(0, startChar); c < count; ++c)
            if (const int e = endCharOf(c); e >= 0 && accept(c, e))
                return c;
        return -1;
    }
    // Here startChar bounds the match's end: with a limit of 5 and a two-character search text,
    // the first c that can pass is 3.
    const int limit = startChar < 0 ? count : std::min(startChar, count);
    for (int c = limit - 1; c >= 0; --c)
        if (const int e = endCharOf(c); e >= 0 && e <= limit && accept(c, e))
            return c;
    return -1;
}

void CEdtXJChar::QSearchXJChar(CEdtGXJChar& text, stcFINDGJCHAR& request) const {
    // The packed line is built once and kept in text. Later searches reuse it while it is not
    // empty, so a change to the line must empty it or the search reads old text.
    if (text.m_searchCache.empty())
        text.m_searchCache = GUJCPressXJCharWhole();
    request.lineResult =
        FindInLine(text.m_searchCache, request.text, (request.flags & FR_MATCHCASE) == 0, request.lineStart,
                   (request.flags & FR_WHOLEWORD) != 0, (request.flags & FR_DOWN) == 0);
}

void ShowSearchMessage(CEdtEViewCore& view, const std::string& text) {
    view.Ops().ShowMessage("Finished searching '" + text + "'.", "Search result");
}

void FindOneStep(CEdtEViewCore& view, stcFINDGJCHAR& request, int wrap, int silent) {
    CEdtNPosition last;
    view.GetLastNPosition(last);
    if (request.start.m_line == -1 && request.end.m_line == -1) {
        request.start.SetNPosition(0, 0);
        request.end = last;
    }
    const bool down = (request.flags & FR_DOWN) != 0;
    // Noted before the search: a range that already covered the whole text has nothing left to
    // wrap into, so the second search is skipped.
    const bool whole = request.start == CEdtNPosition(0, 0) && request.end.CompareNPosition(last) >= 0;
    view.QSearchGXJChar(request);
    if (request.found.m_line < 0 && !whole && wrap) {
        if (down) {
            request.start.SetNPosition(0, 0);
            request.end = last;
        } else {
            request.start = last;
            request.end.SetNPosition(0, 0);
        }
        view.QSearchGXJChar(request);
    }
    if (request.found.m_line < 0) {
        if (!silent)
            ShowSearchMessage(view, request.text);
        request.found.SetNPosition(-1, -1);
        return;
    }
    // The caret goes to the match's start and the anchor length characters behind it. The next
    // start is then taken behind the match going down and before it going up, so a repeated search
    // does not hit the same match.
    view.m_caret = request.found;
    view.m_anchor.SetNPosition(request.found.m_line, request.found.m_char + request.length);
    request.start = down ? view.GetEnd() : view.GetBegin();
    if (!silent) {
        view.Ops().EVDrawAll();
        view.Ops().ICMove_(1, 1, kScrollNow, 0, 0);
    }
}

void GotoStr(CEdtEViewCore& view, const std::string& text, int matchCase) {
    stcFINDGJCHAR request;
    request.text = text;
    request.flags = FR_DOWN | (matchCase ? FR_MATCHCASE : 0u);
    request.length = FxCountDbcsChars(text);
    FindOneStep(view, request, 1, 0);
}

// Tests the flags in a fixed order and handles only the first kind it meets: closing, Find Next,
// Replace, Replace All.
bool OnFindReplaceNotify(CEdtEViewCore& view, CEdtFindDialogState& state, unsigned flags,
                         const std::string& what, const std::string& replaceWith) {
    constexpr unsigned kSearchBits = FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE;
    CEdtNPosition last;
    view.GetLastNPosition(last);
    stcFINDGJCHAR request;
    request.text = what;
    request.flags = flags;
    request.length = FxCountDbcsChars(what);
    const bool down = (flags & FR_DOWN) != 0;
    auto aim = [&](bool fromEnd) {
        request.start = fromEnd ? view.GetEnd() : view.GetBegin();
        request.end = down ? last : CEdtNPosition(0, 0);
    };
    auto remember = [&] {
        view.m_lastFindText = what;
        view.m_findFlags = static_cast<int>(flags);
    };

    if (flags & FR_DIALOGTERM) {
        view.m_findFlags = static_cast<int>(flags & kSearchBits);
        if (state.open) {
            state.open = false;
            view.Ops().ICMove_(1, 1, kScrollNone, 0, 0);
        }
        return false;
    }
    if (flags & FR_FINDNEXT) {
        aim(down);
        remember();
        FindOneStep(view, request, 1, 0);
        if (request.found.m_line >= 0 && state.findMode == 0 && view.MainOptions().GetInt(kOptF3Find, 0) &&
            state.open) {
            view.m_findFlags = static_cast<int>(flags & kSearchBits);
            state.open = false;
            view.Ops().ICMove_(1, 1, kScrollNow, 0, 0);
            return true;
        }
        return false;
    }
    if (flags & FR_REPLACE) {
        const bool matchCase = (flags & FR_MATCHCASE) != 0;
        // A selection that is not the search text collapses to its end, which ends the loop.
        // Replace then only finds and selects the next match, and a further Replace changes it.
        while (!view.IsEmpty()) {
            const std::string selected = view.GetSFCText();
            if (matchCase ? selected == what : equalsNoCase(selected, what))
                break;
            view.m_caret = view.m_anchor = view.GetEnd();
        }
        if (view.IsEmpty()) {
            request.start = view.m_caret;
            request.end = down ? last : CEdtNPosition(0, 0);
            remember();
            FindOneStep(view, request, 1, 0);
            return false;
        }
        view.FCTReplace(replaceWith, 1, 1, 0);
        aim(down);
        remember();
        FindOneStep(view, request, 0, 0);
        view.Ops().PostToHost(WM_EDT_CHANGETEXT);
        return false;
    }
    if (flags & FR_REPLACEALL) {
        int count = 0;
        request.flags |= FR_DOWN;
        view.m_caret.SetNPosition(0, 0);
        view.m_anchor.SetNPosition(0, 0);
        for (;;) {
            view.GetLastNPosition(last);
            // The end of the text is read again each round because replacements move it. The
            // search starts at the end of the selection that FCTReplace leaves and does not wrap,
            // so the text is passed once.
            request.start = view.GetEnd();
            request.end = last;
            FindOneStep(view, request, 0, 1);
            if (request.found.m_line < 0)
                break;
            view.FCTReplace(replaceWith, 0, 0, 1);
            ++count;
        }
        if (count == 0) {
            view.CopyFCState(state.savedSelection);
            ShowSearchMessage(view, what);
        }
        // Stores the dialog's own flags, not request.flags, so the forced downward direction is
        // not remembered.
        remember();
        // YUndo and YRedo run through steps joined by m_chained; clearing it on the last step
        // closes the group, so the next edit is not joined to it.
        if (CEdtYUStep* step = view.GetLastYUStep())
            step->m_chained = 0;
        if (count > 0)
            view.Ops().PostToHost(WM_EDT_CHANGETEXT);
        view.Ops().ICMove_(1, 1, kScrollNone, 0, 0);
        view.Ops().EVDrawAll();
    }
    return false;
}

} // namespace kq::edt
