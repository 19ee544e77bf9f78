// Resetting the symbol tables and collecting completion candidates.
#include "editor/engine/CEdtKCData.h"

#include "editor/engine/EngineText.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace kq::edt {

// Holds the names found by scanning and builds the completion list for a typed prefix.
// ResetSymbols empties the scan results but leaves m_memory, so remembered words outlive a rescan.
// CollectCandidates consults that memory first and then the tables, whose keys are matched in
// lower case and whose values are what the list shows.
void CEdtKCData::ResetSymbols() {
    m_scanState = kScanOutside;
    m_pendingLines = 0;
    m_functions.clear();
    m_subs.clear();
    m_variables.clear();
    m_labels.clear();
    m_defines.clear();
    m_nameLines.clear();
}

// "Print" is kept under "p" and "pr", replacing the word remembered there before.
void CEdtKCData::RememberCandidate(const std::string& candidate) {
    if (candidate.size() < 2)
        return;
    m_memory[LowerAscii(candidate.substr(0, 1))] = candidate;
    m_memory[LowerAscii(candidate.substr(0, 2))] = candidate;
}

void CEdtKCData::CollectCandidates(const std::string& prefix, std::vector<std::string>& out,
                                   const NameTable& allWords, const std::string& limit) const {
    const std::string lw = LowerAscii(prefix);
    out.clear();
    std::unordered_set<std::string> seen;
    int count = 0;
    const NameTable* sources[] = {&allWords, &m_functions, &m_subs, &m_variables, &m_labels, &m_defines};

    for (std::size_t k = 2; k >= 1; --k) {
        if (lw.size() < k)
            continue;
        const auto it = m_memory.find(lw.substr(0, k));
        if (it == m_memory.end())
            continue;
        const std::string w = LowerAscii(it->second);
        // A remembered word that does not fit the whole prefix ends the lookup: with "Print" under
        // "pr", typing "pro" never tries "p".
        if (w.empty() || w.compare(0, lw.size(), lw) != 0)
            break;
        if (w.size() > 1)
            for (const NameTable* source : sources)
                if (const auto hit = source->find(w);
                    hit != source->end() && !seen.count(w) && !equalsNoCase(w, prefix)) {
                    out.push_back(hit->second);
                    seen.insert(w);
                    ++count;
                }
    }

    std::vector<std::string> list;
    const bool unlimited = limit == "Unlimited";
    const int most = std::atoi(limit.c_str());
    bool full = false;
    for (const NameTable* source : sources) {
        for (const auto& [key, value] : *source) {
            if (key.empty() || key == lw || key.compare(0, lw.size(), lw) != 0 || seen.count(key))
                continue;
            list.push_back(value);
            seen.insert(key);
            ++count;
            // Remembered words count towards the limit, so with a limit of 20 and one of them, the
            // tables add up to 19.
            if (!unlimited && count >= most) {
                full = true;
                break;
            }
        }
        if (full)
            break;
    }
    // Only the table matches are sorted, which keeps remembered words in front.
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return UpperAscii(a) < UpperAscii(b);
    });
    out.insert(out.end(), list.begin(), list.end());
}

} // namespace kq::edt
