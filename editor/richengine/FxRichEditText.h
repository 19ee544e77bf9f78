// What the engine's logic needs of a rich-edit control: lines, the selection, text by ranges in
// control units (a character counts one, a paragraph end counts one), replacing the selection
// and colouring a range. The window implements it on QTextEdit; tests may use a plain model.
#pragma once

#include "framework/FxSystemUtil.h"

#include <string>

namespace kq::qnt {

class FxRichEditText {
public:
    virtual ~FxRichEditText() = default;

    // At least 1: an empty control holds one empty line.
    virtual int GetLineCount() const = 0;
    // First unit of the line (-1: the caret's line), or -1 when there is no such line.
    virtual int LineIndex(int line) const = 0;
    // Units of the line without its break (-1: the caret's line); 0 when there is no such line.
    virtual int LineLength(int line) const = 0;
    // The line that holds the unit (-1: the caret), the last line for positions past the end.
    virtual int LineFromChar(int pos) const = 0;
    virtual void GetSel(int& start, int& end) const = 0;
    // end -1 selects to the end of the text; the caret stands at end.
    virtual void SetSel(int start, int end) = 0;
    // Bytes of [start, end) in the ANSI code page, paragraph ends as CR.
    virtual std::string GetTextRange(int start, int end) const = 0;
    // Replaces the selection; CR LF, CR and LF each become one paragraph end. The control records
    // no undo of its own, and the change is not reported as the user's.
    virtual void ReplaceSel(const std::string& text) = 0;
    // Text colour of [start, end); the selection stays.
    virtual void SetRangeColor(int start, int end, COLORREF colour) = 0;
    // Stops (false) or resumes (true) repainting and hides or shows the selection with it.
    virtual void SetRedraw(bool redraw) = 0;
    // The change-notification bit of the event mask; returns the previous state.
    virtual bool SetChangeNotify(bool on) = 0;
    // Client x and y of a unit's top left corner.
    virtual void PosFromChar(int pos, int& x, int& y) const = 0;
    // A version-1.0 control counts bytes and CR LF; none is made here, but the rules keep both.
    virtual bool IsRichEdit10() const { return false; }
};

} // namespace kq::qnt
