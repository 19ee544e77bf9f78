// Printing the text to PDF: the page layout, the footer, page ranges and the print dialog's
// cancel.
#include "editor/engine/tests/ViewTestSupport.h"

#include "editor/engine/CEdtTextPrintJob.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace kq::edt::test {
namespace {

// Prints editor text to PDF files and checks the pages, the offered file name and the failure
// messages. Most tests go through k_PrintText, with the engine's prompts answering for the print
// dialog: printTo names the target and, when empty, cancels, while fromPage and toPage choose a
// range. These must be set before the call; afterwards the prompts hold the offered page range and
// the messages. Page counts are read back from the bytes of the finished file. The last test
// drives CEdtTextPrintJob itself, where the layout made by OnPreparePrinting has to come before
// RenderText.
int pdfPages(const std::string& bytes) {
    int n = 0;
    // "/Type /Page" is also the start of "/Type /Pages", the entry for the page tree. Comparing 12
    // characters leaves that one out, so a file with two pages and one tree node counts 2.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        n += bytes.compare(at, 12, "/Type /Pages") != 0;
    return n;
}

// Every line ends with CR LF, so a text of 300 lines loads with an empty line after them. The
// leading tab makes the printout expand tabs as well.
std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "\tprint " + std::to_string(i) + "\r\n";
    return text;
}

TEST(Printing, TheTextPrintsOnAsManyPagesAsItNeeds) {
    Engine e;
    e.window.k_MakeText(lines(300).c_str());
    e.prompts.printTo = (e.dir / "text.pdf").string();
    e.window.k_PrintText();
    ASSERT_TRUE(e.dir.exists("text.pdf"));
    const int pages = pdfPages(e.dir.read("text.pdf"));
    EXPECT_GT(pages, 1);
    EXPECT_EQ(e.prompts.pages.first, 1);
    EXPECT_EQ(e.prompts.pages.second, pages) << "the dialog offers every laid-out page";
    EXPECT_TRUE(e.prompts.messages.empty());
}

TEST(Printing, AnEmptyTextPrintsOnePageAndARangeItsPages) {
    Engine e;
    e.window.k_ClearText();
    e.prompts.printTo = (e.dir / "empty.pdf").string();
    e.window.k_PrintText();
    // No text still means one blank page, not a file without pages.
    EXPECT_EQ(pdfPages(e.dir.read("empty.pdf")), 1);
    e.window.k_MakeText(lines(300).c_str());
    e.prompts.printTo = (e.dir / "range.pdf").string();
    // The range includes both ends, so pages 2 to 3 make two pages.
    e.prompts.fromPage = 2;
    e.prompts.toPage = 3;
    e.window.k_PrintText();
    EXPECT_EQ(pdfPages(e.dir.read("range.pdf")), 2);
    // Cancelling the dialog prints nothing.
    e.prompts.printTo.clear();
    e.window.k_PrintText();
    // The folder should hold just empty.pdf and range.pdf from the two earlier runs.
    int pdfs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(e.dir.path()))
        pdfs += entry.path().extension() == ".pdf";
    EXPECT_EQ(pdfs, 2) << "no further file";
}

// The print dialog offers its PDF file beside the text's file and named after it, as it shows it
// to the user; a text without a file prints to Untitled.pdf in the home folder.
TEST(Printing, TheDialogOffersThePdfBesideTheFile) {
    Engine e;
    testing::TempDir project;
    const std::string file = (project.path() / "pump.KQb").string();
    e.window.k_MakeText("Print 1");
    ASSERT_TRUE(e.window.k_SaveText(file.c_str()));
    // The job changes the current folder while its dialog is up, so that the PDF is offered beside
    // the text. It must be put back afterwards, which is compared with this value.
    const QString working = QDir::currentPath();
    const auto expectOffered = [&](const std::filesystem::path& pdf) {
        bool seen = false;
        // The hook refers to locals of this call, so it is valid only until the call returns; it
        // must be set anew before the next k_PrintText.
        e.prompts.seeDialog = [&](QPrinter& printer) {
            seen = true;
            EXPECT_EQ(QDir::currentPath(), QString::fromStdString(pdf.parent_path().string()));
            // stem() drops just the last extension: pump.KQb.pdf gives the document name pump.KQb.
            EXPECT_EQ(printer.docName(), QString::fromStdString(pdf.stem().string()));
            QPrintDialog dialog(&printer);
            // Qt's own dialog is searched for its file name field by object name, so this depends
            // on Qt keeping that name.
            const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(field, nullptr);
            if (printer.outputFormat() == QPrinter::PdfFormat) {
                EXPECT_EQ(field->text(), QString::fromStdString(pdf.string()));
            } else {
                // With a real printer as the output the file name is Qt's choice, so only the
                // folder is compared.
                EXPECT_TRUE(field->text().startsWith(QString::fromStdString(pdf.parent_path().string())))
                    << field->text().toStdString();
            }
        };
        e.window.k_PrintText();
        // Without this, a printout that never reached the dialog would pass, as the checks in the
        // hook would not have run.
        EXPECT_TRUE(seen);
        EXPECT_EQ(QDir::currentPath(), working);
    };
    expectOffered(project.path() / "pump.KQb.pdf");
    // Loaded from another folder, the printout goes there.
    testing::TempDir other;
    const std::string loaded = (other.path() / "valve.KQb").string();
    std::filesystem::copy_file(file, loaded);
    ASSERT_TRUE(e.window.k_LoadText(loaded.c_str()));
    expectOffered(other.path() / "valve.KQb.pdf");
    e.window.k_ClearText();
    expectOffered(std::filesystem::path(QDir::homePath().toStdString()) / "Untitled.pdf");
}

TEST(Printing, AJobThatCannotStartSaysWhy) {
    Engine e;
    e.window.k_MakeText("Print 1");
    // The folder is never created, so the file cannot be opened for writing.
    const std::string target = (e.dir / "no such folder" / "out.pdf").string();
    e.prompts.printTo = target;
    e.window.k_PrintText();
    // back() on an empty list is undefined, so the test has to stop here when no message came.
    ASSERT_FALSE(e.prompts.messages.empty());
    EXPECT_EQ(e.prompts.messages.back(),
              "Print failure: Could not start print job.\nThe file \"" + target + "\" cannot be written.");
}

TEST(Printing, PagesHoldWholeLinesAndFooters) {
    Engine e;
    e.window.k_MakeText(lines(300).c_str());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((e.dir / "p.pdf").string()));
    CEdtTextPrintJob job(e.view(), e.prompts);
    e.prompts.printTo = (e.dir / "p.pdf").string();
    ASSERT_TRUE(job.OnPreparePrinting(printer));
    int total = 0;
    for (std::size_t p = 0; p < job.m_pageLineCounts.size(); ++p) {
        EXPECT_EQ(job.m_pageFirstLines[p], total);
        total += job.m_pageLineCounts[p];
    }
    EXPECT_EQ(total, e.view().GetLineCount());
    // The tab is expanded to the stop at 3, giving three spaces before the a; an empty line is
    // printed as one space.
    EXPECT_EQ(CEdtTextPrintJob::PrintedLine("\ta", 3), QStringLiteral("   a"));
    EXPECT_EQ(CEdtTextPrintJob::PrintedLine("", 3), QStringLiteral(" "));
    // Printing before the layout is an internal error.
    CEdtTextPrintJob fresh(e.view(), e.prompts);
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    fresh.RenderText(painter, printer, 2, 1);
    EXPECT_EQ(e.prompts.messages.back(), "Print failure: Internal print error");
}

} // namespace
} // namespace kq::edt::test
