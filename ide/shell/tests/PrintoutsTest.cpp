// The main window's two printouts, Print BASIC and Print Ladder, as PDF files: the file each
// offers or writes after the project was saved.
#include "ScriptedDialogs.h"

#include "editor/engine/CEdtPrompts.h"
#include "ide/ladder/LadderNotation.h"
#include "ide/shell/SrcEditControl.h"
#include "ide/shell/frmMain.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>

#include <filesystem>
#include <gtest/gtest.h>

namespace kq::shell::test {
namespace {

// The editor engine's print dialog: notes the PDF file it offers, then prints there when the test
// says so, else cancels. A printer of the system's own leaves the dialog to name the file after
// the document in the working folder.
class OfferedPrintout : public edt::CEdtPrompts {
public:
    void Message(const std::string& text, const std::string&) override { messages.push_back(text); }
    bool Question(const std::string&, const std::string&) override { return false; }
    bool ChooseColor(QColor&) override { return false; }
    bool PrintDialog(QPrinter& printer, int, int) override {
        offered.push_back((printer.outputFormat() == QPrinter::PdfFormat
                               ? printer.outputFileName()
                               : QDir::current().filePath(printer.docName() + QStringLiteral(".pdf")))
                              .toStdString());
        return print;
    }
    void OpenFolder(const std::string&) override {}

    bool print = false;
    std::vector<std::string> offered;
    std::vector<std::string> messages;
};

// A main window started on an untitled project, its editor engine chosen by the code page.
struct PrintoutWindow {
    explicit PrintoutWindow(int codePage) {
        platform::setAnsiCodePage(codePage);
        main = std::make_unique<frmMain>();
        main->setDialogs(&dialogs);
        CSrcEditCtrl& editor = dynamic_cast<SrcEditControl&>(main->txtEditor()).control();
        if (editor.EngineChoice() == EditorEngine::ZorvNote) {
            editor.NoteEngine().m_prompts = &prompts;
        } else {
            editor.EditEngine().SetLinkToolRunner(nullptr);
            editor.EditEngine().SetPrompts(&prompts);
        }
        main->Form_Load("none", true);
    }
    ~PrintoutWindow() {
        main.reset();
        platform::setAnsiCodePage(0);
    }
    void trigger(const char* item) {
        main->menuItem(item)->trigger();
        QElapsedTimer t;
        t.start();
        CSrcEditCtrl& editor = dynamic_cast<SrcEditControl&>(main->txtEditor()).control();
        while (editor.EngineChoice() == EditorEngine::ZorvNote && editor.NoteEngine().IsLoading() &&
               t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    testing::ScopedXdgHome xdg;
    testing::TempDir dir;
    ScriptedDialogs dialogs;
    OfferedPrintout prompts;
    std::unique_ptr<frmMain> main;
};

// The project save writes the BASIC text to a temporary beside it and renames it: the printout is
// still named after the text's own file, with either editor engine.
TEST(Printouts, PrintBasicOffersThePdfOfTheSavedTextsOwnName) {
    for (const int codePage : {949, 932}) {
        PrintoutWindow w(codePage);
        ASSERT_EQ(dynamic_cast<SrcEditControl&>(w.main->txtEditor()).control().EngineChoice(),
                  codePage == 932 ? EditorEngine::ZorvNote : EditorEngine::ZorvEdit);
        w.main->txtEditor().MakeText("PRINT 1\r\n");
        w.dialogs.files = {(w.dir / "demo").string()};
        w.trigger("mnuSave");
        ASSERT_TRUE(w.dir.exists("demo.KQb")) << codePage;
        w.trigger("mnuPrint");
        // Saved again under its name, and once more after a second save.
        w.trigger("mnuSave");
        w.trigger("mnuPrint");
        const std::string expected = (w.dir / "demo.KQb.pdf").string();
        EXPECT_EQ(w.prompts.offered, (std::vector<std::string>{expected, expected})) << codePage;
    }
}

// Print BASIC and Print Ladder write files of their own, each named afresh for every print after
// the project's file it prints; a file already there is replaced only when the user says so.
TEST(Printouts, EachPrintoutWritesItsOwnFileAndReplacesNoneUnasked) {
    PrintoutWindow w(949);
    w.main->txtEditor().MakeText("PRINT 1\r\n");
    w.dialogs.files = {(w.dir / "demo").string()};
    w.trigger("mnuSave");
    w.prompts.print = true;
    w.trigger("mnuPrint");
    w.trigger("mnuPrintLadder");
    const std::string basic = w.dir.read("demo.KQb.pdf");
    EXPECT_EQ(basic.rfind("%PDF", 0), 0u);
    EXPECT_EQ(w.dir.read("demo.KQl.pdf").rfind("%PDF", 0), 0u);
    EXPECT_TRUE(w.dialogs.shown.empty());

    // Printed again onto a file of the same name: the user is asked first.
    w.dir.write("demo.KQl.pdf", "kept");
    for (const link::MsgResult answer : {link::MsgResult::No, link::MsgResult::Cancel}) {
        w.dialogs.answers = {answer};
        w.trigger("mnuPrintLadder");
        EXPECT_EQ(w.dir.read("demo.KQl.pdf"), "kept");
    }
    ASSERT_EQ(w.dialogs.shown.size(), 2u);
    EXPECT_EQ(w.dialogs.shown[0].text, "Overwrite ? [" + (w.dir / "demo.KQl.pdf").string() + "] ");
    EXPECT_EQ(w.dialogs.shown[0].title, "Keldar Studio ");
    w.dialogs.answers = {link::MsgResult::Yes};
    w.trigger("mnuPrintLadder");
    EXPECT_EQ(w.dir.read("demo.KQl.pdf").rfind("%PDF", 0), 0u);

    // A second project prints to its own names; the first one's printouts stay as they were.
    w.dialogs.files = {(w.dir / "second").string()};
    w.trigger("mnuSaveAs");
    w.trigger("mnuPrintLadder");
    w.trigger("mnuPrint");
    EXPECT_EQ(w.dir.read("second.KQl.pdf").rfind("%PDF", 0), 0u);
    EXPECT_EQ(w.dir.read("second.KQb.pdf").rfind("%PDF", 0), 0u);
    EXPECT_EQ(w.dir.read("demo.KQb.pdf"), basic);
    EXPECT_EQ(w.dialogs.shown.size(), 3u);
}

// A file chosen in Print Setup holds for the ladder printout it was offered for; another project's
// goes to its own name.
TEST(Printouts, AFileChosenInPrintSetupHoldsForItsProjectOnly) {
    PrintoutWindow w(949);
    w.dialogs.files = {(w.dir / "demo").string()};
    w.trigger("mnuSave");
    w.dialogs.setupChoice = (w.dir / "mine.pdf").string();
    w.trigger("mnuPrinterSetup");
    EXPECT_EQ(w.dialogs.fileDialogs.back(), "printer " + (w.dir / "demo.KQl.pdf").string());
    w.trigger("mnuPrintLadder");
    EXPECT_EQ(w.dir.read("mine.pdf").rfind("%PDF", 0), 0u);
    EXPECT_FALSE(w.dir.exists("demo.KQl.pdf"));

    w.dialogs.files = {(w.dir / "second").string()};
    w.trigger("mnuSaveAs");
    w.trigger("mnuPrintLadder");
    EXPECT_EQ(w.dir.read("second.KQl.pdf").rfind("%PDF", 0), 0u);
    EXPECT_TRUE(w.dialogs.shown.empty());
}

} // namespace
} // namespace kq::shell::test
