// Caret moves of the navigation keys that need no window: where caret and anchor go.
#pragma once

namespace kq::edt {

class CEdtEViewCore;

// Moves caret and anchor for VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN; any other key
// changes nothing. Without Shift the selection is dropped, with it the anchor stays.
void ChangeFCNPositions(CEdtEViewCore& view, int key, bool shift, bool ctrl);

// The character under pixel x on a line (its start when the line does not exist).
int CharacterUnderX(const CEdtEViewCore& view, int line, int x);

} // namespace kq::edt
