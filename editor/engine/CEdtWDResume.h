// Colouring: the division of a line into word runs, the label test, the colour classes the runs
// give the cells, canonical letter case, and the view's edit state that defers re-colouring while
// typing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kq::edt {

class CEdtEditContext;
class CEdtXJChar;

enum EditorColorClass : int {
    kClassText = 0,
    kClassKeyword = 1,
    kClassComment = 2,
    kClassString = 3,
    kClassFunction = 4,
    kClassVariable = 5,
    kClassLabel = 6,
    kClassDefine = 7,
    kClassNumber = 8
};

enum WordRunKind : int {
    kRunAlnum = 1,
    kRunMisc = 2,
    kRunQuoted = 3,
    kRunRemarked = 4,
    kRunDBC = 5,
    kRunEnd = 6
};

const char* WordRunKindName(int kind);

struct CEdtWordRun {
    int kind = 0;
    int length = 0;
    int start = 0;
    std::string text;
};

// A character value classified in place of another (the declaration parser maps "(" and ")" to
// the double quote).
using CharMap = std::map<unsigned char, unsigned char>;

class CEdtWDResume {
public:
    explicit CEdtWDResume(CEdtEditContext* view) : m_view(view) {}
    CEdtWDResume(const CEdtWDResume&) = delete;
    CEdtWDResume& operator=(const CEdtWDResume&) = delete;
    virtual ~CEdtWDResume() = default;

    void WDivide(const CEdtXJChar& line, int keepText, const CharMap* map, int start);
    void RCIAssignTLine(CEdtXJChar& line, int adjustCase);
    int JCIndexToWDAKind(int index, int* runIndex) const;
    std::string GetWDResumeExp() const;
    void RemoveWDResume() { m_runs.clear(); }

    const std::vector<CEdtWordRun>& Runs() const { return m_runs; }

private:
    CEdtEditContext* m_view;
    std::vector<CEdtWordRun> m_runs;
    int m_keepText = 0;
};

// A name followed by ":" (a remark may follow); `name` receives the label's name.
int IsLabelLine(std::string_view text, CEdtEditContext& view, std::string& name);

// Is a name run: Alnum or DBC.
inline bool IsNameRun(int kind) {
    return kind == kRunAlnum || kind == kRunDBC;
}

class CEdtVEState {
public:
    virtual ~CEdtVEState() = default;
    // True while a typed edit is less than 1800 ms old.
    bool IsTimeRCIAEarly(std::uint32_t now) const {
        return m_lastEditTime != 0 && now - m_lastEditTime < 1800u;
    }
    int GetIECZLDistance() const { return m_compositionStart; }
    void SetIECZLDistance(int start) { m_compositionStart = start; }

    int m_editMode = 1; // 1 insert, 2 overwrite
    std::uint32_t m_lastEditTime = 0;
    std::string m_composition;
    int m_composing = 0;
    int m_compositionStart = -1;
};

} // namespace kq::edt
