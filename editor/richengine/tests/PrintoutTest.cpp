// Where the rich engine's printout goes as a PDF file: beside the text's file, named after it.
#include "editor/richengine/CQntMainWnd.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include "RecordingPrompts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kq::qnt {
namespace {

TEST(RichPrintout, TheDialogOffersThePdfBesideTheFile) {
    platform::setAnsiCodePage(932);
    kq::testing::ScopedXdgHome xdg;
    testing::RecordingPrompts prompts;
    CQntMainWnd engine;
    engine.m_prompts = &prompts;
    kq::testing::TempDir project;
    const std::filesystem::path file = project.path() / "pump.KQb";
    std::ofstream(file, std::ios::binary) << "Print 1\r\n";
    const QString working = QDir::currentPath();
    const auto expectOffered = [&](const std::filesystem::path& pdf) {
        QElapsedTimer t;
        t.start();
        while (engine.IsLoading() && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        bool seen = false;
        // Set anew on each call because it captures that call's flag and expected path.
        prompts.printDialog = [&](QPrinter& printer) {
            seen = true;
            // The current folder is the target folder only while the dialog is open; after
            // printing it must be the earlier one again.
            EXPECT_EQ(QDir::currentPath(), QString::fromStdString(pdf.parent_path().string()));
            // stem() drops only the last extension, so "pump.KQb.pdf" gives the document name
            // "pump.KQb".
            EXPECT_EQ(printer.docName(), QString::fromStdString(pdf.stem().string()));
            // The output file is compared only when the printer writes PDF, which depends on the
            // machine's printers.
            if (printer.outputFormat() == QPrinter::PdfFormat) {
                EXPECT_EQ(printer.outputFileName(), QString::fromStdString(pdf.string()));
            }
            return false;
        };
        engine.i_PrintText();
        // Without this, a dialog that never opened would skip all the checks inside it and still
        // pass.
        EXPECT_TRUE(seen);
        EXPECT_EQ(QDir::currentPath(), working);
    };
    ASSERT_EQ(engine.i_LoadText(file.c_str()), 1);
    expectOffered(project.path() / "pump.KQb.pdf");
    const std::filesystem::path saved = project.path() / "valve.KQb";
    ASSERT_EQ(engine.i_SaveText(saved.c_str()), 1);
    expectOffered(project.path() / "valve.KQb.pdf");
    engine.i_ClearText();
    expectOffered(std::filesystem::path(QDir::homePath().toStdString()) / "Untitled.pdf");
    platform::setAnsiCodePage(0);
}

} // namespace
} // namespace kq::qnt
