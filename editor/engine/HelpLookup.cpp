// Help lookup: the reversed line prefix is searched for every reversed phrase.
#include "editor/engine/HelpLookup.h"

#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/CEdtWDResume.h"
#include "editor/engine/EngineText.h"

#include <algorithm>

namespace kq::edt {

namespace {

// Finds the help text for a phrase typed before the caret. FindHelpText cuts the caret's line at
// the caret, gives up inside strings and remarks, and passes the prefix to FindHelpInPrefix, which
// reverses prefix and phrase so that a plain find meets the occurrence nearest the caret first.
// The first phrase in table order that passes the tests wins, even if a later one is longer.
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string FindHelpInPrefix(const std::string& prefix, const HelpTooltipTable& table,
                             const std::string& endChars, int* distance) {
    if (distance)
        *distance = -1;
    std::string r = LowerAscii(prefix);
    std::reverse(r.begin(), r.end());
    const std::size_t firstEnd = endChars.empty() ? std::string::npos : r.find_first_of(endChars);
    for (const auto& [phrase, help] : table) {
        if (phrase.empty())
            continue;
        std::string q = LowerAscii(phrase);
        std::reverse(q.begin(), q.end());
        // For "x = foo(" and the phrase "foo" this looks for "oof" in "(oof = x" and gives 1, the
        // bytes between phrase and caret.
        const std::size_t p = r.find(q);
        if (p == std::string::npos)
            continue;
        if (firstEnd != std::string::npos && firstEnd < p)
            continue;
        // A letter right behind the phrase's last letter means a longer word, as with "foo" in
        // "foobar".
        if (p > 0 && isLetter(r[p]) && isLetter(r[p - 1]))
            continue;
        const std::size_t len = q.size();
        const bool accept = p + len >= r.size() || !isLetter(r[p + len - 1]) || !isLetter(r[p + len]);
        if (!accept)
            continue;
        if (distance)
            *distance = static_cast<int>(p);
        return help;
    }
    return {};
}

std::string FindHelpText(const CEdtEViewCore& view, const HelpTooltipTable& table,
                         const std::string& endChars, int* distance) {
    if (distance)
        *distance = -1;
    const CEdtXJChar* line = view.m_caret.m_line >= 0 ? view.XJCIndexToXJChar_(view.m_caret.m_line) : nullptr;
    if (!line)
        return {};
    const int caret = std::min(view.m_caret.m_char, line->GetCount());
    if (line->GetCount() > 0) {
        CEdtWDResume runs(nullptr);
        runs.WDivide(*line, 0, nullptr, 0);
        const int kind = runs.JCIndexToWDAKind(std::max(0, caret - 1), nullptr);
        if (kind == kRunQuoted || kind == kRunRemarked)
            return {};
    }
    return FindHelpInPrefix(line->GUJCPressXJCharPart(0, caret), table, endChars, distance);
}

} // namespace kq::edt
