// The LADDER view of the main window: a rung drawn with keys alone through the board and its
// input line, then built with Download and Run so that the ladder's HEX ends the module's image;
// the Edit menu, toolbar, print and relay-usage commands reach the editor.
#include "ScriptedDialogs.h"
#include "ShellFakes.h"

#include "ide/ladder/qt/LadderToolbar.h"
#include "ide/shell/frmMain.h"
#include "platform/Profile.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"
#include "testing/simmodule/SimModule.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kq::shell::test {
namespace {

// The data bytes of an Intel HEX file in their order.
std::vector<unsigned char> hexBytes(const std::string& text) {
    // Record addresses are not looked at, so the bytes join up in file order; an unreadable or
    // empty file gives an empty vector, which the caller has to rule out.
    std::vector<unsigned char> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A record without data has 11 characters: the colon, two count, four address, two type
        // and two checksum digits. Shorter lines and record types other than 00, such as the end
        // record, add nothing.
        if (line.size() < 11 || line[0] != ':' || line.substr(7, 2) != "00")
            continue;
        // For ":02000000F110FD" the count is 2, so the loop reads the digit pairs at 9 and 11,
        // giving F1 and 10. The closing FD is the checksum and stays out, as would a trailing
        // carriage return.
        const int count = std::stoi(line.substr(1, 2), nullptr, 16);
        for (int k = 0; k < count; ++k)
            out.push_back(static_cast<unsigned char>(std::stoi(line.substr(9 + 2 * k, 2), nullptr, 16)));
    }
    return out;
}

// Finishes an operand whose first letter was already pressed on the board. The fatal assertion
// needs a void function and leaves only this helper, so the calling test runs on after a failure
// here.
void typeIntoInputLine(const char* rest) {
    // Pending events run first so that the input line which the letter key opened holds the focus
    // when it is looked up.
    QApplication::processEvents();
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QString::fromLatin1(rest));
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
}

// Members are destroyed in reverse order: the window goes first, while the dialogs it points to,
// the project folder and the settings home still exist.
struct LadderWindow {
    testing::ScopedXdgHome xdg;
    testing::TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> w;

    // Settings are written before the window exists and the scripted dialogs are set before
    // Form_Load, so loading already runs with both. Without a simPort no port is configured, which
    // suits tests that never talk to a module.
    void open(const std::string& ladder, const std::string& basic, const std::string& simPort = {}) {
        const auto set = [](const char* section, const char* key, const std::string& value) {
            platform::writePrivateProfileString(section, key, value, "qmstudio.ini");
        };
        set("Setup", "AutoSave", "0");
        if (!simPort.empty()) {
            set("Setup", "PortNum", "0");
            set("Ports", "COM1", simPort);
        }
        w = std::make_unique<frmMain>();
        w->setDialogs(&dialogs);
        const std::string path = writeProject(w->records(), dir, "pump", ladder, basic);
        w->Form_Load(path, true);
        w->show();
        w->tabMain->setCurrentIndex(1);
        // Keys sent later rely on the board having the focus, so it is set here directly instead
        // of waiting for the window to do so.
        w->picBoard->setFocus();
        QApplication::processEvents();
    }
    QWidget* board() { return w->picBoard; }
};

TEST(MainWindowLadder, ARungDrawnWithKeysIsBuiltAndItsHexEndsTheImage) {
    testing::SimModule sim;
    LadderWindow lw;
    // "@3" stands for three blank rows, so END starts in row 3 and the rung drawn at the cursor in
    // row 1 lies above it.
    lw.open("@3\n[END]", "DIM A AS INTEGER\r\nSET LADDER ON\r\nA = 1\r\nEND\r\n", sim.portPath());
    IdeRecords& r = lw.w->records();
    ASSERT_EQ(r.view.ColumnMode, 1);
    ASSERT_EQ(r.view.CursorRow, 1);
    QTest::keyClick(lw.board(), Qt::Key_F3);
    // The letter opens the input line and is kept there, so P followed by the typed 0 becomes the
    // text P0.
    QTest::keyClick(lw.board(), Qt::Key_P);
    typeIntoInputLine("0");
    for (int k = 0; k < 6; ++k)
        QTest::keyClick(lw.board(), Qt::Key_Right);
    QTest::keyClick(lw.board(), Qt::Key_F7);
    QTest::keyClick(lw.board(), Qt::Key_M);
    typeIntoInputLine("0");
    EXPECT_EQ(r.grid.at(1, 0).Text, "P0");
    EXPECT_EQ(r.grid.at(1, 14).Kind, ladder::Coil);
    EXPECT_EQ(r.grid.at(1, 14).Text, "M0");
    // No key was pressed for a wire; column 7, between the contact in column 0 and the coil in
    // column 14, must have been filled in with the coil.
    EXPECT_EQ(r.grid.at(1, 7).Kind, ladder::Wire);
    EXPECT_FALSE(r.project.Saved);
    EXPECT_EQ(lw.w->panel(4)->text(), QStringLiteral("Modified"));
    testing::saveScreen(*lw.w, QStringLiteral("frmMain_ladder"));

    lw.w->menuItem("mnuRun")->trigger();
    // A box here means the build or the download complained; adding its text as a failure puts the
    // reason in the test log.
    for (const auto& box : lw.dialogs.shown)
        ADD_FAILURE() << box.title << ": " << box.text;
    const std::vector<unsigned char> hex =
        hexBytes(testing::readFile(r.ladderCompile.programFolder() / "QXOUT.HEX"));
    ASSERT_FALSE(hex.empty());
    const std::string objectText = lw.dir.read("pump.obj");
    const std::vector<unsigned char> object(objectText.begin(), objectText.end());
    // The object file has a 15-byte header before the image, so it must be longer than the header
    // and the ladder code together.
    ASSERT_GT(object.size(), 15u + hex.size());
    // Header bytes 6 to 8 hold the image size, lowest byte first: 20 01 00 reads as 0x000120,
    // which is 288.
    const std::size_t size = static_cast<unsigned char>(object[6]) |
                             static_cast<unsigned char>(object[7]) << 8 |
                             static_cast<std::size_t>(static_cast<unsigned char>(object[8])) << 16;
    // Guards the subtraction below, which is unsigned and would wrap round if the ladder code were
    // longer than the image.
    ASSERT_GE(size, hex.size());
    // The ladder code is the tail of the image. With a size of 288 and 40 HEX bytes it starts at
    // image offset 248, which is file offset 263.
    EXPECT_TRUE(
        std::equal(hex.begin(), hex.end(), object.begin() + 15 + static_cast<long>(size - hex.size())));
    const std::vector<unsigned char> program = sim.program();
    ASSERT_GE(program.size(), size);
    // The module holds the image without the file header, so the same tail is found at size minus
    // HEX length, without the 15.
    EXPECT_TRUE(std::equal(hex.begin(), hex.end(), program.begin() + static_cast<long>(size - hex.size())));
}

TEST(MainWindowLadder, MenusToolbarPrintAndUsageReachTheEditor) {
    LadderWindow lw;
    lw.open("|P0| - (M0)\n|P1| - (M1)\n[END]", "A = 1\r\n");
    IdeRecords& r = lw.w->records();
    // The blank row goes in at row 1 and pushes P1 down to row 2; undo must bring it back up to
    // row 1.
    ladder::placeCursor(r.view, 1, 0);
    lw.w->menuItem("mnuInsertBlankLine")->trigger();
    EXPECT_EQ(r.grid.at(2, 0).Text, "P1");
    lw.w->menuItem("mnuLadderUndo")->trigger();
    EXPECT_EQ(r.grid.at(1, 0).Text, "P1");

    // The toolbar's END rung button, and its place on the view.
    ladder::placeCursor(r.view, 3, 4);
    ladder::ladderToolbarButton(*lw.w->tbrLadder, 13)->trigger();
    // The button puts END in column 14 although the cursor stood in column 4; an END loaded from a
    // file sits in column 0.
    EXPECT_EQ(r.grid.at(3, 14).Text, "END");
    EXPECT_TRUE(lw.w->tbrLadder->isVisible());

    lw.w->menuItem("mnuPrintLadder")->trigger();
    EXPECT_EQ(lw.dir.read("pump.kql.pdf").rfind("%PDF", 0), 0u);

    // Only the increase counts, one modal window for each of the two commands, whatever was shown
    // before.
    const int modals = lw.dialogs.modals;
    lw.w->menuItem("mnuViewrelayusage")->trigger();
    lw.w->menuItem("mnuGotoLine")->trigger();
    EXPECT_EQ(lw.dialogs.modals, modals + 2);
}

TEST(MainWindowLadder, ToolbarCutCopyAndPasteTakeTheBoardsBlock) {
    LadderWindow lw;
    lw.open("|P0| - (M0)\n|P1| - (M1)\n[END]", "A = 1\r\n");
    IdeRecords& r = lw.w->records();
    // Marks a block within one row by writing the view's selection fields directly, in place of a
    // mouse drag; -1 is the flag's true value.
    const auto select = [&](int row, int firstColumn, int lastColumn) {
        r.view.SelStartRow = r.view.SelEndRow = static_cast<std::int16_t>(row);
        r.view.SelStartCol = static_cast<std::int16_t>(firstColumn);
        r.view.SelEndCol = static_cast<std::int16_t>(lastColumn);
        r.view.BlockSelected = -1;
    };
    select(0, 0, 2);
    lw.w->toolbarButton(9)->trigger(); // Copy
    ladder::placeCursor(r.view, 2, 0);
    lw.w->toolbarButton(10)->trigger(); // Paste: a blank row goes in and takes the block
    EXPECT_EQ(r.grid.at(2, 0).Text, "P0");
    EXPECT_EQ(r.grid.at(2, 2).Text, "M0");
    // The pasted row was inserted, not written over END, which moved from row 2 to row 3.
    EXPECT_EQ(r.grid.at(3, 0).Text, "END");

    select(1, 0, 2);
    lw.w->toolbarButton(8)->trigger(); // Cut
    // Cut empties the cells but leaves the row in place; had the row gone, the copy of P0 would
    // have moved up into row 1.
    EXPECT_EQ(r.grid.at(1, 0).Kind, ladder::Empty);
    EXPECT_EQ(r.grid.at(1, 2).Text, "");
    ladder::placeCursor(r.view, 4, 0);
    lw.w->toolbarButton(10)->trigger();
    EXPECT_EQ(r.grid.at(4, 0).Text, "P1");
    EXPECT_TRUE(lw.dialogs.shown.empty());
}

// Looks at every program column because END may stand in column 0, when loaded, or in column 14,
// when placed by the toolbar.
int endCells(const ladder::LadderGrid& grid) {
    int count = 0;
    for (int r = 0; r <= ladder::kLastProgramRow; ++r)
        for (int c = 0; c <= ladder::kLastProgramColumn; ++c)
            count += grid.at(r, c).Text == "END" ? 1 : 0;
    return count;
}

TEST(MainWindowLadder, OneUndoTakesBackALadderImport) {
    LadderWindow lw;
    lw.open("@3\n[END]", "A = 1\r\n");
    IdeRecords& r = lw.w->records();
    const std::string rung = writeProject(r, lw.dir, "rung", "|P5| - (M5)\n[END]", "");
    ASSERT_EQ(r.view.CursorRow, 1);
    // This edit comes before the import so that the undo history holds two steps, and one undo can
    // be seen to take back the import alone.
    QTest::keyClick(lw.board(), Qt::Key_F3);
    ASSERT_EQ(r.grid.at(1, 0).Kind, ladder::NoContact);
    lw.dialogs.files.push_back(rung);
    lw.w->menuItem("mnuImport")->trigger();
    ASSERT_EQ(r.grid.at(1, 0).Text, "P5");
    // The imported file has two rows, its rung and its own END. They go in at row 1, so the
    // board's END moves from row 3 to row 5 and the grid briefly holds two.
    ASSERT_EQ(r.grid.at(5, 0).Text, "END");

    // Back to the board right after F3: the contact in row 1, one END in row 3.
    QTest::keyClick(lw.board(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(r.grid.at(1, 0).Kind, ladder::NoContact);
    EXPECT_EQ(r.grid.at(1, 0).Text, "");
    EXPECT_EQ(r.grid.at(1, 2).Kind, ladder::Empty);
    EXPECT_EQ(r.grid.at(3, 0).Text, "END");
    EXPECT_EQ(endCells(r.grid), 1);
    // The next undo takes back the F3.
    QTest::keyClick(lw.board(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(r.grid.at(1, 0).Kind, ladder::Empty);
    EXPECT_EQ(r.grid.at(3, 0).Text, "END");
    EXPECT_EQ(endCells(r.grid), 1);
    EXPECT_TRUE(lw.dialogs.shown.empty());
}

// END put on a rung with rungs below it: Download and Run's AutoSave asks before it stores the
// ladder without them; No stops the road with the files as they were, Yes builds and asks once.
TEST(MainWindowLadder, AutoSaveBeforeDownloadAndRunAsksAboutRowsBelowEnd) {
    testing::SimModule sim;
    LadderWindow lw;
    lw.open("@1\n|P0| - - - - - - - - - - - - - (M0)\n\n|P1| - - - - - - - - - - - - - (M1)\n[END]",
            "DIM A AS INTEGER\r\nSET LADDER ON\r\nA = 1\r\nEND\r\n", sim.portPath());
    // Has to follow open(), which writes AutoSave as "0"; the command picks up the new value
    // although the window is already loaded.
    platform::writePrivateProfileString("Setup", "AutoSave", "1", "qmstudio.ini");
    IdeRecords& r = lw.w->records();
    // Row 0 is blank, P0 is in row 1, row 2 is blank, P1 is in row 3 and the old END in row 4. An
    // END put in row 2 therefore cuts off rows 3 - 4, the numbers in the question.
    ladder::placeCursor(r.view, 2, 0);
    ladder::ladderToolbarButton(*lw.w->tbrLadder, 13)->trigger();
    ASSERT_EQ(r.grid.at(2, 14).Text, "END");
    const std::string ladderBefore = lw.dir.read("pump.kql");
    const std::string question = "The ladder after END (rows 3 - 4) will not be saved.\r\n"
                                 "Do you want to save without it ?";

    lw.dialogs.answers = {link::MsgResult::No};
    lw.w->menuItem("mnuRun")->trigger();
    ASSERT_EQ(lw.dialogs.shown.size(), 1u);
    EXPECT_EQ(lw.dialogs.shown[0].text, question);
    EXPECT_EQ(lw.dialogs.shown[0].title, "Keldar Studio  Message");
    EXPECT_EQ(lw.dir.read("pump.kql"), ladderBefore);
    EXPECT_FALSE(std::filesystem::exists(lw.dir / "pump.obj"));
    EXPECT_FALSE(r.project.Saved);

    lw.dialogs.answers = {link::MsgResult::Yes};
    lw.w->menuItem("mnuRun")->trigger();
    // The list still holds the box answered with No, so a size of two means that the second run
    // asked exactly once.
    ASSERT_EQ(lw.dialogs.shown.size(), 2u);
    EXPECT_EQ(lw.dialogs.shown[1].text, question);
    EXPECT_NE(lw.dir.read("pump.kql"), ladderBefore);
    EXPECT_GT(lw.dir.read("pump.obj").size(), 15u);
    EXPECT_TRUE(r.project.Saved);
}

// The board's top row is the value of its scroll bar: New takes both back to the top, so that the
// next click on the bar's arrow moves on from the new project's first row.
TEST(MainWindowLadder, NewPutsTheScrollBarBackWithTheTopRow) {
    LadderWindow lw;
    lw.open("@300\n[END]", "A = 1\r\n");
    IdeRecords& r = lw.w->records();
    QScrollBar* bar = lw.w->picBoard->vsbMain;
    // The End key scrolls far down, so that a bar left behind by New would show up as a value
    // other than 0.
    QTest::keyClick(lw.board(), Qt::Key_End);
    QApplication::processEvents();
    ASSERT_EQ(r.view.TopRow, 299);
    ASSERT_EQ(bar->value(), 299);

    lw.w->menuItem("mnuNew")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(lw.dialogs.shown.empty());
    EXPECT_EQ(r.view.TopRow, 0);
    EXPECT_EQ(bar->value(), 0);

    // The option is filled by hand because QScrollBar keeps its own initStyleOption protected; the
    // style needs range, position and orientation to tell where the arrow lies.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect arrow =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
    // A style that draws no arrows gives an empty rectangle, and the click would then prove
    // nothing.
    ASSERT_FALSE(arrow.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
    QApplication::processEvents();
    // One step from 0 gives 1. A bar still at 299 would have carried the board away from the new
    // project's first rows.
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(r.view.TopRow, 1);
}

} // namespace
} // namespace kq::shell::test
