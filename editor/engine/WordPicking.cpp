// Word picking around a position and the go-to-definition lookup.
#include "editor/engine/WordPicking.h"

#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/EngineText.h"

namespace kq::edt {

namespace {

// A non-zero lead byte marks a double-byte character, which belongs to a word, so Korean text and
// the ASCII letters touching it are picked as one.
bool isSeparator(const EdtCharCell& c) {
    if (c.lead != 0)
        return false;
    const unsigned char ch = c.ch;
    return !((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_');
}

} // namespace

void NPositionAroundToWord(const CEdtGXJChar& text, const CEdtNPosition& position, CEdtFCState* selection,
                           std::string* word) {
    // A negative line is stopped before the lookup. A position equal to the cell count has no cell
    // to test, so it returns with both outputs untouched.
    const CEdtXJChar* line = position.m_line >= 0 ? text.XJCIndexToXJChar_(position.m_line) : nullptr;
    if (!line || position.m_char < 0 || position.m_char >= line->GetCount())
        return;
    const int at = position.m_char;
    if (isSeparator(line->CellAt(at)) && selection) {
        selection->m_anchor.SetNPosition(position.m_line, at);
        selection->m_caret.SetNPosition(position.m_line, at + 1);
        if (word)
            *word = line->GUJCPressXJCharPart(at, 1);
        return;
    }
    // The defaults are the line's edges, kept when a scan meets no separator; `end` is one past
    // the word. In "x = ab1;" at 5, `start` becomes 4 and `end` 7, giving "ab1".
    int start = 0;
    for (int i = at - 1; i >= 0; --i)
        if (isSeparator(line->CellAt(i))) {
            start = i + 1;
            break;
        }
    int end = line->GetCount();
    for (int i = at + 1; i < line->GetCount(); ++i)
        if (isSeparator(line->CellAt(i))) {
            end = i;
            break;
        }
    if (selection) {
        selection->m_anchor.SetNPosition(position.m_line, start);
        selection->m_caret.SetNPosition(position.m_line, end);
    }
    if (word)
        *word = line->GUJCPressXJCharPart(start, end - start);
}

// A known word is not enough: m_nameLines must hold a line for its lower-case key too, so a
// keyword without one gives -1 although `wordOut` is already filled.
int GetXDLIndexToGo(const CEdtEViewCore& view, std::string* wordOut, int* alreadyThere) {
    if (alreadyThere)
        *alreadyThere = 0;
    // With the scan option off, `wordOut` keeps what the caller had in it.
    if (!view.Options().GetInt(kOptBackgroundScan, 1))
        return -1;
    std::string word;
    if (view.IsEmpty()) {
        NPositionAroundToWord(view, view.m_caret, nullptr, &word);
    } else {
        // The selection's first line only.
        const CEdtNPosition begin = view.GetBegin();
        const CEdtNPosition end = view.GetEnd();
        const CEdtXJChar* line = view.XJCIndexToXJChar_(begin.m_line);
        if (line) {
            // A selection that goes on to later lines is cut at the end of its first.
            const int stop = end.m_line == begin.m_line ? end.m_char : line->GetCount();
            word = line->GUJCPressXJCharPart(begin.m_char, std::max(0, stop - begin.m_char));
        }
    }
    if (wordOut)
        *wordOut = word;
    if (word.empty())
        return -1;
    const std::string key = LowerAscii(word);
    const bool qualifies = view.Options().m_keywords.count(key) || view.m_variables.count(key) ||
                           view.m_functions.count(key) || view.m_subs.count(key) ||
                           view.m_labels.count(key) || view.m_defines.count(key);
    if (!qualifies)
        return -1;
    const auto found = view.m_nameLines.find(key);
    if (found == view.m_nameLines.end())
        return -1;
    // The comparison uses the caret's line even when the word came from a selection starting
    // elsewhere.
    if (alreadyThere && found->second == view.m_caret.m_line)
        *alreadyThere = 1;
    return found->second;
}

} // namespace kq::edt
