// The editing view of the engine: a scrolling Qt widget over the editing core that paints the
// text, takes keys, mouse and input-method events, runs the view timers and shows the help
// tooltip and the completion pop-up.
#pragma once

#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/HelpLookup.h"
#include "editor/engine/ImeEchoFilter.h"
#include "framework/FxSaveFailure.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>

#include <string>

class QMenu;
class QPainter;

namespace kq::edt {

class EngineServices;
class CEdtQtFonts;
class CEdtSuggestPopup;
class CFxToolTipCtrl;

// Context-menu commands.
enum ContextCommand : int {
    ID_ME_CUT = 32771,
    ID_ME_COPY = 32772,
    ID_ME_PASTE = 32773,
    ID_ME_DELETE = 32774,
    ID_ME_SELECTALL = 32775,
    ID_ME_UNDO = 32776,
    ID_ME_REDO = 32777,
    ID_ME_FIND = 32778,
    ID_ME_REPLACE = 32779,
    ID_ME_PREFERENCE = 32780,
    ID_ME_GOTOLINE = 32781,
    ID_XD_GO = 32782,
    ID_OPEN_RSDIR = 32783
};

// Timer identifiers of the view.
enum ViewTimer : int { kTimerFast = 1, kTimerRecolour = 2, kTimerBackup = 3 };

class CEdtEView : public QAbstractScrollArea, public CEdtEViewCore, public CEdtViewOps {
    Q_OBJECT
public:
    // A main view (isMain 1) takes keys and shows a caret; a preview view shows the options being
    // chosen. `engine` may be null for a view without an engine window.
    CEdtEView(int isMain, CEdtGOption* options, CEdtGOption* mainOptions, CEdtQtFonts* fonts,
              EngineServices* engine, QWidget* parent = nullptr, platform::Clock* clock = nullptr);
    ~CEdtEView() override;

    // CEdtViewOps.
    void ICMove_(int updateCaretPoint, int rememberX, int scrollMode, int recomputeHeight,
                 int recomputeWidth) override;
    void KEVDraw(const std::string& kinds, int applyScroll, const CEdtFCState* previous, int recolourVisible,
                 int updateCaret) override;
    // Re-colours and repaints a range of lines.
    void EVDrawTLines(int first, int last, int recolour, int updateCaret, const CEdtFCState* previous);
    void EVDrawAll() override;
    void InitDSCRPos() override { m_dscrX = m_dscrY = -1; }
    void PostToHost(unsigned message) override;
    void ShowMessage(const std::string& text, const std::string& caption) override;
    void EvenZSuggest(int kind) override;
    void NotifyLoadChanges(const CEdtLoadNotes& notes) override;

    // Drawing and scrolling.
    int GetETXJCIndex() const;
    int GetEBXJCIndex() const;
    int ScrollX() const;
    int ScrollY() const;
    void ScrollToPosition(int x, int y);
    int YSBSApply();
    int XSBSApply_(int keepWidths);
    int GetScrollOffsetY(int line) const;
    int GetScrollOffsetX(int x) const;
    bool IsDSCRPosChanged() const { return m_dscrX != -1 || m_dscrY != -1; }
    void ScrollToDeferred();
    // The caret: created (and shown in the main view) or hidden.
    void CreateEditCaret();
    void HideEditCaret();
    bool IsCaretShown() const { return m_caretShown; }
    // The caret's client rectangle.
    QRect CaretRect() const;
    // The top-left client point of the character at a position.
    QPoint GetSNVRealZSWTLPoint(const CEdtNPosition& position) const;
    // The text position under a client point.
    CEdtNPosition ClientToPosition(const QPoint& point, int nearest = 1) const;
    CEdtQtFonts& Fonts() const { return *m_fonts; }
    EngineServices* Engine() const { return m_engine; }
    // The options were applied: caret, scroll (a preview view returns to its top) and repaint.
    void ApplyOptions(int apply);

    // Keyboard: the key dispatcher (true = consumed), typed characters and key releases.
    bool PreTranslateKey(int vk, bool shift, bool ctrl);
    void OnChar(unsigned char lead, unsigned char code);
    void OnKeyUp(int vk);
    void NavigateKey(int vk, bool shift, bool ctrl);
    // Input-method composition; the strings are in the ANSI code page.
    void OnImeStartComposition();
    void OnImeEndComposition();
    // Result (when `result` is given) or a new composition string. Returns false when the
    // composition was refused.
    bool OnImeComposition(const std::string& composition, const std::string* result);
    // Japanese and Chinese display character sets take no composition.
    bool IsImeRefused() const;
    // Ends a composition in progress with the syllable it shows, where it stands (before a click
    // or a caret key acts).
    void FinishComposition();

    // Editing commands that need the window.
    void FChooseAll();
    void QCLoad();
    bool QCSave(int wholeLine);
    void OnXDGo();
    void OnCommand(int id);
    // The context menu as it would open now (the caller owns it).
    QMenu* BuildContextMenu();
    void AsMFCDrag_(const CEdtNPosition& position, int redrawAll);

    // Timers and the posted help refresh.
    void OnTimer(int id);
    void OnRenewEPAWindow(int vk);
    void HideHelpTip();
    void DestroyHelpTip();
    void CloseSuggestPopup();
    // Closes the completion pop-up and the help tooltip (the editor lost the user, or its text
    // was replaced).
    void ClosePopups();
    CEdtSuggestPopup* SuggestPopup() const { return m_popup; }
    CFxToolTipCtrl* HelpTip() const { return m_tip; }

    // The help table and its settings (the host writes them).
    HelpTooltipTable m_helpTable;
    std::string m_helpEndChars = ")";
    long long m_helpColor = -1;
    int m_helpShown = 0;
    int m_gotoDefinitionLine = -1;
    int m_firstPaint = 1;
    int m_compositionEnded = 0;
    CEdtNPosition m_caretAtLastPaint;
    // Where timed backups go; empty: none are taken.
    std::string m_backupFolder;
    FxSaveFailureNotice m_backupNotice;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawRow(QPainter& painter, int index, const CEdtNPosition& selBegin, const CEdtNPosition& selEnd,
                 const QRect& clip);
    // Gives the painter the font unless it has it already: each change makes the painter look
    // the font up again, which costs more than drawing the run.
    void usePainterFont(QPainter& painter, const QFont& font);
    void updateRows(int from, int to);
    void updateBar();
    void recolourLine(int index);
    void onLeftDown(const QPoint& point);
    void onRightDown(const QPoint& point);
    void onRightUp(const QPoint& point);
    void indentBlock(bool unindent);
    void enterWithIndent();
    void acceptCandidate();
    // Follows the view's top-level window while a pop-up is open (see eventFilter).
    void WatchTopLevel();
    int imePlaceholderCount() const;
    void removeImePlaceholders(int count);
    // Types a composition's result in order; `continues`: the composition goes on after it.
    void typeImeResult(const std::string& result, int continues);
    void refuseComposition();
    void autoScrollTick();

    CEdtQtFonts* m_fonts;
    EngineServices* m_engine;
    QTimer m_timerFast;
    QTimer m_timerRecolour;
    QTimer m_timerBackup;
    CFxToolTipCtrl* m_tip = nullptr;
    CEdtSuggestPopup* m_popup = nullptr;
    int m_dscrX = -1;
    int m_dscrY = -1;
    int m_extentW = 0;
    int m_extentH = 0;
    int m_lastCaretLine = -1;
    bool m_caretShown = false;
    QRect m_caretRect;
    bool m_hasLastMouse = false;
    CEdtNPosition m_lastMouse;
    QPoint m_previousPointer;
    // What a finished composition typed, until the input method's echo of it has been dropped.
    ImeEchoFilter m_imeEcho;
    // The last result an input method committed with no pre-edit after it, until a key or a
    // click; it becomes the expected echo when the focus leaves.
    std::string m_lastImeResult;
    QPointer<QWidget> m_watchedTop;
    const QFont* m_painterFont = nullptr; // the font given to the painter of the paint in progress
};

} // namespace kq::edt
