// The whole editor text: the list of lines, loading and saving through the double-byte splitter,
// line lookup, positions and pixels, leading blanks, the search loop and the edit primitive.
#pragma once

#include "editor/engine/CEdtLoadNotes.h"
#include "editor/engine/CEdtNPosition.h"
#include "editor/engine/CEdtXJChar.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kq::edt {

class CEdtDisplayStyle;
class CEdtEditContext;
class CEdtFCState;
class CEdtHGXJChar;
struct stcFINDGJCHAR;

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
    int JFLoad(CEdtEditContext& view, std::string_view bytes, int applyScrollSizes, int firstLineColumn,
               int colourLines, int resetSelection, int redrawAll, int moveCaret, int scanDefinitions,
               int adjustCase);
    int JFLoad(CEdtEditContext& view, const std::string& path, int applyScrollSizes, int colourLines,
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
    // Copies the characters of this text that `selection` selects into `fragment`; 0 (empty
    // fragment) when nothing is selected or a line of the selection does not exist.
    int ExtractText(const CEdtFCState& selection, CEdtGXJChar& fragment) const;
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

    void RCIAssignByXJCIndex(CEdtEditContext& view, int index);
    // Re-colours every line, whether shown or not.
    void RecolourAllLines(CEdtEditContext& view, int adjustCase);
    void QSearchGXJChar(stcFINDGJCHAR& request);

    std::string GetGXJCharExp() const;

    // The edit primitive: every change of a view's text goes through it (kinds 100, 101, 102).
    // It refuses, changing nothing and returning false, an edit after which a line would hold
    // more than kMaxLineChars characters.
    bool KModify(CEdtEditContext& view, int kind, int inverted, const CEdtFCState& selection,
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
    int load(CEdtEditContext& view, Reader&& read, long long length, int applyScrollSizes,
             int firstLineColumn, int colourLines, int resetSelection, int redrawAll, int moveCaret,
             int scanDefinitions, int adjustCase);
};

// Size of the blocks in which files are read.
constexpr int kLoadBlockBytes = 10240;

} // namespace kq::edt
