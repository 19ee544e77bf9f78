// One line of the editor text: its character cells, cached pixel width and scope mark.
#pragma once

#include "editor/engine/EdtCharCell.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kq::edt {

class CEdtDisplayStyle;
class CEdtEditContext;
class CEdtGXJChar;
struct stcFINDGJCHAR;

// Where a line stands relative to procedure blocks.
enum LineScopeMark : int { kScopeOutside = 1, kScopeFirst = 2, kScopeEnd = 3, kScopeInside = 4 };

// Invariant: m_cells.size() is a multiple of 3; cell i occupies bytes 3i, 3i+1, 3i+2.
class CEdtXJChar {
public:
    CEdtXJChar() = default;
    CEdtXJChar(const char* cells, int count) : m_cells(cells, static_cast<std::size_t>(count) * kCellBytes) {}
    CEdtXJChar(const CEdtXJChar&) = default;
    CEdtXJChar& operator=(const CEdtXJChar&) = default;
    virtual ~CEdtXJChar() = default;

    int GetCount() const { return static_cast<int>(m_cells.size() / kCellBytes); }
    const std::string& Cells() const { return m_cells; }
    std::string& MutableCells() { return m_cells; }
    EdtCharCell CellAt(int i) const {
        const char* p = m_cells.data() + static_cast<std::size_t>(i) * kCellBytes;
        return {static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]),
                static_cast<signed char>(p[2])};
    }
    void SetClassAt(int i, signed char cls) { m_cells[static_cast<std::size_t>(i) * kCellBytes + 2] = cls; }
    // The cells from `first`, `count` of them (-1: to the end), as raw cell bytes.
    std::string CellsPart(int first, int count = -1) const;
    void AppendCell(const EdtCharCell& c) {
        m_cells.push_back(static_cast<char>(c.lead));
        m_cells.push_back(static_cast<char>(c.ch));
        m_cells.push_back(static_cast<char>(c.cls));
    }
    void AppendCells(std::string_view cells) { m_cells.append(cells); }
    void AppendCells(const CEdtXJChar& other) { m_cells.append(other.m_cells); }
    // Keeps the first n characters.
    void Truncate(int n) {
        if (n < GetCount())
            m_cells.resize(static_cast<std::size_t>(n < 0 ? 0 : n) * kCellBytes);
    }
    void InsertCells(int at, std::string_view cells) {
        m_cells.insert(static_cast<std::size_t>(at) * kCellBytes, cells);
    }
    void EraseCells(int at, int count) {
        m_cells.erase(static_cast<std::size_t>(at) * kCellBytes,
                      static_cast<std::size_t>(count) * kCellBytes);
    }

    // The line packed to bytes: each cell's lead byte when not 0, then its character byte. A NUL
    // cell packs as a NUL byte, so that nothing of a loaded file is lost by packing.
    std::string GUJCPressXJCharWhole() const { return GUJCPressXJCharPart(0, GetCount()); }
    std::string GUJCPressXJCharPart(int first, int count) const;
    void GUJCPressAndAppendToFile(std::string& file) const;

    int CalcFPWSum_(const CEdtDisplayStyle& style, int n) const;
    int SBVRxToJCIndex_(const CEdtDisplayStyle& style, int x, int nearest, int* rest) const;

    void RCIAssignXJChar(CEdtEditContext& view, int adjustCase);
    void QSearchXJChar(CEdtGXJChar& text, stcFINDGJCHAR& request) const;

    // Definition scan of one line.
    void SKCheck(CEdtEditContext& view, int index);
    void SVXDParse(CEdtEditContext& view, int index, int dimLine, int start);
    void NKDParse(CEdtEditContext&, int) {}
    std::string GetZSPString(int index, CEdtEditContext& view) const;

    std::string GetXJCharExp() const { return GUJCPressXJCharPart(0, std::min(15, GetCount())); }

    int m_pixelWidth = 0;
    int m_scopeMark = kScopeOutside;

private:
    std::string m_cells;
};

} // namespace kq::edt
