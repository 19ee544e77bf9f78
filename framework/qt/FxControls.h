// Helpers over common controls and painters: a line drawn with a temporary pen, coloured text
// appended to a rich-text pane, combo box lookups, filling a combo box, and a fresh resize pass.
#pragma once

#include "framework/FxStrings.h"
#include "framework/FxSystemUtil.h"

#include <string>

class QComboBox;
class QPainter;
class QTextEdit;
class QWidget;

namespace kq {

// Pen styles by their platform numbers.
enum : int { kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4, kPsNull = 5 };

// The line from (x1, y1) to (x2, y2), its end pixel included; the painter's pen is restored.
bool FxDrawLine(QPainter* dc, int x1, int y1, int x2, int y2, int width, COLORREF colour, int penStyle);
// Appends at the end in the colour (bold when asked) and scrolls to the end; nothing without a pane.
void FxRichEditAppend(QTextEdit* pane, const char* text, COLORREF colour, bool bold);

// An item may show more than the text it stands for (a port with its device beside it): the text
// it stands for is what the lookups below compare and return.
void FxComboShowItemAs(QComboBox* box, int index, const std::string& shown);
// The first item whose text is equal to the text (case-sensitive), or -1.
int FxComboFindText(QComboBox* box, const std::string& text);
bool FxComboSelectText(QComboBox* box, const std::string& text);
// The selected item's text, else the box's own text, untrimmed.
std::string FxComboGetText(QComboBox* box);
// The text of item `index`.
std::string FxComboItemText(QComboBox* box, int index);
// Empties the box and inserts the items in order.
void FxFillComboBox(QComboBox* box, const StringArray& items);

// Sends (or, with post, posts) a resize of the window's current size, so that it lays itself out.
void FxResendSize(QWidget* window, bool post);

} // namespace kq
