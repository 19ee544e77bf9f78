// The engine window: creation, layout, the line-number bar, notifications and the host
// operations.
#include "editor/engine/CEdtMWindow.h"

#include "editor/engine/CDlgGotoLine.h"
#include "editor/engine/CEdtEView.h"
#include "editor/engine/CEdtFindDialog.h"
#include "editor/engine/CEdtHostMessage.h"
#include "editor/engine/CEdtShtPreference.h"
#include "editor/engine/CEdtTextPrintJob.h"
#include "editor/engine/DeviceLine.h"
#include "editor/engine/WordPicking.h"
#include "editor/preprocessor/Preprocess.h"
#include "editor/preprocessor/PreprocessMessage.h"
#include "framework/FxSaveFailure.h"
#include "framework/FxStrings.h"
#include "framework/qt/FxPrintout.h"
#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>

#include <filesystem>
#include <system_error>

namespace kq::edt {

// Turns host calls into work on one child view, m_view, and one shared option set, m_options.main.
// Text, caret and undo calls go to the view; option setters store a value and then run
// ApplyToStyle, which fills the style fields that the bar painting and layout read. The bar has no
// scroll state of its own: it asks the view for its offset and line range at each paint. The
// constructor sets up defaults and the view, and CreateAndInitMWindow then loads the saved
// settings, lays the window out and shows it.
CEdtMWindow::CEdtMWindow(QWidget* parent, CEdtEnginePaths paths)
    : QWidget(parent), m_paths(std::move(paths)) {
    m_options.main.SetMeasurer(&m_mainFonts);
    m_options.preview.SetMeasurer(&m_previewFonts);
    m_options.main.SetSuggestHint(&m_hint);
    m_options.preview.SetSuggestHint(&m_hint);
    m_options.main.SetDefaults(0, 1, 1);
    m_options.main.ApplyToStyle();
    m_korean = UserLanguageIsKorean();
    // The window passes itself twice because it is both the parent widget and the EngineServices
    // through which the view reaches dialogs, the bar and the host.
    m_view = new CEdtEView(1, &m_options.main, &m_options.main, &m_mainFonts, this, this);
    m_view->m_backupFolder = m_paths.backupFolder;
    m_barFont = QFont(QStringLiteral("Tahoma"));
    m_barFont.setPointSize(8);
}

CEdtMWindow::~CEdtMWindow() {
    // Deleting the dialog runs the destroyed handler set in openFindDialog, which writes
    // m_findDialog and m_findState, so it has to happen while those members still exist.
    if (m_findDialog)
        delete m_findDialog;
    // The view goes first, while the options and prompts it uses still exist: losing the focus
    // finishes a composition, which edits the text.
    delete m_view;
    m_view = nullptr;
}

BOOL CEdtMWindow::CreateAndInitMWindow(QWidget* parent) {
    // Defaults are set again before loading, so the file's values are laid over a known base and
    // not over whatever the setters changed since construction.
    m_options.main.SetDefaults(0, 1, 1);
    m_options.main.LoadSettings(m_paths.settingsFile);
    m_options.main.ApplyToStyle();
    // QWidget::setParent hides the widget even if it was visible, so the reparenting has to come
    // before the show() below.
    if (parent && parentWidget() != parent)
        setParent(parent);
    setAutoFillBackground(false);
    m_view->show();
    // Called directly because the loaded settings can change the bar width while the window size
    // stays the same, in which case Qt sends no resize event. The handler ignores its argument, so
    // null is fine.
    resizeEvent(nullptr);
    m_view->ApplyOptions(0);
    m_view->ICMove_(1, 1, kScrollNow, 0, 0);
    show();
    return 1;
}

// The event is queued and not delivered here, so the host reacts after the current operation has
// returned to the event loop. Qt's queue owns and deletes the event. With no host window set, the
// message is dropped.
void CEdtMWindow::PostToHost(unsigned message) {
    if (m_hostWindow)
        QCoreApplication::postEvent(m_hostWindow, new CEdtHostMessage(message));
}

// Only the find/replace dialog and the preference sheet count; the go-to-line dialog does not.
bool CEdtMWindow::IsDialogOpen() const {
    return m_findDialog != nullptr || m_preferenceSheet != nullptr;
}

// Layout and the line-number bar.

void CEdtMWindow::resizeEvent(QResizeEvent*) {
    // The view starts one pixel past the bar, leaving column w as a gap. With a bar of 40 in a
    // window 640 wide, the view gets x = 41 and width 599; a window narrower than the bar gives
    // width 0, not a negative one.
    const int w = m_options.main.m_barWidth;
    m_view->setGeometry(w + 1, 0, std::max(0, width() - w - 1), height());
}

void CEdtMWindow::UpdateBar() {
    // The extra pixel takes in the gap column, which this window paints too.
    update(QRect(0, 0, m_options.main.m_barWidth + 1, height()));
}

void CEdtMWindow::LBLDraw(QPainter& p, int first, int count, int y) {
    const CEdtDisplayStyle& s = m_options.main;
    const int w = s.m_barWidth;
    const int h = s.m_lineHeight;
    p.setFont(m_mainFonts.Bar());
    for (int k = 0; k < count; ++k, y += h) {
        // For w = 40 the back colour fills columns 0 to 38, the border is column 39 and the gap in
        // the text's back colour is column 40.
        p.fillRect(QRect(0, y, w - 1, h), ToQColor(s.m_barBack));
        p.setPen(ToQColor(s.m_barBorder));
        p.drawLine(w - 1, y, w - 1, y + h);
        p.fillRect(QRect(w, y, 1, h), ToQColor(s.m_backColor));
        p.setPen(ToQColor(s.m_barNumber));
        // The rectangle stops 4 pixels short of w so that digits keep clear of the border. Line
        // indexes are 0-based, so 1 is added for display.
        p.drawText(QRect(0, y, w - 4, h), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::number(first + k + 1));
    }
}

void CEdtMWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const CEdtDisplayStyle& s = m_options.main;
    // A height of at least 1 keeps the arithmetic usable before a real line height is known;
    // mousePressEvent needs the same guard for its division.
    const int h = std::max(1, s.m_lineHeight);
    const int w = s.m_barWidth;
    const int sy = m_view->ScrollY();
    int yEnd = 0;
    if (m_view->GetLineCount() > 0) {
        const int first = m_view->GetETXJCIndex();
        const int last = m_view->GetEBXJCIndex();
        // The start may be negative when the top line is partly scrolled off: line index 2 at
        // height 16 with scroll 40 starts at 32 - 40 = -8, in step with the text beside it.
        LBLDraw(p, first, last - first + 1, first * h - sy);
        yEnd = (last + 1) * h - sy;
    }
    // Below the last line the bar continues with its border lines.
    if (yEnd < height()) {
        p.fillRect(QRect(0, yEnd, w - 1, height() - yEnd), ToQColor(s.m_barBack));
        p.setPen(ToQColor(s.m_barBorder));
        p.drawLine(w - 1, yEnd, w - 1, height());
        p.fillRect(QRect(w, yEnd, 1, height() - yEnd), ToQColor(s.m_backColor));
        p.setPen(ToQColor(FxBlendColor(s.m_barBack, s.m_barBorder, 0.35)));
        p.drawLine(w - 2, yEnd, w - 2, height());
    }
}

// A click on the bar selects the whole line beside it. With an empty text there is no line to
// select, and the clamp below would give -1.
void CEdtMWindow::mousePressEvent(QMouseEvent* event) {
    CEdtEView& v = *m_view;
    if (v.GetLineCount() == 0)
        return;
    const int h = std::max(1, m_options.main.m_lineHeight);
    // The scroll offset turns the click into a text coordinate: y = 50 with scroll 40 and height
    // 16 gives 90 / 16 = 5, the sixth line. Clicks below the text fall on the last line.
    const int line =
        std::min((static_cast<int>(event->position().y()) + v.ScrollY()) / h, v.GetLineCount() - 1);
    v.m_anchor.SetNPosition(line, 0);
    // The caret goes to the start of the next line so that the selection takes in the line end.
    // The last line has no next line, so the caret goes to its own end.
    if (line < v.GetLineCount() - 1)
        v.m_caret.SetNPosition(line + 1, 0);
    else
        v.m_caret.SetNPosition(line, v.XJCIndexToJCCount_(line, 0));
    v.ICMove_(1, 1, kScrollNow, 0, 0);
    v.EVDrawAll();
}

// Find and replace.

void CEdtMWindow::openFindDialog(int mode) {
    // One dialog serves both modes, so a second request while it is open changes nothing, not even
    // the mode.
    if (m_findDialog)
        return;
    // Only replace mode takes a fresh copy of the selection; find mode passes on whatever was
    // saved before.
    if (mode == 1)
        m_savedSelection.CopyFCState(*m_view);
    m_findMode = mode;
    m_findState.findMode = mode;
    m_findState.savedSelection = m_savedSelection;
    std::string word;
    NPositionAroundToWord(*m_view, m_view->GetBegin(), nullptr, &word);
    // The word around the selection's start seeds the search box. If there is none, or it holds a
    // line break, the last searched text is used.
    if (word.empty() || word.find_first_of("\r\n") != std::string::npos)
        word = m_view->m_lastFindText;
    m_findDialog =
        new CEdtFindDialog(this, mode == 1, word, static_cast<unsigned>(m_view->m_findFlags), m_korean);
    m_findState.open = true;
    // However the dialog comes to be destroyed, this clears the pointer and the open flag, so that
    // openFindDialog can create a new one.
    connect(m_findDialog, &QObject::destroyed, this, [this] {
        m_findDialog = nullptr;
        m_findState.open = false;
    });
    m_findDialog->show();
    m_findDialog->activateWindow();
}

void CEdtMWindow::k_Find() {
    openFindDialog(0);
}

void CEdtMWindow::k_Replace() {
    openFindDialog(1);
}

void CEdtMWindow::OnFindReplaceMessage(unsigned flags, const std::string& what,
                                       const std::string& replaceWith) {
    if (!m_findDialog)
        return;
    // Read before the notification so that the two endings stay apart: the dialog is closing by
    // itself, or OnFindReplaceNotify asks for it to be closed.
    const bool closing = flags & FR_DIALOGTERM;
    const bool closeNow = OnFindReplaceNotify(*m_view, m_findState, flags, what, replaceWith);
    if (closing) {
        m_view->setFocus();
        CEdtFindDialog* dialog = m_findDialog;
        // The pointer is cleared first, so later messages are ignored at the top of this method.
        // deleteLater keeps the object alive until control is back in the event loop, as this call
        // may have come from the dialog itself.
        m_findDialog = nullptr;
        dialog->deleteLater();
        return;
    }
    if (closeNow) {
        CEdtFindDialog* dialog = m_findDialog;
        m_findDialog = nullptr;
        dialog->hide();
        dialog->deleteLater();
        m_view->setFocus();
    }
}

void CEdtMWindow::CloseFindDialog() {
    if (!m_findDialog)
        return;
    // The flags are kept because openFindDialog hands them to the next dialog. They must be read
    // before the pointer is cleared.
    m_view->m_findFlags = static_cast<int>(m_findDialog->Flags());
    CEdtFindDialog* dialog = m_findDialog;
    m_findDialog = nullptr;
    m_findState.open = false;
    dialog->hide();
    dialog->deleteLater();
    m_view->ICMove_(1, 1, kScrollNone, 0, 0);
}

void CEdtMWindow::k_GotoStr(const std::string& text, int matchCase) {
    GotoStr(*m_view, text, matchCase);
}

// Text.

void CEdtMWindow::k_ClearText() {
    m_textFile.clear();
    m_view->setFocus();
    m_view->RemoveGXJChar();
    m_view->ResetYUBuffer();
    m_view->Reset();
    m_view->ICMove_(1, 1, kScrollNow, 1, 1);
    m_view->EVDrawAll();
}

BOOL CEdtMWindow::k_LoadText(const char* path) {
    m_view->ClosePopups();
    if (!m_view->LoadTextFile(path ? path : ""))
        return 0;
    m_textFile = path;
    return 1;
}

BOOL CEdtMWindow::k_SaveText(const char* path, const char* writeTo) {
    // A failed save returns before m_textFile changes, so the text keeps its former file.
    if (!path || !m_view->JFSave(std::string(writeTo ? writeTo : path)))
        return 0;
    m_textFile = path;
    return 1;
}

int CEdtMWindow::k_MakeText(const char* text) {
    m_view->ClosePopups();
    m_view->MakeText(text ? text : "");
    m_view->CreateEditCaret();
    return 1;
}

long CEdtMWindow::k_GetLineCount() {
    return m_view->GetLineCount();
}

int CEdtMWindow::k_GetCurrentLine() {
    // The result is 0-based, while k_GotoLine counts lines from 1.
    return m_view->m_caret.m_line;
}

int CEdtMWindow::k_SetDevice(const char* deviceName) {
    SetDeviceLine(*m_view, deviceName ? deviceName : "");
    m_view->CreateEditCaret();
    return 1;
}

std::string CEdtMWindow::k_Preprocess(const char* outputPath, const char* sysLibPath) {
    // The view puts a line into its words' letter case only when it shows it, and the compiler
    // tells some words by their case (CASE Else): every line goes out as it would be shown, so
    // that one text compiles one way wherever the user has scrolled.
    m_view->RecolourAllLines(*m_view, 1);
    m_view->EVDrawAll();
    std::string text;
    // Here JFSave fills a string in memory, where k_SaveText gives it a file name.
    m_view->JFSave(text);
    return Preprocess(text, outputPath ? outputPath : "", sysLibPath ? sysLibPath : "");
}

void CEdtMWindow::k_Copy() {
    m_view->QCSave(1);
}

void CEdtMWindow::k_Cut() {
    // The edit runs only if QCSave reports success, so a failed copy does not cost the user the
    // text.
    if (m_view->QCSave(0))
        m_view->AsVEdit(0, 0x2E, 0, 0, 0, 1);
}

void CEdtMWindow::k_Paste() {
    m_view->QCLoad();
}

void CEdtMWindow::k_SelectAll() {
    m_view->FChooseAll();
}

BOOL CEdtMWindow::k_IsSelected() {
    return m_view->IsEmpty() ? 0 : 1;
}

void CEdtMWindow::k_Undo() {
    m_view->YUndo(1, 1);
}

void CEdtMWindow::k_Redo() {
    m_view->YRedo(1, 1);
}

BOOL CEdtMWindow::k_CanUndo() {
    return m_view->IsYUndoable();
}

BOOL CEdtMWindow::k_CanRedo() {
    return m_view->IsYRedoable();
}

BOOL CEdtMWindow::k_GotoLine(int line) {
    if (line < 1 || line > m_view->GetLineCount()) {
        m_prompts->Message("The line number is out of range", "Error");
        return 0;
    }
    m_view->m_caret.SetNPosition(line - 1, 0);
    // Anchor and caret are made equal, so no selection is left over from before.
    m_view->m_anchor = m_view->m_caret;
    m_view->ICMove_(1, 1, kScrollNone, 0, 0);
    m_view->ScrollToPosition(0, std::max(0, (line - 1) * m_options.main.m_lineHeight - 30));
    m_view->EVDrawAll();
    m_view->setFocus();
    return 1;
}

BOOL CEdtMWindow::k_GotoLineAsk() {
    CDlgGotoLine dialog(this);
    // The dialog lives on the stack, so the pointer is valid only while exec() runs and is cleared
    // straight after.
    m_gotoDialog = &dialog;
    const int result = dialog.exec();
    m_gotoDialog = nullptr;
    return result == QDialog::Rejected ? 0 : 1;
}

void CEdtMWindow::k_SetTextFocus() {
    m_view->setFocus();
}

QWidget* CEdtMWindow::k_GetEditorHWnd() {
    return m_view;
}

void CEdtMWindow::k_RefreshScreen() {
    m_view->EVDrawAll();
}

// Options.

void CEdtMWindow::reapply() {
    m_options.main.ApplyToStyle();
}

// Classes are 0 for plain text, 1 for keywords, 2 for remarks and 3 for quotes, as the callers
// below use them.
void CEdtMWindow::setClassColor(int cls, COLORREF colour) {
    m_options.main.SetInt(ClassColorKey(cls), static_cast<int>(colour));
    reapply();
}

void CEdtMWindow::k_SetForeColor(COLORREF colour) {
    setClassColor(0, colour);
}

COLORREF CEdtMWindow::k_GetForeColor() {
    return m_options.main.m_classColors[0];
}

void CEdtMWindow::k_SetDefaultColor(const char* name) {
    k_SetForeColor(ColorNameToRgb(name ? name : ""));
}

void CEdtMWindow::k_SetKeywordColor(const char* name) {
    setClassColor(1, ColorNameToRgb(name ? name : ""));
}

void CEdtMWindow::k_SetRemarkColor(const char* name) {
    setClassColor(2, ColorNameToRgb(name ? name : ""));
}

void CEdtMWindow::k_SetQuoteColor(const char* name) {
    setClassColor(3, ColorNameToRgb(name ? name : ""));
}

void CEdtMWindow::k_SetBackColor(COLORREF colour) {
    m_options.main.SetInt(kOptBackColor, static_cast<int>(colour));
    reapply();
}

COLORREF CEdtMWindow::k_GetBackColor() {
    // Colours are stored as int options, hence the casts both ways.
    return static_cast<COLORREF>(m_options.main.GetInt(kOptBackColor, static_cast<int>(RGB(250, 255, 250))));
}

void CEdtMWindow::k_SetTBACount(long count) {
    m_options.main.SetInt(kOptTabSize, static_cast<int>(count));
    reapply();
}

long CEdtMWindow::k_GetTBACount() {
    return m_options.main.GetInt(kOptTabSize, 5);
}

void CEdtMWindow::k_SetFontPixel(long points) {
    m_options.main.SetInt(kOptFontSize, static_cast<int>(points));
    reapply();
}

long CEdtMWindow::k_GetFontPixel() {
    return m_options.main.GetInt(kOptFontSize, 12);
}

void CEdtMWindow::k_SetFontName(const char* face) {
    m_options.main.SetString(kOptFontFace, face ? face : "");
    reapply();
}

std::string CEdtMWindow::k_GetFontName() {
    return m_options.main.GetString(kOptFontFace);
}

void CEdtMWindow::k_SetAutoIndent(int on) {
    m_options.main.SetInt(kOptAutoIndent, on);
    reapply();
}

int CEdtMWindow::k_GetAutoIndent() {
    return m_options.main.GetInt(kOptAutoIndent, 5);
}

void CEdtMWindow::k_SetCharLevelUndo(int on) {
    m_options.main.SetInt(kOptCharLevelUndo, on);
    reapply();
}

int CEdtMWindow::k_GetCharLevelUndo() {
    return m_options.main.GetInt(kOptCharLevelUndo, 0);
}

// Splits at each comma and trims nothing: "IF,,FOR" gives "IF", an empty item and "FOR". Null or
// empty text gives a single empty item.
void CEdtMWindow::k_SetKeywordList(const char* words) {
    std::vector<std::string> items;
    const std::string text = words ? words : "";
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    m_options.main.AddKeywords(items, 0);
}

void CEdtMWindow::k_Preference() {
    // The sheet works on the preview set, so cancelling leaves the main options as they were.
    // Accepting copies the preview back, lays out again for a possibly new bar width, and saves.
    m_options.preview.CopyFrom(m_options.main);
    m_options.preview.ApplyToStyle();
    CEdtShtPreference sheet(this);
    m_preferenceSheet = &sheet;
    const int result = sheet.exec();
    if (result == QDialog::Accepted) {
        m_options.main.CopyFrom(m_options.preview);
        m_options.main.ApplyToStyle();
        resizeEvent(nullptr);
        m_view->ApplyOptions(1);
        std::string reason;
        // A failed save is only reported; the accepted options stay in force for this session.
        if (!m_options.main.SaveSettings(m_paths.settingsFile, reason))
            Prompts().Message(FxSaveFailureText(m_paths.settingsFile, reason), "Error");
    }
    m_preferenceSheet = nullptr;
    m_view->setFocus();
}

// Nothing to do here: CreateAndInitMWindow loads the settings and k_Preference saves them.
int CEdtMWindow::k_LoadPreference() {
    return 1;
}

int CEdtMWindow::k_SavePreference() {
    return 1;
}

void CEdtMWindow::k_SetHelpTooltip(const char* phrase, const char* help) {
    // The phrase is lowercased as the key, so phrases that differ only in case share one entry and
    // the later help text wins.
    m_view->m_helpTable[platform::lowerAnsi(phrase ? phrase : "")] = help ? help : "";
}

void CEdtMWindow::k_SetHelpTooltipEndChars(const char* chars) {
    m_view->m_helpEndChars = chars ? chars : "";
}

void CEdtMWindow::k_SetHelpTooltipColor(const char* name) {
    m_view->m_helpColor = ColorNameToRgb(name ? name : "");
}

void CEdtMWindow::k_PrintText() {
    CEdtTextPrintJob job(*m_view, *m_prompts);
    QPrinter printer(QPrinter::HighResolution);
    bool confirmed = false;
    {
        // The inner block limits this object to the preparation step; it is destroyed before the
        // job runs.
        const FxPrintoutFile pdf(printer, FxPrintoutPath(m_textFile));
        confirmed = job.OnPreparePrinting(printer);
    }
    // A cancelled dialog shows nothing, and a failed run shows a message only if the job could not
    // start.
    if (confirmed && !job.Run(printer, printer.fromPage(), printer.toPage()) && job.m_startFailed)
        m_prompts->Message(CFxPrintJob::StartFailureText(printer), "Print failure");
}

void CEdtMWindow::OpenBackupFolder(bool create) {
    if (create) {
        std::error_code ec;
        // The error_code form reports a failure through ec and does not throw a filesystem error;
        // the folder is then opened either way.
        std::filesystem::create_directories(m_paths.backupFolder, ec);
    }
    m_prompts->OpenFolder(m_paths.backupFolder);
}

void CEdtMWindow::k_OpenBackupDir() {
    OpenBackupFolder(false);
}

void CEdtMWindow::k_SetIconLink(const std::string& extension, const std::string& alias,
                                const std::string& programPath) {
    WriteFileTypeLink(m_paths.dataHome, extension, alias, programPath, m_linkRunner);
}

} // namespace kq::edt
