// The pin grid's cell records, columns and click rules.
#include "controls/pinview/PinGridModel.h"

#include "framework/FxStrings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace kq {

// Keeps the grid's columns and rows, answers how a cell is to be drawn, and decides what a left
// click does. A row gets its records from the columns present when it is inserted, so columns have
// to be set up before rows. Whether a row is enabled or locked is stored in its column 0 record,
// and the other cells of the row follow it. Changes that affect drawing are reported through the
// changed callback, with a row number or -1 for the whole grid.
int PinGridModel::InsertColumn(int index, const std::string& header, PinAlign align, int width) {
    index = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + index, PinGridColumn{header, width, align});
    notify(-1);
    return index;
}

void PinGridModel::FxDeleteAllColumns() {
    m_columns.clear();
    m_alignOverrides.clear();
    notify(-1);
}

void PinGridModel::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount())
        return;
    m_columns[column].width = std::max(0, width);
    notify(-1);
}

void PinGridModel::SetColumnAlign(int column, PinAlign align) {
    // An existing override is replaced in place, so a column has at most one entry. No repaint is
    // requested here.
    for (auto& [c, a] : m_alignOverrides)
        if (c == column) {
            a = align;
            return;
        }
    m_alignOverrides.emplace_back(column, align);
}

PinAlign PinGridModel::GetCellAlign(int column) const {
    for (const auto& [c, a] : m_alignOverrides)
        if (c == column)
            return a;
    return column >= 0 && column < GetColumnCount() ? m_columns[column].align : PinAlign::Left;
}

void PinGridModel::SetColumnDisabled(int column, bool disabled) {
    if (disabled)
        m_disabledColumns.insert(column);
    else
        m_disabledColumns.erase(column);
    notify(-1);
}

int PinGridModel::InsertRow(int row, const std::string& text) {
    if (row < 0)
        return -1;
    // A row past the end is appended: row 9 in a grid of 3 rows becomes row 3, and that real index
    // is returned.
    row = std::min(row, GetRowCount());
    Row r;
    // At least one text is kept even without columns, so that the write to texts[0] is valid. The
    // records have no such minimum, which is how a row without records comes about.
    r.texts.resize(std::max(1, GetColumnCount()));
    r.texts[0] = text;
    r.records.resize(GetColumnCount());
    for (PinCellRecord& rec : r.records) {
        rec.textColour = windowTextColour;
        rec.backColour = windowColour;
    }
    m_rows.insert(m_rows.begin() + row, std::move(r));
    notify(-1);
    return row;
}

void PinGridModel::DeleteAllRows() {
    m_rows.clear();
    notify(-1);
}

bool PinGridModel::HasRecords(int row) const {
    return row >= 0 && row < GetRowCount() && !m_rows[row].records.empty();
}

// With needColumn the column must still exist in the grid; without it, a record held by the row is
// enough. Null covers every index outside these limits, and the setters turn it into false.
const PinCellRecord* PinGridModel::record(int row, int column, bool needColumn) const {
    if (row < 0 || row >= GetRowCount() || column < 0)
        return nullptr;
    if (needColumn && column >= GetColumnCount())
        return nullptr;
    const Row& r = m_rows[row];
    return column < static_cast<int>(r.records.size()) ? &r.records[column] : nullptr;
}

PinCellRecord* PinGridModel::record(int row, int column, bool needColumn) {
    // Shares the const lookup; casting const away is allowed because this overload runs only on a
    // non-const model.
    return const_cast<PinCellRecord*>(std::as_const(*this).record(row, column, needColumn));
}

const PinCellRecord* PinGridModel::GetRecord(int row, int column) const {
    return record(row, column);
}

bool PinGridModel::SetCellText(int row, int column, const std::string& text) {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return false;
    auto& texts = m_rows[row].texts;
    // The column may have been inserted after the row, so the texts grow on demand. Records do not
    // grow with them.
    if (column >= static_cast<int>(texts.size()))
        texts.resize(column + 1);
    texts[column] = text;
    notify(row);
    return true;
}

std::string PinGridModel::GetCellText(int row, int column) const {
    if (row < 0 || row >= GetRowCount() || column < 0)
        return {};
    const auto& texts = m_rows[row].texts;
    return column < static_cast<int>(texts.size()) ? texts[column] : std::string();
}

bool PinGridModel::SetCheck(int row, int column, int state) {
    PinCellRecord* rec = record(row, column);
    if (!rec)
        return false;
    rec->check = state;
    notify(row);
    return true;
}

int PinGridModel::GetCheck(int row, int column) const {
    const PinCellRecord* rec = record(row, column);
    return rec ? rec->check : -1;
}

// Fails on a row without records, since there is no column 0 record to hold the flag.
bool PinGridModel::SetRowEnabled(int row, bool enabled) {
    PinCellRecord* rec = record(row, 0);
    if (!rec)
        return false;
    rec->enabled = enabled;
    notify(row);
    return true;
}

bool PinGridModel::GetRowEnabled(int row) const {
    const PinCellRecord* rec = record(row, 0);
    return rec && rec->enabled;
}

bool PinGridModel::SetRowLocked(int row) {
    PinCellRecord* rec = record(row, 0);
    if (!rec)
        return false;
    // No setter clears this flag, so a row stays locked until the rows are deleted.
    rec->locked = true;
    notify(row);
    return true;
}

bool PinGridModel::GetRowLocked(int row) const {
    const PinCellRecord* rec = record(row, 0);
    return rec && rec->locked;
}

bool PinGridModel::SetCellBitmap(int row, int column, int bitmap, bool shownWhenDisabled) {
    PinCellRecord* rec = record(row, column, false);
    if (!rec)
        return false;
    rec->bitmap = bitmap;
    rec->shownWhenDisabled = shownWhenDisabled;
    notify(row);
    return true;
}

bool PinGridModel::SetBold(int row, int column, bool bold) {
    PinCellRecord* rec = record(row, column);
    if (!rec)
        return false;
    rec->bold = bold;
    notify(row);
    return true;
}

bool PinGridModel::SetKeepColour(int row, int column, bool keep) {
    PinCellRecord* rec = record(row, column, false);
    if (!rec)
        return false;
    // Changes the stored flag without a notification; a caller that needs the new colour at once
    // must cause the repaint itself.
    rec->keepColour = keep;
    return true;
}

bool PinGridModel::SetEditable(int row, int column, bool editable) {
    PinCellRecord* rec = record(row, column, false);
    if (!rec)
        return false;
    rec->editable = editable;
    return true;
}

bool PinGridModel::IsMarkShown(int row, int column) const {
    const PinCellRecord* rec = record(row, column, false);
    // A mark in a disabled row shows only if it was set with shownWhenDisabled. LeftClick uses the
    // same test, so a hidden mark cannot be clicked.
    return rec && rec->bitmap != 0 && (GetRowEnabled(row) || rec->shownWhenDisabled);
}

COLORREF PinGridModel::GetTextColour(int row, int column) const {
    const PinCellRecord* rec = record(row, column, false);
    if (!rec)
        return windowTextColour;
    // A disabled row turns all its cells to the disabled colour, except those marked keepColour.
    return !GetRowEnabled(row) && !rec->keepColour ? disabledColour : rec->textColour;
}

// Works out the result and toggles the check box, but sends no messages itself; the flags tell the
// caller which ones are due. One click can set several flags.
PinGridClick PinGridModel::LeftClick(int row, int column, bool inMark) {
    PinGridClick click;
    if (row < 0 || row >= GetRowCount())
        return click;
    // Tested first, so that a swallowed click changes nothing and reports nothing else.
    if (!HasRecords(row) || GetRowLocked(row) || (column >= 0 && IsColumnDisabled(column))) {
        click.swallowed = true;
        return click;
    }
    if (column >= 0 && inMark && IsMarkShown(row, column))
        click.cellClicked = true;
    PinCellRecord* rec = record(row, column);
    // A value of -1 means no check box, so such a cell is left alone.
    if (rec && (rec->check == 0 || rec->check == 1)) {
        // In a disabled row only the box in column 0 can flip, which lets the user switch the row
        // back on through it. Example: check 0 in column 0 of a disabled row becomes 1, and
        // checkClicked is set.
        if (GetRowEnabled(row) || column == 0)
            rec->check = rec->check ? 0 : 1;
        notify(row);
        click.checkClicked = true;
    }
    // The row's enabled flag is not altered by the toggle above, so this test sees the state from
    // before the parent handles the click.
    if (rec && rec->editable && GetRowEnabled(row))
        click.editBegin = true;
    return click;
}

void PinGridModel::SysColorChange(COLORREF window, COLORREF windowText, COLORREF greyText) {
    windowColour = window;
    windowTextColour = windowText;
    disabledColour = greyText;
    notify(-1);
}

// The set is cleared first, so each call replaces the earlier numbers. Repeated numbers collapse:
// "3, 5,3" with a comma gives 3 and 5.
void FxParsePinSet(const std::string& text, std::set<int>& set, const std::string& separator) {
    set.clear();
    StringArray items;
    FxSplitByString(items, text, separator, false, false);
    for (const std::string& item : items) {
        const long v = std::strtol(item.c_str(), nullptr, 10);
        // Where long is wider than int, the clamp keeps a huge number from wrapping round to some
        // other pin in the cast.
        set.insert(static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX)));
    }
}

} // namespace kq
