// Clause tables and the byte walk that divides a text into words and quoted stretches.
#include "editor/richengine/CFxClauseDivision.h"

#include "platform/CodePage.h"

namespace kq::qnt {

// Holds the word and quoter tables and cuts text into clauses with them. Divide walks the bytes
// once, asking the tables which bytes make words and which open or close a quoted stretch, and
// records each clause both in control units, for the control, and as a byte offset, for cutting
// the string. Decide later turns one clause into a colour and perhaps a rewrite. Words are found
// through their lower-cased form, which leads to the listed form and from there to the kind.
void CFxClauseTables::SetWordList(const std::string& list, int kind) {
    StringArray items;
    FxSplitByChar(list, items, ',', true);
    for (const std::string& item : items) {
        m_wordKinds[item] = kind;
        // Of two items that differ only in case, the later one becomes the listed form: after
        // "Print,PRINT" the key "print" leads to "PRINT".
        m_caseMap[platform::lowerAnsi(item)] = item;
    }
}

void CFxClauseTables::RegisterQuoter(const std::string& name, const std::string& opening,
                                     const std::string& closing) {
    // The first registration of a name stays; a repeat is ignored, even with other characters.
    if (IsQuoter(name))
        return;
    m_quoters.push_back({name, opening, closing});
}

bool CFxClauseTables::IsQuoter(const std::string& name) const {
    for (const ClauseQuoter& q : m_quoters)
        if (q.name == name)
            return true;
    return false;
}

// Decides by mode which bytes form words: "x_1" gives "x" in mode 1, "x_" in mode 2 and "x_1" in
// mode 3. In other modes, such as the initial 0, no byte counts and no words are found.
bool CFxClauseTables::IsWordChar(unsigned char c) const {
    if (c >= 0x80)
        return false;
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    switch (m_wordCharMode) {
    case 1:
        return letter;
    case 2:
        return letter || c == '_';
    case 3:
        return letter || c == '_' || (c >= '0' && c <= '9');
    default:
        return false;
    }
}

// The result points into m_quoters, so it holds only until the next registration. Where several
// classes open with the same character, the first registered wins.
const ClauseQuoter* CFxClauseTables::QuoterOpenedBy(unsigned char c) const {
    if (c == 0)
        return nullptr;
    for (const ClauseQuoter& q : m_quoters)
        if (q.opening.size() == 1 && static_cast<unsigned char>(q.opening[0]) == c)
            return &q;
    return nullptr;
}

const ClauseQuoter* CFxClauseTables::QuoterClosedBy(unsigned char c) const {
    if (c == 0 || c >= 0x80)
        return nullptr;
    for (const ClauseQuoter& q : m_quoters)
        if (q.closing.size() == 1 && static_cast<unsigned char>(q.closing[0]) == c)
            return &q;
    return nullptr;
}

ClauseDecision CFxClauseTables::Decide(const std::string& text, const std::string& quoter, bool autoCase,
                                       const CFxClauseColorVars& vars) const {
    ClauseDecision d;
    if (!quoter.empty()) {
        if (!IsQuoter(quoter))
            return d;
        d.coloured = true;
        d.colour = vars.Color("col_quoter:" + quoter);
        return d;
    }
    const auto listed = m_caseMap.find(platform::lowerAnsi(text));
    if (listed == m_caseMap.end())
        return d;
    // Without auto case every listed word takes the keyword colour, whatever its kind.
    if (!autoCase) {
        d.coloured = true;
        d.colour = vars.Color("col_keyword");
        return d;
    }
    // The rewrite stays empty when the word already has its listed form, so the caller replaces
    // nothing. With "Print" listed, "PRINT" gives the rewrite "Print".
    if (listed->second != text)
        d.rewrite = listed->second;
    const auto kind = m_wordKinds.find(listed->second);
    d.coloured = true;
    d.colour = (kind != m_wordKinds.end() && kind->second == 0) ? vars.Color("col_keyword") : 0;
    return d;
}

void CFxClauseDivision::Record(int start, std::size_t byte, int length, const std::string& name) {
    m_starts.push_back(start);
    m_bytes.push_back(byte);
    m_lengths.push_back(length);
    m_names.push_back(name);
}

// Fills the four parallel vectors, starting outside any quoter, so the text should begin at a line
// start. On a version-2.0 control, a double-byte character, a space and "Dim" put the word at unit
// 2 but byte 3.
void CFxClauseDivision::Divide(const std::string& text, const CFxClauseTables& tables, bool richVersionHigh) {
    m_starts.clear();
    m_bytes.clear();
    m_lengths.clear();
    m_names.clear();
    const int cp = platform::ansiCodePage();
    const std::size_t n = text.size();
    int u = 0;
    unsigned char previous = 0;
    bool leadPending = false;
    const ClauseQuoter* quoter = nullptr;
    int startUnit = -1;
    std::size_t startByte = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        // The sentinel at the end is never a word character and ends any open quoter.
        const unsigned char c = i < n ? static_cast<unsigned char>(text[i]) : 'x';
        const bool word = i < n && !leadPending && tables.IsWordChar(c);
        bool closingTest = true;
        if (word) {
            if (startUnit < 0 && quoter == nullptr) {
                startUnit = u;
                startByte = i;
            }
        } else if (quoter == nullptr) {
            if (startUnit >= 0) {
                Record(startUnit, startByte, u - startUnit, std::string());
                startUnit = -1;
            }
            // The byte that ended a word is tested here too, so a quoter can open directly after a
            // word.
            const ClauseQuoter* opened = i < n ? tables.QuoterOpenedBy(c) : nullptr;
            if (opened) {
                quoter = opened;
                startUnit = u;
                startByte = i;
                // Without this, a quoter with the same opening and closing character would close
                // on its own first byte.
                closingTest = false;
            }
        }
        if (closingTest && quoter != nullptr) {
            const ClauseQuoter* closer = i < n ? tables.QuoterClosedBy(c) : nullptr;
            const bool lineEnd = i == n || (richVersionHigh ? c == '\r' : (c == '\n' && previous == '\r'));
            if (closer == quoter || lineEnd) {
                // The + 1 takes in the closing character: a quoted ab opens at unit 0, closes at
                // unit 3 and has length 4.
                int length = u - startUnit + 1;
                // A line break does not belong to the clause. With an unclosed quote before ab, CR
                // at unit 3 gives 4 - 1 = 3, and on a version-1.0 control LF at unit 4 gives 5 - 2
                // = 3.
                if (lineEnd)
                    length -= richVersionHigh ? 1 : 2;
                Record(startUnit, startByte, length, quoter->name);
                quoter = nullptr;
                startUnit = -1;
            }
        }
        // Advance: a trail byte counts nothing on a version-2.0 control.
        if (richVersionHigh && leadPending) {
            leadPending = false;
        } else {
            ++u;
            if (richVersionHigh ? platform::isLeadByte(cp, c) : c >= 0x80)
                leadPending = true;
        }
        previous = c;
    }
}

} // namespace kq::qnt
