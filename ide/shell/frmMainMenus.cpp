// The main window's menus, toolbar and status bar.
#include "ide/shell/frmMain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

namespace kq::shell {

namespace {

// The device entries of the BASIC view: control name, caption, the model written into the program.
struct DeviceEntry {
    // Becomes the action's object name, which is what menuItem, setMenuCaption and setMenuVisible
    // search for.
    const char* name;
    // Only shown in the menu; nothing else in buildMenus reads it.
    const char* caption;
    // Passed to mnuDevice_Click, and may differ from the caption: the last row shows QV2721C but
    // passes "QV2720".
    const char* model;
};
// The menu lists the entries in this order. A new row needs a name no other action or menu in the
// window uses, because menuItem returns the first match.
constexpr DeviceEntry kDeviceEntries[] = {
    {"mnuDeviceQM510", "QM510", "QM510"},     {"mnuDeviceQM520", "QM520", "QM520"},
    {"mnuDeviceQM580", "QM580", "QM580"},     {"mnuDeviceQM590", "QM590", "QM590"},
    {"mnuDeviceQM620", "QM620", "QM620"},     {"mnuDeviceQM680", "QM680", "QM680"},
    {"mnuDeviceQM700", "QM700", "QM700"},     {"mnuDeviceQM705", "QM705", "QM705"},
    {"mnuDeviceQV2720", "QV2721C", "QV2720"},
};

// Toolbar buttons by index; the indexes between them are separators.
struct ToolbarButton {
    // Position on the toolbar counted from 1. The same number is the key in toolbar_ and the
    // argument of tbrMain_ButtonClick, so moving a button changes what its click handler receives.
    int index;
    const char* text;
};
// Keep the rows in ascending order of index. buildToolbar walks the table with a single cursor
// that moves on only after a match, so a row out of order would never match and would hold back
// the rows after it.
constexpr ToolbarButton kToolbarButtons[] = {
    {2, "New"},
    {3, "Open"},
    {4, "Save"},
    {6, "Print"},
    {8, "Cut"},
    {9, "Copy"},
    {10, "Paste"},
    {12, "Search"},
    {14, "Download and Run"},
    {15, "Reset"},
    {16, "Ladder Monitor"},
    {18, "Debug Terminal"},
    {20, "Watch window"},
};
// Must equal the index of the last row above: buildToolbar stops here, so a button with a higher
// index would not be built.
constexpr int kLastToolbarIndex = 20;

// Gives the menu and its menu action the same name, so menuItem already finds a top menu in its
// pass over the actions, and setting a caption or visibility by that name acts on the title in the
// bar.
QMenu* topMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

// Adds one named entry to a menu. With a null handler the action comes back unconnected and the
// caller connects it itself, which is how entries served by an object other than the window are
// made. Passing a handler and connecting the result as well would run two commands on one click.
QAction* frmMain::item(QMenu* menu, const char* name, const QString& caption, void (frmMain::*handler)(),
                       const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // The lambda takes no argument, so the checked flag that triggered carries is dropped and
    // handlers need no parameter.
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

// Builds the menus in bar order, then the pop-up for forced I/O. commands_ and records_ must exist
// by now, since the first is copied as a pointer and the profile is read for two captions. The
// editor and the ladder board are reached through the window only when an entry is clicked.
void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    // The lambdas below keep this raw pointer, so commands_ must not be replaced or destroyed
    // while the menu entries can still fire.
    auto* cmd = commands_.get();

    mnuFile = topMenu(bar, "mnuFile", QStringLiteral("&File"));
    connect(item(mnuFile, "mnuNew", QStringLiteral("&New")), &QAction::triggered, this,
            [cmd] { cmd->mnuNew_Click(); });
    connect(
        item(mnuFile, "mnuOpen", QStringLiteral("&Open..."), nullptr, QKeySequence(QStringLiteral("Ctrl+O"))),
        &QAction::triggered, this, [cmd] { cmd->mnuOpen_Click(); });
    connect(item(mnuFile, "mnuImport", QStringLiteral("Ladder &Import")), &QAction::triggered, this,
            [cmd] { cmd->mnuImport_Click(); });
    connect(
        item(mnuFile, "mnuSave", QStringLiteral("&Save"), nullptr, QKeySequence(QStringLiteral("Ctrl+S"))),
        &QAction::triggered, this, [cmd] { cmd->mnuSave_Click(); });
    connect(item(mnuFile, "mnuSaveAs", QStringLiteral("Save &As...")), &QAction::triggered, this,
            [cmd] { cmd->mnuSaveAs_Click(); });
    mnuFile->addSeparator();
    connect(item(mnuFile, "mnuSaveObject", QStringLiteral("Save Ob&ject...")), &QAction::triggered, this,
            [this] { records_->downloadAndRun.mnuSaveObject_Click(); });
    mnuFile->addSeparator();
    item(mnuFile, "mnuPrintLadder", QStringLiteral("Print La&dder"), &frmMain::mnuPrintLadder_Click);
    connect(item(mnuFile, "mnuPrint", QStringLiteral("&Print BASIC...")), &QAction::triggered, this,
            [this] { editor_->PrintText(); });
    item(mnuFile, "mnuPrinterSetup", QStringLiteral("Print Set&up..."), &frmMain::mnuPrinterSetup_Click);
    mnuFile->addSeparator();
    connect(item(mnuFile, "mnuDownloadfromobjectfile", QStringLiteral("&Download from object file")),
            &QAction::triggered, this,
            [this] { records_->downloadAndRun.mnuDownloadfromobjectfile_Click(); });
    // A submenu of File, so topMenu, which adds to the bar, does not fit; the two names are set by
    // hand in the same way.
    mnuUtility = mnuFile->addMenu(QStringLiteral("Utility for MIRELKA"));
    mnuUtility->setObjectName(QStringLiteral("mnuUtility"));
    mnuUtility->menuAction()->setObjectName(QStringLiteral("mnuUtility"));
    // Binds an entry to one of the UtilityDownloads commands. The member pointer is captured by
    // value and handed to onUtility at the click, so the command is not called directly from here.
    const auto utility = [this](const char* name, const char* caption,
                                void (link::UtilityDownloads::*command)()) {
        connect(item(mnuUtility, name, QString::fromUtf8(caption)), &QAction::triggered, this,
                [this, command] { onUtility(command); });
    };
    utility("mnuBmpDown", "BMP download mode for QV272x", &link::UtilityDownloads::mnuBmpDown_Click);
    utility("mnuTouchCal", "Touch calibration for QV272x", &link::UtilityDownloads::mnuTouchCal_Click);
    mnuUtility->addSeparator();
    utility("mnuBmpDown2820", "BMP download mode for QV28xx", &link::UtilityDownloads::mnuBmpDown2820_Click);
    utility("mnuTouchCal2820", "Touch calibration for QV28xx",
            &link::UtilityDownloads::mnuTouchCal2820_Click);
    utility("mnuRTCset28", "Store RealTime QV28xx", &link::UtilityDownloads::mnuRTCset28_Click);
    mnuFile->addSeparator();
    // Four placeholders for recently opened files, empty and hidden until their text and
    // visibility are set by name. k is captured by value, so each entry reports its own number:
    // mnuLastOpen3 calls mnuLastOpen_Click(3).
    for (int k = 1; k <= 4; ++k) {
        const std::string name = "mnuLastOpen" + std::to_string(k);
        QAction* entry = mnuFile->addAction(QString());
        entry->setObjectName(QString::fromStdString(name));
        entry->setVisible(false);
        connect(entry, &QAction::triggered, this, [cmd, k] { cmd->mnuLastOpen_Click(k); });
    }
    // While the four entries are hidden this separator directly follows the one above them; QMenu
    // by default draws neighbouring separators as one.
    mnuFile->addSeparator();
    item(mnuFile, "mnuExit", QStringLiteral("E&xit"), &frmMain::mnuExit_Click);

    mnuEditBasic = topMenu(bar, "mnuEditBasic", QStringLiteral("&Edit"));
    // For editor commands that take no argument. editor_ is dereferenced at the click, not when
    // the menu is built.
    const auto edit = [this](const char* name, const QString& caption, void (SrcEditDispatch::*call)()) {
        connect(item(mnuEditBasic, name, caption), &QAction::triggered, this,
                [this, call] { ((*editor_).*call)(); });
    };
    // Writes the key into the caption as plain text after a run of blanks: "&Undo" with 17 blanks
    // and "Ctrl+Z". No shortcut is registered on the action, so these entries do not claim keys
    // such as Ctrl+Z, Ctrl+F and Ctrl+C, which the ladder menu below does register.
    const auto keyed = [](const char* text, int blanks, const char* key) {
        return QString::fromUtf8(text) + QString(blanks, QLatin1Char(' ')) + QString::fromLatin1(key);
    };
    edit("mnuFind", keyed("&Find...", 15, "Ctrl+F"), &SrcEditDispatch::Find);
    edit("mnuReplace", keyed("&Replace...", 10, "Ctrl+H"), &SrcEditDispatch::Replace);
    connect(item(mnuEditBasic, "mnuGotoLineBasic", keyed("&Goto Line...", 8, "Ctrl+L")), &QAction::triggered,
            this, [this] { editor_->GotoLineAsk(); });
    mnuEditBasic->addSeparator();
    edit("mnuUndo", keyed("&Undo", 17, "Ctrl+Z"), &SrcEditDispatch::Undo);
    edit("mnuRedo", QStringLiteral("&Redo"), &SrcEditDispatch::Redo);
    mnuEditBasic->addSeparator();
    edit("mnuCopy", keyed("&Copy", 17, "Ctrl+C"), &SrcEditDispatch::Copy);
    edit("mnuCut", keyed("Cu&t", 20, "Ctrl+X"), &SrcEditDispatch::Cut);
    edit("mnuPaste", keyed("&Paste", 17, "Ctrl+V"), &SrcEditDispatch::Paste);
    edit("mnuSelectAll", keyed("Select Al&l", 11, "Ctrl+A"), &SrcEditDispatch::SelectAll);

    // The ladder editor's commands; the menu is also the board's pop-up menu.
    mnuEditLadder = topMenu(bar, "mnuEditLadder", QStringLiteral("&Edit"));
    using Ladder = ladder::LadderEditor;
    // Builds a ladder entry from an optional key and an optional command. A null key becomes an
    // empty sequence, which item ignores. A null command leaves the entry greyed, and a caller
    // that connects the returned action itself has to enable it again.
    const auto ladderItem = [this](const char* name, const char* caption, const char* key,
                                   void (Ladder::*command)()) {
        QAction* action = item(mnuEditLadder, name, QString::fromLatin1(caption), nullptr,
                               key ? QKeySequence(QString::fromLatin1(key)) : QKeySequence());
        if (command)
            connect(action, &QAction::triggered, this, [this, command] { (picBoard->editor().*command)(); });
        else
            action->setEnabled(false); // no command is bound to it
        return action;
    };
    ladderItem("mnuLadderUndo", "&Undo", "Ctrl+Z", &Ladder::mnuLadderUndo_Click);
    // Served by the window instead of the ladder editor, so no ladder command is passed; the same
    // holds for Find below.
    connect(ladderItem("mnuGotoLine", "&Goto line...", "Ctrl+G", nullptr), &QAction::triggered, this,
            [this] { mnuGotoLine_Click(); });
    connect(ladderItem("mnuSearch", "&Find...", "Ctrl+F", nullptr), &QAction::triggered, this,
            [this] { mnuSearch_Click(); });
    ladderItem("mnuInsertBlankLine", "&Insert rung", "Ctrl+I", &Ladder::mnuInsertBlankLine_Click);
    ladderItem("mnuDeleteLine", "&Delete rung", "Ctrl+D", &Ladder::mnuDeleteLine_Click);
    ladderItem("mnuRestoreDeletedLine", "Restore rung", nullptr, nullptr);
    ladderItem("mnuCopyLine", "C&opy rung to buffer", "Ctrl+B", &Ladder::mnuCopyLine_Click);
    ladderItem("mnuDuplicateLine", "Duplicat&e Rung", "Ctrl+A", &Ladder::mnuDuplicateLine_Click);
    ladderItem("mnuBlockCopy", "Selected area &Copy", "Ctrl+C", &Ladder::mnuBlockCopy_Click);
    ladderItem("mnuBlockCut", "Selected area Cu&t", "Ctrl+X", &Ladder::mnuBlockCut_Click);
    ladderItem("mnuBlockPasteInsert", "Blank Insert and &Paste", "Ctrl+V",
               &Ladder::mnuBlockPasteInsert_Click);
    ladderItem("mnuBlockPasteOverlay", "Paste &Overlay", "Ctrl+T", &Ladder::mnuBlockPasteOverlay_Click);
    // ladderItem greyed these two because they were passed no ladder command, but both have been
    // connected to the window's own handlers since. The result of menuItem is used unchecked, so
    // the names must match those given above.
    for (const char* name : {"mnuGotoLine", "mnuSearch"})
        menuItem(name)->setEnabled(true);
    // Both edit menus are titled &Edit, so only the BASIC one is on the bar to begin with. Hiding
    // the menu action takes away just the title; the menu can still be opened as a pop-up.
    mnuEditLadder->menuAction()->setVisible(false);

    mnuDevice = topMenu(bar, "mnuDevice", QStringLiteral("&Device"));
    for (const DeviceEntry& d : kDeviceEntries) {
        QAction* entry = mnuDevice->addAction(QString::fromLatin1(d.caption));
        entry->setObjectName(QString::fromLatin1(d.name));
        // The click passes the model, not the caption, as a string owned by the lambda.
        const std::string model = d.model;
        connect(entry, &QAction::triggered, this, [this, model] { mnuDevice_Click(model); });
    }
    mnuDevice->addSeparator();
    // Form_Load hides this entry by its name; after that mnuUseKor_Click shows it and
    // mnuUseEng_Click hides it.
    connect(item(mnuDevice, "mnuDeviceQxp43a", QStringLiteral("QM700 에 QXP43A 펌웨어를 사용")),
            &QAction::triggered, this, [this] { onPort(&link::DeviceCommands::mnuDeviceQxp43a_Click); });

    mnuRunTop = topMenu(bar, "mnuRunTop", QStringLiteral("&Run"));
    // The doubled ampersand prints a real one and the single one marks the access key, so the
    // entry reads "Download & Run" with R underlined.
    item(mnuRunTop, "mnuRun", QStringLiteral("Download && &Run"), &frmMain::downloadAndRun,
         QKeySequence(QStringLiteral("Ctrl+R")));
    // Takes the menu as an argument because the Setup menu uses it too, for the firmware download.
    // Every command bound this way goes through onPort when clicked.
    const auto device = [this](QMenu* menu, const char* name, const QString& caption,
                               void (link::DeviceCommands::*command)(), const QKeySequence& key = {}) {
        connect(item(menu, name, caption, nullptr, key), &QAction::triggered, this,
                [this, command] { onPort(command); });
    };
    device(mnuRunTop, "mnuLadderRun", QStringLiteral("Ladder Logic Run"),
           &link::DeviceCommands::mnuLadderRun_Click);
    device(mnuRunTop, "mnuLadderStop", QStringLiteral("Ladder Logic Stop"),
           &link::DeviceCommands::mnuLadderStop_Click);
    device(mnuRunTop, "mnuReset", QStringLiteral("Rese&t"), &link::DeviceCommands::mnuReset_Click);
    mnuRunTop->addSeparator();
    item(mnuRunTop, "mnuMonitor", QStringLiteral("Ladder &Monitor on"), &frmMain::mnuMonitor_Click,
         QKeySequence(Qt::Key_F2));
    item(mnuRunTop, "mnuBasicDebugTerminal", QStringLiteral("BASIC &Debug Terminal..."),
         &frmMain::mnuBasicDebugTerminal_Click);
    mnuRunTop->addSeparator();
    // The short name is read once, while the menu is built; a later change of the profile reaches
    // this caption only if it is set again.
    device(mnuRunTop, "mnuClearAllMemory",
           QStringLiteral("clear ") + QString::fromStdString(records_->profile.ShortName) +
               QStringLiteral("fl&ash memory"),
           &link::DeviceCommands::mnuClearAllMemory_Click);
    device(mnuRunTop, "mnuMakeROM", QStringLiteral("Write enable fuse of&f"),
           &link::DeviceCommands::mnuMakeROM_Click);
    device(mnuRunTop, "mnuFrmdownRun", QStringLiteral("Run with Firmware download"),
           &link::DeviceCommands::mnuFrmdownRun_Click, QKeySequence(QStringLiteral("Ctrl+F1")));
    mnuRunTop->addSeparator();
    item(mnuRunTop, "mnuViewrelayusage", QStringLiteral("&View Relay Usage..."),
         &frmMain::mnuViewrelayusage_Click);
    item(mnuRunTop, "mnuWatchwindow", QStringLiteral("View &Watch window..."),
         &frmMain::mnuWatchwindow_Click);
    connect(item(mnuRunTop, "mnuCheckSyntax", QStringLiteral("Check &Syntax")), &QAction::triggered, this,
            [this] { records_->downloadAndRun.mnuCheckSyntax_Click(); });

    mnuSetup = topMenu(bar, "mnuSetup", QStringLiteral("&Setup"));
    item(mnuSetup, "mnuSetupPLC", QStringLiteral("PLC &Setup Wizard..."), &frmMain::mnuSetupPLC_Click);
    item(mnuSetup, "mnuPCInterfaceSetup", QStringLiteral("&PC interface setup..."),
         &frmMain::mnuPCInterfaceSetup_Click);
    item(mnuSetup, "mnuEditorEnvironment", QStringLiteral("&Editor environment setup..."),
         &frmMain::mnuEditorEnvironment_Click);
    item(mnuSetup, "mnuLadderSetup", QStringLiteral("Ladder Logic Environment &Options..."),
         &frmMain::mnuLadderSetup_Click);
    mnuSetup->addSeparator();
    // The two language entries take turns: choosing one hides it and shows the other, so the
    // Korean one starts hidden.
    item(mnuSetup, "mnuUseEng", QStringLiteral("Use English menu"), &frmMain::mnuUseEng_Click);
    item(mnuSetup, "mnuUseKor", QStringLiteral("Use Korean menu"), &frmMain::mnuUseKor_Click)
        ->setVisible(false);
    mnuSetup->addSeparator();
    device(mnuSetup, "mnuFirmwareDownload", QStringLiteral("&Firmware download"),
           &link::DeviceCommands::mnuFirmwareDownload_Click);

    mnuHelpTop = topMenu(bar, "mnuHelpTop", QStringLiteral("&Help"));
    item(mnuHelpTop, "mnuRef", QStringLiteral("BASIC 명령어 참조..."), &frmMain::mnuRef_Click);
    item(mnuHelpTop, "mnuUpgradeHistory", QStringLiteral("&Upgrade History..."),
         &frmMain::mnuUpgradeHistory_Click);
    item(mnuHelpTop, "mnuAboutKeldarStudio",
         QStringLiteral("&About ") + QString::fromStdString(records_->profile.Title) + QStringLiteral("..."),
         &frmMain::mnuAboutKeldarStudio_Click);

    // The ladder monitor's pop-up; never on the menu bar.
    mnuForceIO = new QMenu(QStringLiteral("Force I/O"), this);
    // Only the menu gets the name here, not its menu action, so menuItem finds it in its second
    // pass, over the menus. The window is its parent, which both owns it and brings its entries
    // into that search.
    mnuForceIO->setObjectName(QStringLiteral("mnuForceIO"));
    // The three force entries are created without a handler and are not connected here.
    item(mnuForceIO, "mnuForceOn", QStringLiteral("Force I/O On"));
    item(mnuForceIO, "mnuForceOff", QStringLiteral("Force I/O Off"));
    mnuForceIO->addSeparator();
    item(mnuForceIO, "mnuForcerelease", QStringLiteral("Force I/O release"));
}

// Fills positions 1 to 20, each with either a button or a separator. Position 1 is a separator, 2
// to 4 are New, Open and Save, 5 is a separator again and 6 is Print.
void frmMain::buildToolbar() {
    tbrMain = addToolBar(QStringLiteral("tbrMain"));
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setMovable(false);
    tbrMain->setFloatable(false);
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    std::size_t next = 0;
    for (int index = 1; index <= kLastToolbarIndex; ++index) {
        // The bounds test comes first so that the table is not read past its end. At position 5
        // the cursor already points to Print, whose index is 6, so a separator is added and the
        // cursor stays.
        if (next < std::size(kToolbarButtons) && kToolbarButtons[next].index == index) {
            QAction* button = tbrMain->addAction(QString::fromLatin1(kToolbarButtons[next].text));
            // An explicit tooltip no longer follows the text, so code that changes the button's
            // text later has to set the tooltip as well.
            button->setToolTip(button->text());
            connect(button, &QAction::triggered, this, [this, index] { tbrMain_ButtonClick(index); });
            // Only buttons are entered, so toolbarButton gives null for a separator's position.
            toolbar_[index] = button;
            ++next;
        } else {
            tbrMain->addSeparator();
        }
    }
}

// Lays out the gauge on the left, followed by five text panels numbered from 1.
void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbrMain"));
    gagStatus = new QProgressBar(bar);
    gagStatus->setObjectName(QStringLiteral("gagStatus"));
    // The measures are in twips and are cut to whole pixels by the integer division.
    gagStatus->setFixedSize(2860 / kTwipsPerPixel, 195 / kTwipsPerPixel);
    gagStatus->setTextVisible(false);
    // A new QProgressBar has no valid value yet; zero gives it a defined, empty state.
    gagStatus->setValue(0);
    bar->addWidget(gagStatus);
    // Indexed by panel number, so slot 0 is a filler. Only panel 5 has a stretch and takes the
    // width the others leave.
    const int stretch[6] = {0, 0, 0, 0, 0, 1};
    for (int n = 1; n <= 5; ++n) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("sbrMainPanel%1").arg(n));
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(statusPanelWidth(n));
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        bar->addWidget(label, stretch[n]);
        // Stored under the panel number, so panels_ needs room for index 5 and its slot 0 is not
        // filled here.
        panels_[static_cast<std::size_t>(n)] = label;
    }
}

// Minimum width in pixels: 20 for the first panel and 60 for the others. A panel can still grow
// with its text.
int frmMain::statusPanelWidth(int n) {
    return n == 1 ? 20 : 60;
}

// Finds an entry or a menu by its exact, case-sensitive object name, searching all descendants of
// the window on every call. An unknown name gives null, which several callers do not test, so
// renaming an entry means changing those callers too. An empty name would match an unnamed action
// such as a separator.
QAction* frmMain::menuItem(const std::string& name) const {
    const QString wanted = QString::fromStdString(name);
    for (QAction* action : findChildren<QAction*>())
        if (action->objectName() == wanted)
            return action;
    // Reached for a menu whose action carries no name, such as mnuForceIO.
    for (QMenu* menu : findChildren<QMenu*>())
        if (menu->objectName() == wanted)
            return menu->menuAction();
    return nullptr;
}

// Takes the position used in kToolbarButtons; null means a separator or a position outside the
// toolbar.
QAction* frmMain::toolbarButton(int index) const {
    const auto it = toolbar_.find(index);
    return it == toolbar_.end() ? nullptr : it->second;
}

// Returns false and changes nothing when the name is unknown. The caption is read as UTF-8, and an
// ampersand in it marks the access key. With a top menu's name it changes the title in the bar.
bool frmMain::setMenuCaption(const std::string& name, const std::string& caption) {
    QAction* action = menuItem(name);
    if (!action)
        return false;
    action->setText(QString::fromStdString(caption));
    return true;
}

// Same lookup and result as setMenuCaption. Given the name of a top menu, it hides or shows the
// whole menu title, not the entries one by one.
bool frmMain::setMenuVisible(const std::string& name, bool visible) {
    QAction* action = menuItem(name);
    if (!action)
        return false;
    action->setVisible(visible);
    return true;
}

} // namespace kq::shell
