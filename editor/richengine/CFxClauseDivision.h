// The clause tables of BASIC colouring (word characters, listed words, quoted clause classes) and
// the division of a text into clauses: words and quoted stretches, by control units.
#pragma once

#include "framework/CFxAssignGroup.h"
#include "framework/FxSystemUtil.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kq::qnt {

// Colours by key: "col_basis", "col_keyword", "col_quoter:" + class name; a missing key reads 0.
class CFxClauseColorVars : public CFxAssignGroup {
public:
    ~CFxClauseColorVars() override = default;
    COLORREF Color(const std::string& key) const { return static_cast<COLORREF>(GetInt(key, 0)); }
};

// A quoted clause class: opened by one character, closed by one character or only by the line end.
struct ClauseQuoter {
    std::string name;
    std::string opening;
    std::string closing;
};

// What colouring one clause does: keep the basis colour, or take a colour, and with auto case
// perhaps rewrite the word in its listed form (same bytes, other letter case).
struct ClauseDecision {
    bool coloured = false;
    COLORREF colour = 0;
    std::string rewrite; // empty: the text stays
};

// Words, their listed forms and the quoted classes; copied whole for a background job.
class CFxClauseTables {
public:
    void SetWordList(const std::string& list, int kind);
    void SetWordCharMode(int mode) { m_wordCharMode = mode; }
    int GetWordCharMode() const { return m_wordCharMode; }
    void RegisterQuoter(const std::string& name, const std::string& opening, const std::string& closing);
    bool IsWordChar(unsigned char c) const;
    const ClauseQuoter* QuoterOpenedBy(unsigned char c) const;
    const ClauseQuoter* QuoterClosedBy(unsigned char c) const;
    bool IsQuoter(const std::string& name) const;
    // The decision for a clause: a quoter name, or empty for a word.
    ClauseDecision Decide(const std::string& text, const std::string& quoter, bool autoCase,
                          const CFxClauseColorVars& vars) const;

private:
    int m_wordCharMode = 0;
    std::unordered_map<std::string, int> m_wordKinds;       // listed form -> 0 keyword, 1 user word
    std::unordered_map<std::string, std::string> m_caseMap; // lower-cased -> listed form
    std::vector<ClauseQuoter> m_quoters;                    // registration order
};

// The clauses of one range, in text order.
class CFxClauseDivision {
public:
    // Walks the bytes of the text; positions count units of the control (characters for a
    // version-2.0 control, bytes otherwise).
    void Divide(const std::string& text, const CFxClauseTables& tables, bool richVersionHigh);
    int Count() const { return static_cast<int>(m_starts.size()); }

    std::vector<int> m_starts;        // control units from the range start
    std::vector<std::size_t> m_bytes; // byte offsets in the text
    std::vector<int> m_lengths;       // control units
    std::vector<std::string> m_names; // quoter name, empty for a word

private:
    void Record(int start, std::size_t byte, int length, const std::string& name);
};

} // namespace kq::qnt
