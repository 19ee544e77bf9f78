// The editing control of the rich-text engine, on QTextEdit: its own keyboard rules, undo groups,
// automatic indentation, re-colouring of the line the caret leaves, context menu and help tooltip.
#pragma once

#include "editor/engine/CFxToolTipCtrl.h"
#include "editor/engine/HelpLookup.h"
#include "editor/engine/ImeEchoFilter.h"
#include "editor/richengine/CFxTextAmendAction.h"
#include "editor/richengine/FxColourLines.h"
#include "editor/richengine/FxDocumentMirror.h"
#include "editor/richengine/FxRichEditText.h"

#include <QTextEdit>
#include <QTextLayout>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;

namespace kq::qnt {

class RichEngineServices;
struct ColourRun;

// Context-menu commands.
enum : int {
    ID_EDIT_UNDO = 32776,
    ID_EDIT_REDO = 32777,
    ID_EDIT_CUT = 32771,
    ID_EDIT_COPY = 32772,
    ID_EDIT_PASTE = 32773,
    ID_EDIT_DELETE = 32774,
    ID_EDIT_SELECTALL = 32775,
    ID_EDIT_FIND = 32778,
    ID_EDIT_REPLACE = 32779,
    ID_EDIT_PREFERENCE = 32780,
    ID_EDIT_GOTOLINE = 32781
};

class CQntRichEditCtrl : public QTextEdit, public FxRichEditText, public CFxTextAmendActionGroup {
public:
    // The engine window gives the control its preferences, dialogs and notifications; a control
    // without one (the preference preview) only shows text.
    explicit CQntRichEditCtrl(RichEngineServices* engine, QWidget* parent = nullptr);
    ~CQntRichEditCtrl() override;

    int InitRichEditCtrl(bool hidden, QWidget* parent, bool border, bool tabStop);
    bool IsRichEdit10() const override { return false; }
    int IsControlKeyPressed() const;
    int ExecUndo();
    int ExecRedo();
    int ProcessArrowKey(int key, int s, int e);
    int GetCaretCharIndex(int s, int e, int lastShiftedKey) const;
    void OnMayTransferLine(bool suppressRedraw);

    // A key-down as the engine sees it (virtual-key code); true when consumed.
    bool PreTranslateKeyDown(int key, bool shift, bool ctrl);
    // The change notification: records typed text, indents after Enter, repaints the caret line.
    void OnChange();

    // Context-menu commands.
    void OnUndo();
    void OnRedo();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnDelete();
    void OnSelectEverything();
    void OnFind();
    void OnReplace();
    void OnPreference();
    void OnGotoLine();
    // The menu as it would be shown now (items greyed as they apply); the caller owns it.
    QMenu* BuildContextMenu();
    void OnCommand(int id);

    // The help tooltip after a key-up (key 0: a mouse button).
    int OnRenewEWindow(int key);
    edt::CFxToolTipCtrl& HelpTip() { return m_helpTip; }
    void SetHelpTooltip(const std::string& phrase, const std::string& help);
    void SetHelpTooltipEndChars(const std::string& chars) { m_endChars = chars; }
    void SetHelpTooltipColor(COLORREF colour) { m_tooltipColour = static_cast<int>(colour); }

    // FxRichEditText
    int GetLineCount() const override;
    int LineIndex(int line) const override;
    int LineLength(int line) const override;
    int LineFromChar(int pos) const override;
    void GetSel(int& start, int& end) const override;
    void SetSel(int start, int end) override;
    std::string GetTextRange(int start, int end) const override;
    void ReplaceSel(const std::string& text) override;
    void SetRangeColor(int start, int end, COLORREF colour) override;
    void SetRedraw(bool redraw) override;
    bool SetChangeNotify(bool on) override;
    void PosFromChar(int pos, int& x, int& y) const override;

    // Appends text whose runs of units take their colours (background colouring); this is the
    // engine's own change, never reported as the user's.
    void AppendRuns(const QString& text, const std::vector<ColourRun>& runs);
    // A load replaces the whole text in many appended pieces, none of them recorded: the copy
    // kept for undo stops following the pieces and takes the whole text once when the load ends.
    void BeginLoad();
    void EndLoad();
    // The colour the unit at `pos` is drawn in.
    QColor DrawnColour(int pos) const;

    int m_autoCase = 0;
    int m_initialised = 0;
    int m_menuCommand = 0;
    int m_contextMenuOpen = 0;
    int m_repaintCaretLine = 1;
    int m_goalX = 0;
    int m_lastClassification = 0;
    int m_lastKey = 0;
    int m_lineBeforeKey = 0;
    std::string m_pendingReplacedText;
    int m_tooltipArmed = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // What the toolkit pastes by itself (the middle button on X11): text only, as the code page
    // holds it.
    void insertFromMimeData(const QMimeData* source) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int ExecUndoStep(bool redo);
    void FlushChange();
    void OnDocumentChange(int position, int removed, int added);
    // Colours follow a change of the text; the lines [first, first + count) of the document as it
    // is now are shown in theirs again.
    void FollowColours(const FxDocumentChange& change, bool changed, int first, int count);
    // Every line of the document as it is now, without colours.
    void ForgetColours();
    // Hands the line's colours to the block's layout, which draws them. The layout has no lines
    // until the document lays it out again: inside a change report of the document or an edit
    // block that comes by itself, elsewhere the line must be marked dirty.
    void ShowLineColours(const QTextBlock& block, int line);
    // One format for each colour, shared by every line that shows it.
    const QTextCharFormat& ColourFormat(COLORREF colour);
    void RecordChange(const FxDocumentChange& change);
    void AutoIndentAfterEnter();
    bool BlockIndent(bool shift, int s, int e);
    void ApplyClassifiedAction(std::unique_ptr<CFxTextAmendAction> action);
    void RecolourLines(int from, int to, bool suppressRedraw);
    void HideTip();
    template <typename Result> void ToEngine(Result (RichEngineServices::*command)());

    RichEngineServices* m_engine;
    edt::CFxToolTipCtrl m_helpTip;
    edt::HelpTooltipTable m_helpTable; // lower-case phrase -> help
    int m_tooltipColour = -1;
    std::string m_endChars = ")";
    int m_lastSel[2] = {0, 0};
    bool m_changeNotify = true;
    bool m_changePending = false; // a recorded change waits for OnChange
    FxDocumentMirror m_mirror;
    FxColourLines m_colours;
    bool m_appending = false; // AppendRuns sets the colours of what it appends itself
    // What the input method lays over the composition in progress (its underline), from the
    // composition's start, drawn over the colours of the line that holds it.
    QList<QTextLayout::FormatRange> m_preeditFormats;
    std::vector<std::pair<COLORREF, QTextCharFormat>> m_colourFormats; // a text has few colours
    bool m_inLoad = false;              // between BeginLoad and EndLoad, m_mirror is stale
    bool m_inInputMethod = false;       // an input-method event is being handled
    bool m_compositionRecorded = false; // the composition in progress has changed the text
    bool m_inMousePress = false;        // the toolkit handles a button press
    int m_internal = 0;                 // depth of the engine's own changes, which are never the user's
    int m_redrawOff = 0;                // depth of SetRedraw(false)
    bool m_ctrlDown = false;
    // What the toolkit committed of a composition on a click, until the input method's echo of it
    // has been dropped.
    edt::ImeEchoFilter m_imeEcho;
};

// Virtual-key code of a Qt key (letters and digits as themselves, punctuation as one code).
int FxVirtualKeyOf(int qtKey, const QString& text);

} // namespace kq::qnt
