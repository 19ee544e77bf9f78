// A text position (line, character; both 0-based, counted in cells) and its store form.
#pragma once

#include <string>

namespace kq {
class CFxAssignGroup;
}

namespace kq::edt {

class CEdtNPosition {
public:
    CEdtNPosition() = default;
    CEdtNPosition(int line, int character) : m_line(line), m_char(character) {}
    CEdtNPosition(const CEdtNPosition&) = default;
    CEdtNPosition& operator=(const CEdtNPosition&) = default;
    virtual ~CEdtNPosition() = default;

    void SetNPosition(int line, int character) {
        m_line = line;
        m_char = character;
    }
    void CopyNPosition(const CEdtNPosition& other) { *this = other; }
    int IsNPositionSame(const CEdtNPosition& other) const {
        return m_line == other.m_line && m_char == other.m_char ? 1 : 0;
    }
    // 1 when this position lies after the other, -1 before, 0 equal.
    int CompareNPosition(const CEdtNPosition& other) const;
    std::string GetNPositionExp() const;
    // Stored as "line,character" in decimal.
    void AGCacheNPosition(const std::string& key, CFxAssignGroup& store) const;
    void AGParseNPosition(const std::string& key, const CFxAssignGroup& store);

    bool operator==(const CEdtNPosition& o) const { return IsNPositionSame(o) != 0; }
    bool operator<(const CEdtNPosition& o) const { return CompareNPosition(o) < 0; }

    int m_line = -1;
    int m_char = -1;
};

} // namespace kq::edt
