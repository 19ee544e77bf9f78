// The ladder toolbar tbrLadder: 26 buttons by index, pictures drawn like the board's symbols,
// the editing set and the monitoring set shown in turn.
#pragma once

#include <functional>

class QAction;
class QToolBar;

namespace kq::ladder {

inline constexpr int kLadderToolbarButtons = 26;

// Fills the toolbar; a click calls `click` with the button's index (1..26). The monitoring set
// starts hidden.
void buildLadderToolbar(QToolBar& bar, std::function<void(int)> click);
// The button of an index, or null.
QAction* ladderToolbarButton(const QToolBar& bar, int index);
// Shows the monitoring set (1, 18, 19, 21, 23, 24, 26) or the editing set (1 to 16); the separators
// 17, 20, 22 and 25 stay shown.
void showLadderToolbarSet(QToolBar& bar, bool monitoring);

} // namespace kq::ladder
