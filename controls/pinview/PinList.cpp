// The pin list: rows built from the lock sets, bulk and group commands, the declaration lines and
// the state text.
#include "controls/pinview/PinList.h"

#include "controls/pinview/PinStateStore.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace kq {

namespace {

// Builds one grid row per pin, applies user and group commands to the rows, and turns them into
// declaration lines or a state text. The lock methods only store pin numbers; Start reads them
// while it rebuilds the rows, so locks must be set before Start to appear in the grid. The bulk
// helpers check the same sets each time they run. An enabled row stands for a used pin, and its
// check box, if there is one, is kept in step. Column positions shift when the use column is
// hidden, so they are looked up by key.
struct ColumnSpec {
    const char* key;
    const char* header;
    int width;
    PinAlign align;
};

constexpr ColumnSpec kColumns[] = {
    {"use", "Use", 35, PinAlign::Centre},   {"name", "Name", 50, PinAlign::Centre},
    {"io", "I/O", 55, PinAlign::Centre},    {"alias", "Note", 140, PinAlign::Left},
    {"group", "Group", 75, PinAlign::Left},
};

std::string capitalised(const std::string& text) {
    std::string s = platform::lowerAnsi(text);
    // Raises only an ASCII letter; any other first byte, such as the start of a multibyte
    // character, stays unchanged.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::string trimSpaces(const std::string& text) {
    const std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

} // namespace

// Gives the present position of a column: "name" is 1 normally and 0 with the use column hidden.
// The answer is -1 for an unknown key, for the hidden use column, and before the columns are
// inserted.
int PinList::Column(const std::string& key) const {
    int index = 0;
    for (const ColumnSpec& c : kColumns) {
        if (m_hideUse && std::string(c.key) == "use") {
            if (key == "use")
                return -1;
            continue;
        }
        if (key == c.key)
            return index < m_grid.GetColumnCount() ? index : -1;
        ++index;
    }
    return -1;
}

// Gives the alias column what the others leave over. With the starting widths the others take 35 +
// 50 + 55 + 75 = 215, so a client width of 400 leaves 185 less the slack. A narrow window gives 0.
int PinList::AliasWidth(int clientWidth) const {
    const int alias = Column("alias");
    int others = 0;
    for (int c = 0; c < m_grid.GetColumnCount(); ++c)
        if (c != alias)
            others += m_grid.GetColumn(c).width;
    return std::max(0, clientWidth - others - kAliasColumnSlack);
}

void PinList::Start(int pinCount, bool hideUse) {
    m_hideUse = hideUse;
    m_grid.DeleteAllRows();
    m_grid.FxDeleteAllColumns();
    int index = 0;
    for (const ColumnSpec& c : kColumns) {
        if (hideUse && std::string(c.key) == "use")
            continue;
        m_grid.InsertColumn(index++, c.header, c.align, c.width);
    }
    if (hideUse)
        m_grid.SetColumnAlign(Column("name"), PinAlign::Centre);

    // These lookups must follow the inserts, because Column answers -1 while the columns are
    // missing.
    const int use = Column("use"), name = Column("name"), io = Column("io"), alias = Column("alias"),
              group = Column("group");
    for (int n = 0; n < pinCount; ++n) {
        const int row = m_grid.InsertRow(n, "");
        if (use >= 0)
            m_grid.SetCheck(row, use, 0);
        m_grid.SetCellText(row, name, "P" + std::to_string(n));
        // A pin in both direction sets shows "In", since the in set is tested first.
        m_grid.SetCellText(row, io, m_inLock.count(n) ? "In" : "Out");
        // A direction lock is shown in bold and gets no toggle mark, so a click cannot change it.
        if (m_inLock.count(n) || m_outLock.count(n))
            m_grid.SetBold(row, io, true);
        else
            m_grid.SetCellBitmap(row, io, kMarkDirection, false);
        m_grid.SetEditable(row, alias, true);
        if (n % 8 == 0) {
            // The group label sits on every eighth row and its end is cut at the last pin: with 10
            // pins, row 0 reads " P0~P7" and row 8 " P8~P9".
            const int last = std::min(n + 7, pinCount - 1);
            m_grid.SetCellText(row, group, " P" + std::to_string(n) + "~P" + std::to_string(last));
            m_grid.SetKeepColour(row, group, true);
            m_grid.SetCellBitmap(row, group, kMarkGroup, true);
        }
        // Rows start out unused, which matches the unchecked box set above. CheckToggled depends
        // on the two agreeing.
        m_grid.SetRowEnabled(row, false);
        if (m_useLock.count(n)) {
            m_grid.SetRowLocked(row);
            // Replaces the direction written earlier, so this has to come after it.
            m_grid.SetCellText(row, io, "-");
        }
    }
}

// Writes one line per enabled row, with line breaks between lines but none at the end. Pin 3 with
// direction "In" and note "CLK" gives " Usepin 3,In,Clk"; without a note, the last comma is
// dropped too.
std::string PinList::Output() const {
    const int io = Column("io"), alias = Column("alias");
    std::string out;
    bool first = true;
    for (int n = 0; n < m_grid.GetRowCount(); ++n) {
        if (!m_grid.GetRowEnabled(n))
            continue;
        const std::string dir = capitalised(m_grid.GetCellText(n, io));
        const std::string note = trimSpaces(capitalised(m_grid.GetCellText(n, alias)));
        std::string line = " Usepin " + std::to_string(n) + "," + dir;
        if (!note.empty())
            line += "," + note;
        if (!first)
            out += "\r\n";
        out += line;
        first = false;
    }
    return out;
}

std::string PinList::GetErrorCode() const {
    return m_grid.GetRowCount() > 0 ? "success" : "no_pin_used";
}

void PinList::InLock(const std::string& pins) {
    FxParsePinSet(pins, m_inLock, ",");
}

void PinList::OutLock(const std::string& pins) {
    FxParsePinSet(pins, m_outLock, ",");
}

void PinList::FreeAllLocks() {
    m_inLock.clear();
    m_outLock.clear();
    m_useLock.clear();
}

bool PinList::UseLock(bool use, const std::string& pins) {
    if (use)
        return false;
    FxParsePinSet(pins, m_useLock, ",");
    return true;
}

// A disabled use column makes the grid swallow clicks on it, while setUse can still change the
// boxes. When the column is hidden, only the flag is remembered.
void PinList::EnableUse(bool enable) {
    const int use = Column("use");
    if (use >= 0)
        m_grid.SetColumnDisabled(use, !enable);
    m_useEnabled = enable;
}

bool PinList::anyLock(int pin) const {
    return m_inLock.count(pin) || m_outLock.count(pin) || m_useLock.count(pin);
}

// Sets check box and enabled flag together so that they cannot drift apart. The range may run past
// the last row and is cut there.
void PinList::setUse(RowRange rows, int state) {
    const int use = Column("use");
    for (int n = rows.first; n < rows.end && n < m_grid.GetRowCount(); ++n) {
        if (m_useLock.count(n))
            continue;
        if (use >= 0)
            m_grid.SetCheck(n, use, state);
        m_grid.SetRowEnabled(n, state != 0);
    }
}

// Skips a pin held by any of the three locks, whereas setUse skips only those in the use lock.
void PinList::setDirection(RowRange rows, const char* text) {
    const int io = Column("io");
    for (int n = rows.first; n < rows.end && n < m_grid.GetRowCount(); ++n)
        if (!anyLock(n))
            m_grid.SetCellText(n, io, text);
}

// Saves the row count and then numbered keys for each row, such as "io3" and "alias3", which
// SetState reads back by the same names.
std::string PinList::GetState() const {
    PinStateStore store;
    const int rows = m_grid.GetRowCount();
    const int use = Column("use"), io = Column("io"), alias = Column("alias");
    store.SetInt("count", rows);
    for (int n = 0; n < rows; ++n) {
        const std::string k = std::to_string(n);
        if (use >= 0)
            store.SetInt("use" + k, m_grid.GetCheck(n, use));
        store.SetString("io" + k, m_grid.GetCellText(n, io));
        store.SetString("alias" + k, m_grid.GetCellText(n, alias));
    }
    std::string text;
    store.ToText(text);
    return text;
}

bool PinList::SetState(const std::string& state) {
    PinStateStore store;
    // Parsing comes before any change, so a text that is refused leaves the rows untouched.
    if (!store.FromText(state))
        return false;
    const int use = Column("use"), io = Column("io"), alias = Column("alias");
    // Takes the smaller of saved and present rows: a state of 16 pins loaded into 8 rows fills
    // those 8, and surplus rows keep their contents. Without a saved count nothing is changed.
    const int count = std::min(store.GetInt("count", 0), m_grid.GetRowCount());
    for (int n = 0; n < count; ++n) {
        const std::string k = std::to_string(n);
        const int used = store.GetInt("use" + k, 0);
        if (use >= 0)
            m_grid.SetCheck(n, use, used);
        m_grid.SetRowEnabled(n, used != 0);
        m_grid.SetCellText(n, io, store.GetString("io" + k));
        m_grid.SetCellText(n, alias, store.GetString("alias" + k));
    }
    return true;
}

// Returns true only for the group column, after storing the row that GroupCommand will start from.
// The column >= 0 tests keep a click beside the columns from matching a lookup that returned -1.
bool PinList::CellClicked(int row, int column) {
    if (column == Column("io") && column >= 0) {
        m_grid.SetCellText(row, column, m_grid.GetCellText(row, column) == "In" ? "Out" : "In");
        return false;
    }
    if (column == Column("group") && column >= 0) {
        m_groupFirstRow = row;
        return true;
    }
    return false;
}

// The grid has already flipped the box by now, so flipping the flag brings the row into line:
// after Start, one click leads from 0 and disabled to 1 and enabled.
void PinList::CheckToggled(int row, int) {
    m_grid.SetRowEnabled(row, !m_grid.GetRowEnabled(row));
}

void PinList::GroupCommand(int id) {
    // Covers eight rows from the one last stored by CellClicked, so that call must come first. The
    // loops stop at the last row: a group at row 8 of 10 covers rows 8 and 9.
    const RowRange group{m_groupFirstRow, m_groupFirstRow + 8};
    switch (id) {
    case kGroupUse:
        setUse(group, 1);
        break;
    case kGroupDoNotUse:
        setUse(group, 0);
        break;
    case kGroupIn:
        setDirection(group, "In");
        break;
    case kGroupOut:
        setDirection(group, "Out");
        break;
    case kGroupClearAlias: {
        const int alias = Column("alias");
        // Notes are cleared in locked rows as well, since no lock set is consulted here.
        for (int n = group.first; n < group.end && n < m_grid.GetRowCount(); ++n)
            m_grid.SetCellText(n, alias, "");
        break;
    }
    default:
        break;
    }
}

// Searches forward and wraps round for an enabled, unlocked row: from row 2 of 4 it tries 3, 0 and
// 1. Row -1 starts the search at row 0.
int PinList::NextEditRow(int row) const {
    const int rows = m_grid.GetRowCount();
    // Also keeps the remainder below from dividing by zero.
    if (rows == 0)
        return -1;
    for (int step = 1; step <= rows; ++step) {
        const int n = (row + step) % rows;
        // Back at the starting row, so no other row can be edited.
        if (n == row)
            return -1;
        if (m_grid.GetRowEnabled(n) && !m_grid.GetRowLocked(n))
            return n;
    }
    return -1;
}

} // namespace kq
