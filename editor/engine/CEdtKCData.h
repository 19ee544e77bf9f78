// The symbol tables the background scan fills, the completion memory, and candidate collection.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kq::edt {

using NameTable = std::unordered_map<std::string, std::string>;

enum DefinitionScanState : int { kScanOutside = 1, kScanInside = 2, kScanPending = 3 };

class CEdtKCData {
public:
    virtual ~CEdtKCData() = default;

    void ResetSymbols();
    // Candidates for a typed prefix: remembered words first, then the sorted matches of every
    // source. `limit` is the option "mzsncount" (a number or "Unlimited").
    void CollectCandidates(const std::string& prefix, std::vector<std::string>& out,
                           const NameTable& allWords, const std::string& limit) const;
    // Remembers an accepted candidate under its first one and two lower-cased bytes.
    void RememberCandidate(const std::string& candidate);

    std::uint32_t m_lastPassEnd = 0;
    int m_nextLine = 0;
    NameTable m_functions;
    NameTable m_subs;
    NameTable m_variables;
    NameTable m_labels;
    NameTable m_defines;
    std::unordered_map<std::string, int> m_nameLines;
    NameTable m_memory;
    int m_scanState = kScanOutside;
    int m_pendingLines = 0;
};

// The key hint of the completion pop-up shows for 30 s from its first paint after start-up or
// after options were last applied.
class CEdtSuggestHint {
public:
    void Start(std::uint32_t now) {
        if (m_start == 0)
            m_start = now == 0 ? 1 : now;
    }
    void Reset() { m_start = 0; }
    bool IsSuggestHintShown(std::uint32_t now) const { return m_start == 0 || now - m_start < 30000u; }

private:
    std::uint32_t m_start = 0;
};

} // namespace kq::edt
