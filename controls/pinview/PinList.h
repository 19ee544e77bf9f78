// The pin list's rows, lock sets and texts: what the control's methods do to the grid, without
// the window. The dialog adds the in-place alias edit, the popup menus and the timer.
#pragma once

#include "controls/pinview/PinGridModel.h"

#include <set>
#include <string>

namespace kq {

// Group menu items.
inline constexpr int kGroupUse = 32768;
inline constexpr int kGroupDoNotUse = 32769;
inline constexpr int kGroupIn = 32770;
inline constexpr int kGroupOut = 32771;
inline constexpr int kGroupClearAlias = 32772;
// The group menus: with the Use items, and without them.
inline constexpr int kMenuGroupSet = 208;
inline constexpr int kMenuGroupSetHideUse = 209;

// Pixels the alias column leaves free at the right of the grid.
inline constexpr int kAliasColumnSlack = 23;

class PinList {
public:
    explicit PinList(PinGridModel& grid) : m_grid(grid) {}

    // The host's methods.
    std::string Output() const;
    void UseAll() { setUse(allRows(), 1); }
    void UseAllNot() { setUse(allRows(), 0); }
    void OutAll() { setDirection(allRows(), "Out"); }
    void InAll() { setDirection(allRows(), "In"); }
    std::string GetErrorCode() const;
    void InLock(const std::string& pins);
    void OutLock(const std::string& pins);
    // False when the text was rejected: the rows keep their state.
    bool SetState(const std::string& state);
    std::string GetState() const;
    void FreeAllLocks();
    // False (and nothing changes) for Use TRUE, which only the FALSE form supports.
    bool UseLock(bool use, const std::string& pins);
    void Start(int pinCount, bool hideUse);
    void EnableUse(bool enable);

    // The column of a key ("use", "name", "io", "alias", "group"); -1 when absent.
    int Column(const std::string& key) const;
    // Width of the alias column for a grid client width.
    int AliasWidth(int clientWidth) const;

    // The grid's messages. A mark click on the I/O column flips the direction; on the group
    // column it remembers the group and asks for its menu (true).
    bool CellClicked(int row, int column);
    void CheckToggled(int row, int column);
    int GroupMenu() const { return m_hideUse || !m_useEnabled ? kMenuGroupSetHideUse : kMenuGroupSet; }
    int GroupFirstRow() const { return m_groupFirstRow; }
    // An item of the group menu on the eight rows of the remembered group.
    void GroupCommand(int id);
    // The next row that takes the alias edit on Enter: used and not locked, after the given row,
    // wrapping once; -1 when there is none other.
    int NextEditRow(int row) const;

    bool HideUse() const { return m_hideUse; }
    bool UseEnabled() const { return m_useEnabled; }
    const std::set<int>& InLockSet() const { return m_inLock; }
    const std::set<int>& OutLockSet() const { return m_outLock; }
    const std::set<int>& UseLockSet() const { return m_useLock; }
    PinGridModel& Grid() { return m_grid; }

private:
    struct RowRange {
        int first, end;
    };
    RowRange allRows() const { return {0, m_grid.GetRowCount()}; }
    void setUse(RowRange rows, int state);
    void setDirection(RowRange rows, const char* text);
    bool anyLock(int pin) const;

    PinGridModel& m_grid;
    std::set<int> m_inLock, m_outLock, m_useLock;
    bool m_hideUse = false;
    bool m_useEnabled = true;
    int m_groupFirstRow = 0;
};

} // namespace kq
