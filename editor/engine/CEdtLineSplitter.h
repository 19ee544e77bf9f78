// The splitter that turns the bytes of a file into lines of character cells: CR LF or a lone LF
// ends a line, a double-byte character is never split, a lead byte pairs only with a byte that can
// be its second byte, and no line passes 2048 characters.
#pragma once

#include "editor/engine/CEdtLoadNotes.h"
#include "editor/engine/CEdtXJChar.h"
#include "editor/engine/EngineText.h"

#include <memory>
#include <string>
#include <vector>

namespace kq::edt {

class CEdtDisplayStyle;

// Where finished lines go.
struct CEdtSplitSink {
    std::vector<std::unique_ptr<CEdtXJChar>> lines;
    int widest = 0;
    CEdtLoadNotes notes;
};

enum SplitState : int { kSplitNormal = 1, kSplitLeadHeld = 2, kSplitCrHeld = 3 };
enum SplitResult : int {
    kSplitCells = 1,
    kSplitLineEnd = 2,
    kSplitHeld = 3,
    kSplitCellsHeld = 4,
    kSplitCellsLineEnd = 5
};

class CEdtLineSplitter {
public:
    CEdtLineSplitter(const CEdtDisplayStyle& style, int firstLineColumn, int codePage);
    CEdtLineSplitter(const CEdtLineSplitter&) = delete;
    CEdtLineSplitter& operator=(const CEdtLineSplitter&) = delete;
    virtual ~CEdtLineSplitter() = default;

    // One byte: produces up to two cells into `cells` and says what happened.
    int ClassifyByte(unsigned char b, bool mayWait, EdtCharCell cells[2], int& produced);
    void Feed(const unsigned char* bytes, std::size_t n, bool final, CEdtSplitSink& sink);
    // The line still being built, or null; the caller takes it.
    std::unique_ptr<CEdtXJChar> TakeLine();
    bool HoldsLine() const { return m_holding; }

private:
    void appendCell(const EdtCharCell& c, CEdtSplitSink& sink);
    void finishLine(CEdtSplitSink& sink, bool cut);

    const CEdtDisplayStyle& m_style;
    LeadByteTable m_lead;
    bool m_plain[256] = {}; // a byte that is one whole cell by itself in the normal state
    bool m_trail[256] = {}; // a byte that pairs with a held lead byte
    std::string m_cells;    // the line being built
    int m_width = 0;
    bool m_holding = true;
    int m_state = kSplitNormal;
    unsigned char m_heldLead = 0;
    int m_firstLineColumn = 0;
};

} // namespace kq::edt
