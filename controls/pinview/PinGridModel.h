// The pin grid's cells without the window: per-cell records with flags and colours, the columns,
// and what a left click on a cell does. The grid window draws from it and sends its messages.
#pragma once

#include "framework/FxSystemUtil.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kq {

inline constexpr COLORREF PinRgb(int r, int g, int b) {
    return static_cast<COLORREF>(r | g << 8 | b << 16);
}

// Messages of the grid to its parent.
inline constexpr int WM_XLISTCTRL_CELL_CLICKED = 0xA21;
inline constexpr int WM_XLISTCTRL_CHECK_TOGGLED = 0xA22;
inline constexpr int WM_XLISTCTRL_EDIT_BEGIN = 0xA23;
inline constexpr int WM_XLISTCTRL_SCROLLED = 0xA24;
// Registered by name on the original platform; here a number of its own outside the others.
inline constexpr const char* kCheckboxClickedName = "WM_XLISTCTRL_CHECKBOX_CLICKED";
inline constexpr int WM_XLISTCTRL_CHECKBOX_CLICKED = 0xC000;

// Mark bitmaps of the pin list: the direction toggle and the group menu, 14 x 13 pixels.
inline constexpr int kMarkDirection = 203;
inline constexpr int kMarkGroup = 206;
inline constexpr int kMarkWidth = 14;
inline constexpr int kMarkHeight = 13;

enum class PinAlign { Left, Right, Centre };

struct PinCellRecord {
    bool enabled = true;
    bool bold = false;
    int bitmap = 0; // 0: no mark
    bool shownWhenDisabled = false;
    bool keepColour = false;
    bool editable = false;
    bool locked = false;
    COLORREF textColour = 0;
    COLORREF backColour = 0xFFFFFF;
    int check = -1; // -1 no check box, 0 unchecked, 1 checked
};

struct PinGridColumn {
    std::string header;
    int width = 0;
    PinAlign align = PinAlign::Left;
};

// What one left click did, in the order the grid tells its parent.
struct PinGridClick {
    bool swallowed = false;    // locked row, disabled column or a row without records: no selection
    bool cellClicked = false;  // WM_XLISTCTRL_CELL_CLICKED
    bool checkClicked = false; // WM_XLISTCTRL_CHECKBOX_CLICKED, then WM_XLISTCTRL_CHECK_TOGGLED
    bool editBegin = false;    // WM_XLISTCTRL_EDIT_BEGIN (posted)
};

class PinGridModel {
public:
    // Colours of the system, refreshed on a system colour change.
    COLORREF windowColour = 0xFFFFFF;
    COLORREF windowTextColour = 0;
    COLORREF disabledColour = PinRgb(200, 200, 225);
    // Called with the row after a change that needs a repaint; -1: the whole grid.
    std::function<void(int row)> changed;

    // Columns.
    int InsertColumn(int index, const std::string& header, PinAlign align, int width);
    void FxDeleteAllColumns();
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const PinGridColumn& GetColumn(int column) const { return m_columns.at(column); }
    void SetColumnWidth(int column, int width);
    // The override wins over the header's format.
    void SetColumnAlign(int column, PinAlign align);
    PinAlign GetCellAlign(int column) const;
    void SetColumnDisabled(int column, bool disabled);
    bool IsColumnDisabled(int column) const { return m_disabledColumns.count(column) != 0; }

    // Rows: each owns one record per column that existed when it was inserted.
    int InsertRow(int row, const std::string& text);
    void DeleteAllRows();
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    bool HasRecords(int row) const;

    bool SetCellText(int row, int column, const std::string& text);
    std::string GetCellText(int row, int column) const;
    bool SetCheck(int row, int column, int state);
    int GetCheck(int row, int column) const;
    bool SetRowEnabled(int row, bool enabled);
    bool GetRowEnabled(int row) const;
    bool SetRowLocked(int row);
    bool GetRowLocked(int row) const;
    bool SetCellBitmap(int row, int column, int bitmap, bool shownWhenDisabled);
    bool SetBold(int row, int column, bool bold);
    bool SetKeepColour(int row, int column, bool keep);
    bool SetEditable(int row, int column, bool editable);
    // The record of a cell, or null outside the grid.
    const PinCellRecord* GetRecord(int row, int column) const;

    // A cell's mark is drawn and clickable.
    bool IsMarkShown(int row, int column) const;
    // The text colour a cell is drawn in, before selection colours.
    COLORREF GetTextColour(int row, int column) const;

    // A left click on a cell (row -1: below the rows; column -1: beside the columns); inMark: the
    // point lies in the cell's mark rectangle. Toggles a check box as the grid does.
    PinGridClick LeftClick(int row, int column, bool inMark);

    void SysColorChange(COLORREF window, COLORREF windowText, COLORREF greyText);

private:
    struct Row {
        std::vector<std::string> texts;
        std::vector<PinCellRecord> records;
    };
    PinCellRecord* record(int row, int column, bool needColumn = true);
    const PinCellRecord* record(int row, int column, bool needColumn = true) const;
    void notify(int row) const {
        if (changed)
            changed(row);
    }

    std::vector<PinGridColumn> m_columns;
    std::vector<Row> m_rows;
    std::set<int> m_disabledColumns;
    std::vector<std::pair<int, PinAlign>> m_alignOverrides;
};

// The pin numbers of a list: split at the separator with empty items kept, each item's leading
// decimal integer (leading spaces and a sign allowed, 0 without digits).
void FxParsePinSet(const std::string& text, std::set<int>& set, const std::string& separator);

} // namespace kq
