// The BASIC text of an opened project as Check Syntax compiles it: a program file written on Linux
// compiles as its lines, and a line compiles alike whether the editor has shown it or not.
#include "ScriptedDialogs.h"
#include "ShellFakes.h"

#include "editor/engine/CEdtEView.h"
#include "ide/shell/SrcEditControl.h"
#include "ide/shell/frmMain.h"
#include "testing/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace kq::shell::test {
namespace {

// What one Check Syntax gave: the boxes shown, the status-bar answer and the image.
struct Outcome {
    std::vector<std::string> boxes;
    std::string status;
    std::string line; // the status bar's line panel
    std::vector<std::uint8_t> image;
};

void expectSame(const Outcome& got, const Outcome& want, const std::string& what) {
    EXPECT_EQ(got.boxes, want.boxes) << what;
    EXPECT_EQ(got.status, want.status) << what;
    EXPECT_EQ(got.line, want.line) << what;
    EXPECT_TRUE(got.image == want.image)
        << what << ": images of " << got.image.size() << " and " << want.image.size() << " bytes differ";
}

Outcome checkSyntax(frmMain& w, ScriptedDialogs& dialogs) {
    dialogs.shown.clear();
    w.menuItem("mnuCheckSyntax")->trigger();
    Outcome out;
    for (const auto& box : dialogs.shown)
        out.boxes.push_back(box.text);
    out.status = w.panel(2)->text().toStdString();
    out.line = w.panel(3)->text().toStdString();
    const auto& image = w.records().compiler.image;
    out.image.assign(image.bytes.begin(), image.bytes.begin() + image.size);
    return out;
}

edt::CEdtEView& editorView(frmMain& w) {
    return dynamic_cast<SrcEditControl&>(w.txtEditor()).control().EditEngine().View();
}

std::string withLfEnds(std::string text) {
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// Opens the project "pump" with the BASIC text in a main window of its own and checks its syntax;
// then saves it when asked for the saved text.
Outcome checkProject(const testing::TempDir& dir, const std::string& basic, std::string* saved = nullptr) {
    frmMain w;
    ScriptedDialogs dialogs;
    w.setDialogs(&dialogs);
    writeProject(w.records(), dir, "pump", "[END]", basic);
    w.Form_Load((dir / "pump.kql").string(), true);
    EXPECT_TRUE(dialogs.shown.empty()) << "on opening";
    Outcome outcome = checkSyntax(w, dialogs);
    if (saved != nullptr) {
        w.menuItem("mnuSave")->trigger();
        *saved = dir.read("pump.KQb");
    }
    return outcome;
}

// A text written with CR LF ends, and whether the program it belongs to compiles.
struct TextCase {
    std::string crLf;
    bool ok;
};

TEST(MainWindowBasicText, AProgramWithLfEndsCompilesAsWithCrLfAndIsSavedWithCrLf) {
    testing::ScopedXdgHome xdg;
    const TextCase programs[] = {
        {"' pump\r\nDIM A AS INTEGER\r\nA = 5\r\nEND\r\n", true},
        {"DIM A AS INTEGER\r\nA = 5\r\nA = B\r\nEND\r\n", false},
    };
    for (const auto& program : programs) {
        Outcome outcomes[2];
        std::string saved[2];
        for (int lf = 0; lf < 2; ++lf) {
            testing::TempDir dir;
            outcomes[lf] = checkProject(dir, lf ? withLfEnds(program.crLf) : program.crLf, &saved[lf]);
        }
        EXPECT_EQ(saved[1], saved[0]) << "saved with CR LF";
        EXPECT_EQ(outcomes[0].status == "Syntax is OK", program.ok) << program.crLf;
        EXPECT_EQ(outcomes[0].boxes.empty(), program.ok) << program.crLf;
        expectSame(outcomes[1], outcomes[0], program.crLf);
    }
}

// An include written by a Linux editor checks as the same include with CR LF ends: an error in it
// names its own line and file, and a remark line swallows nothing below it.
TEST(MainWindowBasicText, AnIncludeWithLfEndsChecksAsWithCrLf) {
    testing::ScopedXdgHome xdg;
    const std::string program = "DIM A AS INTEGER\r\n#include \"inc.bas\"\r\nEND\r\n";
    const TextCase includes[] = {
        {"A = 5\r\nA = A + 1\r\n", true},
        {"A = 5\r\nA = B\r\n", false},
        {"' set A\r\nA = 5\r\n", true},
    };
    for (const auto& include : includes) {
        testing::TempDir dir; // one folder, so that a message names the same file both times
        Outcome outcomes[2];
        for (int lf = 0; lf < 2; ++lf) {
            dir.write("inc.bas", lf ? withLfEnds(include.crLf) : include.crLf);
            outcomes[lf] = checkProject(dir, program);
        }
        EXPECT_EQ(outcomes[0].status == "Syntax is OK", include.ok) << include.crLf;
        if (include.ok) {
            EXPECT_TRUE(outcomes[0].boxes.empty()) << include.crLf;
        } else {
            ASSERT_EQ(outcomes[0].boxes.size(), 1u) << include.crLf;
            EXPECT_NE(outcomes[0].boxes[0].find(" At Line 2\r\n"), std::string::npos) << outcomes[0].boxes[0];
            EXPECT_NE(outcomes[0].boxes[0].find("inc.bas"), std::string::npos) << outcomes[0].boxes[0];
        }
        expectSame(outcomes[1], outcomes[0], include.crLf);
    }
}

// The editor gives a keyword its own letter case as it shows the line; the compiler knows CASE
// Else only in that case.
TEST(MainWindowBasicText, ALineNeverShownCompilesAsItDoesOnceShown) {
    testing::ScopedXdgHome xdg;
    testing::TempDir dir;
    std::string basic = "DIM A AS INTEGER\r\nA = 5\r\nSELECT CASE A\r\nCASE 1\r\n";
    for (int i = 0; i < 60; ++i)
        basic += "A = A + 1\r\n";
    const int elseLine = 5 + 60; // 1-based
    basic += "CASE ELSE\r\nA = 3\r\nEND SELECT\r\nEND\r\n";
    frmMain w;
    ScriptedDialogs dialogs;
    w.setDialogs(&dialogs);
    writeProject(w.records(), dir, "pump", "[END]", basic);
    w.Form_Load((dir / "pump.kql").string(), true);
    w.show();
    QApplication::processEvents();
    std::string line;
    editorView(w).GetTLText(elseLine - 1, line);
    ASSERT_EQ(line, "CASE ELSE") << "the line lies below the visible rows";

    const Outcome unseen = checkSyntax(w, dialogs);
    EXPECT_EQ(unseen.status, "Syntax is OK");
    EXPECT_TRUE(unseen.boxes.empty()) << (unseen.boxes.empty() ? "" : unseen.boxes.front());

    ASSERT_TRUE(dynamic_cast<SrcEditControl&>(w.txtEditor()).control().GotoLine(elseLine));
    editorView(w).OnTimer(edt::kTimerRecolour);
    editorView(w).GetTLText(elseLine - 1, line);
    ASSERT_EQ(line, "Case Else") << "shown";
    expectSame(checkSyntax(w, dialogs), unseen, "once shown");
}

} // namespace
} // namespace kq::shell::test
