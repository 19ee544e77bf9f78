// The whole editor text: the list of lines, loading and saving through the double-byte splitter,
// line lookup, positions and pixels, leading blanks, the search loop and the edit primitive.
#pragma once

#include "editor/engine/CEdtNPosition.h"
#include "editor/engine/CEdtXJChar.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kq::edt {

class CEdtDisplayStyle;
class CEdtEViewCore;
class CEdtFCState;
class CEdtHGXJChar;
struct stcFINDGJCHAR;

// What a load did that saving would not give back byte for byte. A file line longer than 2048
// characters continues on the next line of the text and is saved as separate lines.
struct CEdtLoadNotes {
    int cutLines = 0;      // text lines that end where the loader cut a long line
    int firstCutLine = -1; // index of the first of them
    int nulBytes = 0;      // NUL bytes of the file; kept as cells and saved back as NUL bytes
    bool Changes() const { return cutLines > 0; }
};

class CEdtGXJChar {
public:
    using LinePtr = std::unique_ptr<CEdtXJChar>;

    CEdtGXJChar() = default;
    CEdtGXJChar(const CEdtGXJChar&) = delete;
    CEdtGXJChar& operator=(const CEdtGXJChar&) = delete;
    virtual ~CEdtGXJChar();

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    const std::vector<LinePtr>& Lines() const { return m_lines; }

    // Loading replaces the whole text, or leaves it as it was and returns 0 when the bytes cannot
    // be read. `bytes` stands for an open file read from its start.
    int JFLoad(CEdtEViewCore& view, std::string_view bytes, int applyScrollSizes, int firstLineColumn,
               int colourLines, int resetSelection, int redrawAll, int moveCaret, int scanDefinitions,
               int adjustCase);
    int JFLoad(CEdtEViewCore& view, const std::string& path, int applyScrollSizes, int colourLines,
               int resetSelection, int redrawAll, int moveCaret, int scanDefinitions, int adjustCase);
    // Lines packed, CR LF after every line but the last.
    void JFSave(std::string& file) const;
    // Writes through a temporary file renamed over the target, so that a failed save never leaves
    // half a file; 0 when the file cannot be written.
    int JFSave(const std::string& path) const;
    const CEdtLoadNotes& GetLoadNotes() const { return m_loadNotes; }

    void RemoveGXJChar(int = 0);
    CEdtXJChar* XJCIndexToXJChar_(int index, int* position = nullptr) const;
    int XJCIndexToJCCount_(int index, int absent) const;
    CEdtXJChar* GetFirstXJChar() const { return m_lines.empty() ? nullptr : m_lines.front().get(); }
    void GetLastNPosition(CEdtNPosition& out) const;

    int NPositionToUJChar(const CEdtNPosition& pos, EdtCharCell& cell) const;
    int NPositionToGXJChar(const CEdtNPosition& pos, CEdtGXJChar& other) const;
    void MakeSTLine(const EdtCharCell& cell);
    void MakeSTLine(unsigned char lead, unsigned char ch, signed char cls) { MakeSTLine({lead, ch, cls}); }
    std::string GetSTLine() const;
    void GetTLText(int index, std::string& out) const;

    // Inserts a line after `position` (-1: at the head) and moves the position to it.
    void AddTLine(int& position, std::string_view cells);
    void InsertLine(int index, LinePtr line);
    void AppendLine(LinePtr line) { m_lines.push_back(std::move(line)); }
    void RemoveLine(int index);
    int RemoveTLines(int first, int last);
    void CopyGXJChar(const CEdtGXJChar& other);
    void EvenAddEmptyTLine(int extra);

    // Positions and pixels.
    void NPositionToSBJCPoint_(const CEdtDisplayStyle& style, const CEdtNPosition& pos, int& x, int& y) const;
    void NPositionToSBICPoint_(const CEdtDisplayStyle& style, const CEdtNPosition& pos, int& x, int& y) const;
    void SBVRPointToNPosition_(const CEdtDisplayStyle& style, int x, int y, int nearest,
                               CEdtNPosition& out) const;
    int SBVRyToXJCIndex(const CEdtDisplayStyle& style, int y) const;

    // Width of the leading blanks: a tab counts `tabWeight`, a space 1.
    static int XJCharToFSACount(const CEdtXJChar& line, int tabWeight, int skip);
    int XJCIndexToFSACount(int index, int tabWeight) const;

    void RCIAssignByXJCIndex(CEdtEViewCore& view, int index);
    void QSearchGXJChar(stcFINDGJCHAR& request);

    std::string GetGXJCharExp() const;

    // The edit primitive: every change of a view's text goes through it (kinds 100, 101, 102).
    // It refuses, changing nothing and returning false, an edit after which a line would hold
    // more than kMaxLineChars characters.
    bool KModify(CEdtEViewCore& view, int kind, int inverted, const CEdtFCState& selection,
                 const CEdtHGXJChar* fragment, int moveCaret, int applyV, int applyH, int scrollMode);
    // Whether every line that such an edit leaves stays within kMaxLineChars.
    bool KModifyFits(int kind, int inverted, const CEdtFCState& selection,
                     const CEdtHGXJChar* fragment) const;

    int m_widestLineWidth = 0;
    int m_deferredColumn = 0;
    std::string m_searchCache;

protected:
    std::vector<LinePtr> m_lines;
    CEdtLoadNotes m_loadNotes;

private:
    template <typename Reader>
    int load(CEdtEViewCore& view, Reader&& read, long long length, int applyScrollSizes, int firstLineColumn,
             int colourLines, int resetSelection, int redrawAll, int moveCaret, int scanDefinitions,
             int adjustCase);
};

// Size of the blocks in which files are read.
constexpr int kLoadBlockBytes = 10240;

} // namespace kq::edt
