// The engine window: creation, layout, notifications and the host operations.
#include "editor/richengine/CQntMainWnd.h"

#include "editor/engine/CEdtGOption.h"
#include "editor/engine/CEdtHostMessage.h"
#include "editor/engine/CEdtPrompts.h"
#include "editor/engine/EdtCharCell.h"
#include "editor/preprocessor/Preprocess.h"
#include "editor/richengine/CQntFindReplaceDialog.h"
#include "editor/richengine/CQntGotoLineDialog.h"
#include "editor/richengine/CQntPrintJob.h"
#include "editor/richengine/CQntProgressDialog.h"
#include "editor/richengine/CQntShtPreference.h"
#include "editor/richengine/DeviceLine.h"
#include "editor/richengine/FxRichClipboard.h"
#include "editor/richengine/RichEditUtil.h"
#include "editor/richengine/RichText.h"
#include "editor/richengine/RtfText.h"
#include "framework/SharedVariable.h"
#include "framework/qt/FxPrintout.h"
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/WholeFile.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>

namespace kq::qnt {

namespace {

// Posts to the engine window, tagged with the load it belongs to, so that the messages of a load
// replaced by a newer one are recognised and dropped.
class LoadPostTarget : public FxPostTarget {
public:
    LoadPostTarget(QObject* window, std::intptr_t load) : m_target(window), m_load(load) {}
    // Replaces the poster's third argument with the load number, which CQntMainWnd::event()
    // compares with m_loadId. The worker so needs no knowledge of loads.
    void postMessage(unsigned message, std::uintptr_t wParam, std::intptr_t) override {
        m_target.postMessage(message, wParam, m_load);
    }

private:
    FxQtPostTarget m_target;
    std::intptr_t m_load;
};

// Units and lines of a text whose lines end in CR LF, CR or LF.
void measureText(const std::string& text, int& units, int& lines) {
    // CR LF counts once, at its CR. For "a", CR LF, "b", LF, "c" the loop goes from 1 to 2 lines
    // at the CR, skips the LF after it, and reaches 3 at the lone LF. An empty text has 1 line.
    units = FxRichTextLength(text);
    lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || (c == '\n' && (i == 0 || text[i - 1] != '\r')))
            ++lines;
        if (c == '\n' && (i == 0 || text[i - 1] != '\r'))
            ++units; // a lone LF ends a line as well
    }
}

// Waits without freezing the window: the nested loop still handles paints, timers and posted
// messages, while user input is held back until it ends.
void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

CQntMainWnd::CQntMainWnd(QWidget* parent)
    : QWidget(parent), CFxClauseColorStyle(CFxMLEventWnd::Factory()),
      m_ownPrompts(std::make_unique<edt::CEdtQtPrompts>()),
      m_ownClipboard(std::make_unique<FxSystemClipboard>()) {
    // The rest of the class works through these plain pointers; the objects made here stay owned
    // by m_ownPrompts and m_ownClipboard.
    m_prompts = m_ownPrompts.get();
    m_clipboard = m_ownClipboard.get();
    m_output = std::make_shared<FxDiversifyOutput>();
    setAcceptDrops(false);
    setFocusPolicy(Qt::TabFocus);
    FxInitSharedLanguage("eng");
    m_preferencePath = (platform::appDataDir() / "SrcEditPref.bin").string();

    // The edit control must exist before the first resize, paint or mouse event, since those
    // handlers use m_richEdit unchecked.
    m_richEdit = new CQntRichEditCtrl(this, this);
    // Defaults go in before the preference file is read, and the settings reach the control only
    // after both steps. The result of the read is not checked here.
    m_env.SetDefault();
    m_env.FileToEnv(m_preferencePath);
    m_richEdit->InitRichEditCtrl(false, this, false, true);
    m_env.EnvToRichEditCtrl(true, m_richEdit, true, 0, -1);
    m_richEdit->m_autoCase = 1;
    RegisterQuoter("vb_remark", "'", "");
    RegisterQuoter("double_quotation", "\"", "\"");
    resize(400, 300);
}

CQntMainWnd::~CQntMainWnd() {
    // The worker posts to this window, so it is stopped before anything else is taken down.
    StopBackgroundDiversify();
    if (m_disabledTopLevel)
        m_disabledTopLevel->setEnabled(true);
    // The find dialog keeps a pointer to this engine and must not outlive it. Deleting it outright
    // runs no close event, so no closing request comes back during destruction.
    if (m_openFindDialog)
        delete m_openFindDialog;
    delete m_progressDialog;
}

// ---- notifications

void CQntMainWnd::PostToHost(unsigned message) {
    // The notice is posted, not sent, so the host handles it after the current edit has returned.
    // The event queue owns the event; without a host window nothing is created.
    if (m_hostWindow)
        QCoreApplication::postEvent(m_hostWindow, new edt::CEdtHostMessage(message));
}

void CQntMainWnd::FireChangeLineIfNecessary() {
    const int line = i_GetCurrentLine();
    if (line == -1 || line != m_lastReportedLine)
        PostToHost(edt::WM_EDT_CHANGELINE);
    m_lastReportedLine = line;
}

void CQntMainWnd::FireChangeTextIfNecessary() {
    // The job counts as running until its end message is handled here: its worker may still be
    // returning from it for a moment after posting the message.
    if (m_loading == 0 && !m_jobRunning && m_painted)
        PostToHost(edt::WM_EDT_CHANGETEXT);
}

// ---- window

void CQntMainWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The strip and the edit control share the space inside a one-pixel frame. The strip covers x
    // 1 to 19 and the control starts at x 20, so a change here needs the same change in
    // resizeEvent().
    p.fillRect(QRect(QPoint(1, 1), QPoint(19, height() - 2)), palette().color(QPalette::Window).darker(108));
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().color(QPalette::Midlight));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    // From the first paint on, FireChangeTextIfNecessary() may report changes; edits made before
    // the window was seen stay unreported.
    m_painted = 1;
    if (m_focusOnFirstPaint) {
        // Cleared before the focus moves, so later paints don't pull the focus back.
        m_focusOnFirstPaint = 0;
        m_richEdit->setFocus();
    }
}

void CQntMainWnd::resizeEvent(QResizeEvent*) {
    // At 400 by 300 the control is 379 wide and 298 high, covering x 20 to 398 and y 1 to 298,
    // which leaves the frame visible. The max() calls keep a very small window from giving
    // negative sizes.
    m_richEdit->setGeometry(20, 1, std::max(0, width() - 21), std::max(0, height() - 2));
}

void CQntMainWnd::mousePressEvent(QMouseEvent* event) {
    // A click on the strip selects the line beside it, without its break.
    const QPoint inEdit = m_richEdit->viewport()->mapFrom(this, event->position().toPoint());
    // Only the height of the click matters, so the lookup uses x 0. It also returns a line for a
    // point below the text, hence the check against the bottom of the last line.
    const QTextCursor c = m_richEdit->cursorForPosition(QPoint(0, inEdit.y()));
    const QRect lastLine = m_richEdit->cursorRect(QTextCursor(m_richEdit->document()->lastBlock()));
    if (inEdit.y() >= 0 && inEdit.y() <= lastLine.bottom()) {
        const int line = c.blockNumber();
        const int first = m_richEdit->LineIndex(line);
        // With a line starting at 40 and 12 units long, this selects 40 to 52.
        m_richEdit->SetSel(first, first + m_richEdit->LineLength(line));
    }
    QWidget::mousePressEvent(event);
}

bool CQntMainWnd::event(QEvent* e) {
    if (e->type() != FxWindowMessageEvent::type())
        return QWidget::event(e);
    // Every window message carries the number of its load. Stale ones count as handled, so they
    // reach neither the current text nor QWidget.
    const auto* message = &FxWindowMessageEvent::received(e);
    if (message->m_lParam != m_loadId)
        return true; // a message of a load that a newer one replaced
    switch (message->m_message) {
    case WM_QNT_CLUSTER:
        // One message may take out several clusters at once; the messages posted for those then
        // find the queue empty, which does no harm.
        DrainClusters();
        break;
    case WM_QNT_PROGRESS:
        OnProgress(static_cast<int>(message->m_wParam));
        break;
    case WM_QNT_LOADEND:
        // Clusters still queued must go in before the load is closed. Notifications come back on
        // and the caret goes to the top while m_jobRunning and m_loading are still set, so
        // FireChangeTextIfNecessary() stays silent about the load itself.
        DrainClusters();
        m_richEdit->EndLoad();
        m_richEdit->SetChangeNotify(true);
        m_richEdit->SetRedraw(true);
        m_richEdit->SetSel(0, 0);
        m_jobRunning = false;
        OnLoadEnd(static_cast<int>(message->m_wParam));
        // Only now: a long load disabled the window until its end, and a disabled widget takes
        // no focus.
        m_richEdit->setFocus();
        break;
    default:
        break;
    }
    return true;
}

// ---- replacing the text

// One load at a time: a load still colouring gives way to a newer one or to clearing. Its end
// message will be dropped, so what it held (drawing, notifications, the disabled window, the
// progress dialog) is released here.
void CQntMainWnd::EndReplacedLoad() {
    if (!m_jobRunning)
        return;
    // The worker stops first, then the number moves on: if load 7 was running, m_loadId becomes 8
    // and messages still queued with 7 are dropped by event().
    StopBackgroundDiversify();
    m_jobRunning = false;
    ++m_loadId;
    m_richEdit->EndLoad();
    m_richEdit->SetChangeNotify(true);
    m_richEdit->SetRedraw(true);
    // Zero means "not stopped early", so OnLoadEnd() leaves the partial text alone; both callers
    // replace or empty it themselves.
    OnLoadEnd(0);
}

int CQntMainWnd::ReplaceText(const std::string& text, bool autoCase) {
    // With colouring off, the text is streamed in before this method returns. With colouring on, 1
    // only means that the load has started: the text arrives later through event(), and m_loading
    // stays 1 until OnLoadEnd().
    EndReplacedLoad();
    m_loading = 1;
    m_richEdit->ResetActions();
    if (!m_coloringEnabled) {
        FxRichEditStreamIn(*m_richEdit, text);
        m_loading = 0;
        return 1;
    }
    // Each load gets its own queue, so clusters left by an earlier worker cannot mix with the new
    // text.
    m_output = std::make_shared<FxDiversifyOutput>();
    auto notify = std::make_unique<LoadPostTarget>(this, ++m_loadId);

    int units = 0, lines = 0;
    measureText(text, units, lines);
    // Only a text above the limit gets the progress dialog and a disabled window. The dialog
    // counts lines, so its range is the line count and not the length.
    const bool longText = units > kLongTextUnits;
    if (longText) {
        delete m_progressDialog;
        m_progressDialog = new CQntProgressDialog(this, &m_keepRunning, "Loading..");
        m_progressDialog->adjustSize();
        const QPoint centre = mapToGlobal(rect().center());
        m_progressDialog->move(centre - m_progressDialog->rect().center());
        m_progressDialog->show();
        m_progressDialog->SetRange(0, lines);
        QWidget* top = window();
        if (top && top != m_progressDialog) {
            // Remembered so that OnLoadEnd(), or the destructor if the load never ends, can enable
            // the window again.
            m_disabledTopLevel = top;
            top->setEnabled(false);
            // Disabling a Qt widget also disables its children, dialogs included, so the progress
            // dialog has to be enabled again on its own.
            m_progressDialog->setEnabled(true);
        }
    }
    // The visible text is emptied now and receives the coloured clusters as they come.
    m_richEdit->SetChangeNotify(false);
    // Drawing and notifications stay off after this method returns; the end message or
    // EndReplacedLoad() turns them on again.
    m_richEdit->SetRedraw(false);
    m_richEdit->BeginLoad();
    m_richEdit->SetSel(0, -1);
    m_richEdit->ReplaceSel("");
    m_jobRunning = true;
    StartBackgroundDiversify(text, longText, 0, autoCase, !m_richEdit->IsRichEdit10(), m_env.m_colorVars,
                             notify.get(), m_output);
    // The worker was given a bare pointer to the target, so a member has to keep it alive after
    // this method returns. Moving the unique_ptr doesn't move the object, and the pointer stays
    // valid.
    m_loadTarget = std::move(notify);
    m_richEdit->m_repaintCaretLine = 1;
    return 1;
}

void CQntMainWnd::ApplyCluster(const DiversifyCluster& cluster) {
    const QString text = FxToQString(cluster.text);
    // The runs count in rich text units. If the converted text has the same length, their
    // positions fit it as they are.
    if (text.size() == FxRichTextLength(cluster.text)) {
        m_richEdit->AppendRuns(text, cluster.runs);
        return;
    }
    // A character that does not convert one to one: convert run by run.
    QString joined;
    std::vector<ColourRun> runs;
    std::string_view bytes(cluster.text);
    for (const ColourRun& run : cluster.runs) {
        // Each run is cut out of the bytes and converted alone, and its start is taken from the
        // text joined so far. If runs (0,3) and (3,2) hold a character in the first that converts
        // to one unit more, they become (0,4) and (4,2).
        const std::size_t from = FxRichTextByteOffset(bytes, run.start);
        const std::size_t to = FxRichTextByteOffset(bytes, run.start + run.length);
        const QString piece = FxToQString(std::string(bytes.substr(from, to - from)));
        runs.push_back({static_cast<int>(joined.size()), static_cast<int>(piece.size()), run.colour});
        joined += piece;
    }
    m_richEdit->AppendRuns(joined, runs);
}

// Runs for each cluster message and once more at the end of a load, so that nothing queued is left
// behind.
void CQntMainWnd::DrainClusters() {
    DiversifyCluster cluster;
    while (m_output->Pop(cluster))
        ApplyCluster(cluster);
}

void CQntMainWnd::OnLoadEnd(int stoppedEarly) {
    if (m_disabledTopLevel)
        m_disabledTopLevel->setEnabled(true);
    m_disabledTopLevel = nullptr;
    if (m_progressDialog) {
        m_progressDialog->hide();
        // The pointer is cleared at once, so a progress message handled later is ignored by
        // OnProgress(); the dialog itself goes when control is back in the event loop.
        m_progressDialog->deleteLater();
        m_progressDialog = nullptr;
    }
    // A load that was stopped leaves no half text: what has arrived is removed with notifications
    // off, and ResetActions() follows the removal.
    if (stoppedEarly) {
        m_richEdit->SetChangeNotify(false);
        m_richEdit->SetSel(0, -1);
        m_richEdit->ReplaceSel("");
        m_richEdit->SetChangeNotify(true);
        m_richEdit->show();
        m_richEdit->viewport()->update();
        m_richEdit->ResetActions();
    }
    // Comes last, so the changes made above still count as part of the load.
    m_loading = 0;
}

void CQntMainWnd::OnProgress(int lines) {
    // Short loads have no dialog, so their progress is ignored.
    if (m_progressDialog)
        m_progressDialog->SetPos(lines);
}

// A null text loads as an empty one. Text given this way is loaded with auto-case on, while
// i_LoadText() leaves the letters of a file as they are; m_textFile is not touched.
int CQntMainWnd::i_MakeText(const char* text) {
    return ReplaceText(text ? text : "", true);
}

int CQntMainWnd::i_LoadText(const char* path) {
    std::string bytes;
    // A null path or a failed read returns before anything changes, so the old text and m_textFile
    // remain.
    if (!path || !platform::readFile(path, bytes))
        return 0;
    m_textFile = path;
    return ReplaceText(FxIsRtfPath(path) ? RtfToPlainText(bytes) : bytes, false);
}

int CQntMainWnd::i_SaveText(const char* path, const char* writeTo) {
    // The text can be written to another file than the one it belongs to: with path "a.bas" and
    // writeTo "b.tmp" the bytes go to b.tmp and m_textFile becomes a.bas. After a failure
    // m_textFile keeps its value.
    if (!path || !FxRichEditSaveText(*m_richEdit, writeTo ? writeTo : path))
        return 0;
    m_textFile = path;
    return 1;
}

void CQntMainWnd::i_ClearText() {
    m_textFile.clear();
    EndReplacedLoad(); // a load still colouring would bring its text back
    m_richEdit->SetChangeNotify(false);
    m_richEdit->SetSel(0, -1);
    m_richEdit->ReplaceSel("");
    m_richEdit->SetChangeNotify(true);
    m_richEdit->ResetActions();
}

// ---- editing commands

void CQntMainWnd::i_Cut() {
    m_richEdit->OnCut();
}
void CQntMainWnd::i_Copy() {
    m_richEdit->OnCopy();
}
void CQntMainWnd::i_Paste() {
    m_richEdit->OnPaste();
}
void CQntMainWnd::i_Undo() {
    m_richEdit->OnUndo();
}
void CQntMainWnd::i_Redo() {
    m_richEdit->OnRedo();
}
void CQntMainWnd::i_SelectAll() {
    m_richEdit->OnSelectEverything();
}
int CQntMainWnd::i_CanUndo() {
    return m_richEdit->CanUndo() ? 1 : 0;
}
int CQntMainWnd::i_CanRedo() {
    return m_richEdit->CanRedo() ? 1 : 0;
}
int CQntMainWnd::i_IsSelected() {
    int s = 0, e = 0;
    m_richEdit->GetSel(s, e);
    // A bare caret has equal ends and counts as no selection.
    return s < e ? 1 : 0;
}

int CQntMainWnd::i_GotoLine(int line) {
    if (line <= 0 || line > m_richEdit->GetLineCount())
        return 0;
    m_richEdit->setFocus();
    const int first = m_richEdit->LineIndex(line - 1);
    m_richEdit->SetSel(first, first);
    m_richEdit->ensureCursorVisible();
    return 1;
}

int CQntMainWnd::i_GotoLineAsk() {
    CQntGotoLineDialog dialog(this);
    // The dialog lives on the stack, so the pointer is valid only while exec() runs and is cleared
    // right after it.
    m_openGotoDialog = &dialog;
    const int result = dialog.exec();
    m_openGotoDialog = nullptr;
    if (result != QDialog::Accepted)
        return 0;
    // Input without a number arrives as 0 and is refused by the range check in i_GotoLine().
    return i_GotoLine(dialog.m_number);
}

int CQntMainWnd::i_GetCurrentLine() {
    return m_richEdit->LineFromChar(-1);
}

void CQntMainWnd::i_SetTextFocus() {
    m_richEdit->setFocus();
}

void CQntMainWnd::i_SetReadOnly(int readOnly) {
    m_richEdit->setReadOnly(readOnly != 0);
}

QWidget* CQntMainWnd::i_GetEditorHWnd() {
    return m_richEdit;
}

// ---- colouring and words

void CQntMainWnd::i_SetKeywordList(const char* list) {
    // The second argument picks the list: 0 for the keywords, 1 for the user's words. A null list
    // is passed on as an empty one.
    SetWordList(list ? list : "", 0);
}
void CQntMainWnd::i_SetUserWordList(const char* list) {
    SetWordList(list ? list : "", 1);
}
void CQntMainWnd::i_SetAutoCase(int on) {
    // Used when lines are recoloured through DiversifyFewLines(); a whole load follows the
    // argument given to ReplaceText() instead.
    m_richEdit->m_autoCase = on;
}
void CQntMainWnd::i_EnableColoring(int on) {
    // ReplaceText() reads this at its next call; text already in the control is not recoloured
    // here. The two flags are kept opposite.
    m_coloringEnabled = on;
    m_coloringDisabled = on ? 0 : 1;
}

void CQntMainWnd::SetColor(const char* key, const char* name) {
    // Only stores the colour. It shows when lines are next coloured, by a load or by
    // i_RefreshScreen().
    m_env.m_colorVars.SetInt(key, static_cast<int>(edt::ColorNameToRgb(name ? name : "")));
}
void CQntMainWnd::i_SetDefaultColor(const char* name) {
    SetColor(kColBasis, name);
}
void CQntMainWnd::i_SetKeywordColor(const char* name) {
    SetColor(kColKeyword, name);
}
void CQntMainWnd::i_SetRemarkColor(const char* name) {
    SetColor(kColRemark, name);
}
void CQntMainWnd::i_SetQuoteColor(const char* name) {
    SetColor(kColString, name);
}

void CQntMainWnd::i_SetHelpTooltip(const char* phrase, const char* help) {
    m_richEdit->SetHelpTooltip(phrase ? phrase : "", help ? help : "");
}
void CQntMainWnd::i_SetHelpTooltipEndChars(const char* chars) {
    m_richEdit->SetHelpTooltipEndChars(chars ? chars : "");
}
void CQntMainWnd::i_SetHelpTooltipColor(const char* name) {
    m_richEdit->SetHelpTooltipColor(edt::ColorNameToRgb(name ? name : ""));
}

void CQntMainWnd::DiversifyFewLines(int firstLine, int lineCount, CQntRichEditCtrl* edit, bool suppressRedraw,
                                    bool richVersionHigh, const CFxClauseColorVars& vars) {
    // The auto-case setting comes from the edit control passed in, which may be null; then nothing
    // happens.
    if (edit)
        DiversifyLines(*edit, firstLine, lineCount, suppressRedraw, edit->m_autoCase != 0, richVersionHigh,
                       vars);
}

int CQntMainWnd::i_SetDevice(const char* name) {
    m_richEdit->SetRedraw(false);
    m_richEdit->SetChangeNotify(false);
    // The callback recolours each line that SetDeviceLine() reports, one at a time, while drawing
    // and notifications are still off.
    SetDeviceLine(*m_richEdit, *m_richEdit, name ? name : "", [this](int line) {
        DiversifyFewLines(line, 1, m_richEdit, false, true, m_env.m_colorVars);
    });
    m_richEdit->SetChangeNotify(true);
    m_richEdit->SetRedraw(true);
    return 1;
}

void CQntMainWnd::i_RefreshScreen() {
    const QTextCursor top = m_richEdit->cursorForPosition(QPoint(0, 0));
    const QTextCursor bottom = m_richEdit->cursorForPosition(QPoint(0, m_richEdit->viewport()->height() - 1));
    const int first = top.blockNumber();
    const int last = bottom.blockNumber();
    if (first >= 0)
        DiversifyFewLines(first, last - first + 1, m_richEdit, true, true, m_env.m_colorVars);
}

std::string CQntMainWnd::i_Preprocess(const char* outputPath, const char* sysLibPath) {
    // Works on the text now in the control, saved or not. Null paths are passed on as empty ones.
    return edt::Preprocess(FxRichEditGetWindowText(*m_richEdit), outputPath ? outputPath : "",
                           sysLibPath ? sysLibPath : "");
}

// ---- printing and preferences

void CQntMainWnd::i_PrintText() {
    QPrinter printer(QPrinter::HighResolution);
    CQntPrintJob job(m_richEdit, m_env.GetInt(kEnvFontPixel, 9), m_env.GetString(kEnvFontFace),
                     m_env.GetInt(kEnvTabSize, 4), *m_prompts);
    bool confirmed = false;
    {
        // The inner scope ends this object as soon as Prepare() returns, before a page is printed.
        // The page range is read only after Prepare() has confirmed.
        const FxPrintoutFile pdf(printer, FxPrintoutPath(m_textFile));
        confirmed = job.Prepare(printer);
    }
    if (confirmed)
        job.Run(printer, job.m_minPage, job.m_maxPage);
}

void CQntMainWnd::i_Preference() {
    // The sheet edits a copy, so Cancel leaves m_env as it was. OK copies it back and applies it
    // to the control, but writes no file; i_SavePreference() does that.
    m_workEnv.CopyFrom(m_env);
    CQntShtPreference sheet(this, &m_workEnv);
    m_openPreferenceSheet = &sheet;
    if (sheet.exec() == QDialog::Accepted) {
        m_env.CopyFrom(m_workEnv);
        m_env.EnvToRichEditCtrl(false, m_richEdit, true, 0, -1);
    }
    m_openPreferenceSheet = nullptr;
    m_richEdit->setFocus();
}

void CQntMainWnd::i_SetPreferencePath(const char* path) {
    // Sets the path only; nothing is read or written until i_LoadPreference() or
    // i_SavePreference() is called.
    m_preferencePath = path ? path : "";
}

int CQntMainWnd::i_SavePreference() {
    return m_env.EnvToFile(m_preferencePath) ? 1 : 0;
}

int CQntMainWnd::i_LoadPreference() {
    return m_env.FileToEnv(m_preferencePath) ? 1 : 0;
}

// ---- find and replace

int CQntMainWnd::FindOneStep(int start, int end, const std::string& text, int matchCase, int, int down,
                             int wrap, int quiet) {
    const int length = FxRichEditGetTextLength(*m_richEdit);
    // A start and end of -1 stand for the whole text. The unnamed parameter, where callers pass
    // the whole-word setting, has no effect on the search.
    if (start == -1 && end == -1) {
        start = 0;
        end = length;
    }
    // A search that already covered everything is not repeated by the wrap below.
    const bool whole = start == 0 && end >= length;
    const int flags = (matchCase ? kFindMatchCase : 0) | (down ? kFindDown : 0);
    FxFindRequest request;
    request.start = start;
    request.end = end;
    request.text = text;
    int found = FxRichEditFindText(*m_richEdit, flags, request, *m_prompts);
    // A text over the limit ends here, before the wrap and the "Finished searching" message.
    if (text.size() > kMaxFindBytes)
        return -1;
    if (found < 0 && !whole && wrap) {
        // The second pass covers the whole text, not just the part skipped: a downward search from
        // 50 in 200 units looks at 50 to 200, then at 0 to 200.
        request.start = 0;
        request.end = length;
        // The selection blinks once before the search starts again from the top.
        int s = 0, e = 0;
        m_richEdit->GetSel(s, e);
        m_richEdit->SetSel(s, s);
        waitMs(m_blinkMs);
        m_richEdit->SetSel(s, e);
        waitMs(m_blinkMs);
        found = FxRichEditFindText(*m_richEdit, flags, request, *m_prompts);
    }
    if (found < 0) {
        if (!quiet)
            m_prompts->Message("Finished searching '" + text + "'.", "Search result");
        return -1;
    }
    // The match becomes the selection, and the find dialog starts its next search from the edge of
    // it.
    m_richEdit->SetSel(request.foundStart, request.foundEnd);
    return found;
}

void CQntMainWnd::i_GotoStr(const char* text, int matchCase) {
    // The range is the whole text, so the wrap argument changes nothing here: the first match from
    // the top is selected, or the user is told there is none.
    FindOneStep(-1, -1, text ? text : "", matchCase, 0, 1, 1, 0);
}

void CQntMainWnd::i_Find() {
    OpenFindDialog(false);
}

void CQntMainWnd::i_Replace() {
    OpenFindDialog(true);
}

void CQntMainWnd::OpenFindDialog(bool replace) {
    // One dialog at a time: while either kind is open, a call for the other does nothing.
    if (m_openFindDialog)
        return;
    // The word at the caret, unless there is none on one line; then the last text searched.
    std::string seed = FxRichEditWordAtCaret(*m_richEdit);
    if (seed.empty() || seed.find_first_of("\r\n") != std::string::npos)
        seed = m_lastFindText;
    m_openFindDialog = new CQntFindReplaceDialog(this, replace, seed, m_findDialogFlags);
    m_openFindDialog->show();
    m_openFindDialog->activateWindow();
}

void CQntMainWnd::CloseFindDialog(CQntFindReplaceDialog* dialog) {
    m_findDialogFlags = dialog->Flags();
    // The dialog is hidden rather than closed, so it sends no closing request and its flags are
    // saved above. Deletion waits for the event loop because this runs inside a click handler of
    // the dialog's own button.
    dialog->blockSignals(true);
    dialog->hide();
    dialog->deleteLater();
    if (m_openFindDialog == dialog)
        m_openFindDialog = nullptr;
    m_richEdit->setFocus();
}

int CQntMainWnd::OnFindReplaceMessage(unsigned request, CQntFindReplaceDialog* dialog) {
    // Requests count only from the dialog now open; one that CloseFindDialog() has let go is
    // ignored.
    if (!dialog || dialog != m_openFindDialog)
        return 0;
    int s = 0, e = 0;
    m_richEdit->GetSel(s, e);
    const int length = FxRichEditGetTextLength(*m_richEdit);
    if (request & kFrDialogTerm) {
        m_findDialogFlags = dialog->Flags();
        m_richEdit->setFocus();
        // The dialog is closing by itself, so only the pointer is dropped.
        m_openFindDialog = nullptr;
        return 0;
    }
    const std::string text = dialog->FindWhat();
    const bool down = dialog->SearchDown();
    const int matchCase = dialog->MatchCase() ? 1 : 0;
    auto remember = [&] {
        m_lastMatchCase = matchCase;
        m_lastWholeWord = dialog->MatchWholeWord() ? 1 : 0;
        m_lastFindText = text;
    };
    auto findNext = [&](int wrap) {
        // The selection is read again because a replacement may have moved it. With 10 to 14
        // selected in 100 units, a downward search covers 14 to 100 and an upward one 0 to 10, so
        // the selected match is not found again.
        m_richEdit->GetSel(s, e);
        remember();
        FindOneStep(down ? e : 0, down ? FxRichEditGetTextLength(*m_richEdit) : s, text, matchCase,
                    m_lastWholeWord, down ? 1 : 0, wrap, 0);
    };
    auto postChange = [this] { PostToHost(edt::WM_EDT_CHANGETEXT); };
    if (request & kFrFindNext) {
        findNext(1);
        // Comes after the search, which still reads the dialog's fields.
        if (m_env.GetInt(kEnvF3Find, 0) != 0)
            CloseFindDialog(dialog);
        return 0;
    }
    if (request & kFrReplace) {
        // With nothing selected, Replace first finds a match, and the next press replaces it.
        if (s >= e) {
            findNext(1);
            return 0;
        }
        // Only a selection that equals the searched text is replaced, compared in lower case
        // unless case matters. Any other selection is left as it is.
        const std::string selected = m_richEdit->GetTextRange(s, e);
        const bool equal =
            matchCase ? selected == text : platform::lowerAnsi(selected) == platform::lowerAnsi(text);
        if (!equal)
            return 0;
        auto action = std::make_unique<CFxTextAmendAction>();
        action->kind = kAmendTypeOver;
        action->position = s;
        action->removed = selected;
        action->inserted = dialog->ReplaceWith();
        m_richEdit->SetChangeNotify(false);
        // The change is applied first and then pushed with its old and new text, which is what
        // undoing and redoing it need.
        action->Apply(*m_richEdit, false);
        m_richEdit->Push(std::move(action));
        m_richEdit->SetChangeNotify(true);
        // Goes on to the next match without wrapping. The host is told explicitly because
        // notifications were off during the change.
        findNext(0);
        postChange();
        return 0;
    }
    if (request & kFrReplaceAll) {
        m_richEdit->SetRedraw(false);
        m_richEdit->SetChangeNotify(false);
        const std::string replacement = dialog->ReplaceWith();
        // The length of a match in the control's units, used to read back the text being replaced.
        const int units = FxRichTextLength(text);
        int p = 0, n = 0;
        for (;;) {
            remember();
            // Always downwards from the top, over the text as it is now.
            const int r = FindOneStep(p, FxRichEditGetTextLength(*m_richEdit), text, matchCase,
                                      m_lastWholeWord, 1, 0, 1);
            if (r < 0)
                break;
            auto action = std::make_unique<CFxTextAmendAction>();
            action->kind = kAmendTypeOver;
            action->position = r;
            action->removed = m_richEdit->GetTextRange(r, r + units);
            action->inserted = replacement;
            // The first change opens a group and the later ones join it, so the replacements
            // belong together in the undo list.
            action->mark = n > 0 ? kMarkJoin : kMarkNewGroup;
            action->Apply(*m_richEdit, false);
            m_richEdit->Push(std::move(action));
            ++n;
            // The search goes on behind the inserted text, so a replacement that contains the
            // searched text is not replaced again. Replacing "a" by "aa" in "a a" matches at 0,
            // goes on from 2, matches at 3 and ends with "aa aa".
            p = r + FxRichTextLength(replacement);
        }
        (void)length;
        CloseFindDialog(dialog);
        // One notice stands for the whole run, and it is posted even when nothing matched.
        postChange();
        m_richEdit->SetChangeNotify(true);
        m_richEdit->SetRedraw(true);
    }
    return 0;
}

} // namespace kq::qnt
