// The ladder toolbar tbrLadder: 26 buttons by index, pictures drawn like the board's symbols with a
// tooltip naming each, the editing set and the monitoring set shown in turn.
#pragma once

#include <functional>

class QAction;
class QToolBar;

namespace kq::ladder {

inline constexpr int kLadderToolbarButtons = 26;
// The pictures' size in pixels: big enough to tell a contact from a coil or an edge.
inline constexpr int kLadderToolbarIconSize = 24;

// Fills the toolbar; a click calls `click` with the button's index (1..26). The monitoring set
// starts hidden, the tips in English.
void buildLadderToolbar(QToolBar& bar, std::function<void(int)> click);
// Names every button's element or command in its tooltip, in English or Korean.
void setLadderToolbarTips(QToolBar& bar, bool korean);
// The button of an index, or null.
QAction* ladderToolbarButton(const QToolBar& bar, int index);
// Shows the monitoring set (1, 18, 19, 21, 23, 24, 26, with the separators 17, 20, 22 and 25
// between its groups) or the editing set (1 to 16).
void showLadderToolbarSet(QToolBar& bar, bool monitoring);

} // namespace kq::ladder
