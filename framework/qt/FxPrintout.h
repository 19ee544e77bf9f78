// Where a printout made as a PDF file goes, and the print dialog that offers it there.
#pragma once

#include <QString>

#include <string>

class QPrinter;

namespace kq {

// Beside the file printed, named after it whole, so that the printouts of a project's two files
// stay apart ("pump.KQb" gives "pump.KQb.pdf" and "pump.kql" gives "pump.kql.pdf" in the same
// folder); a bare name (an untitled project's) gives its printout in the home folder, and a text
// that has no file of its own "Untitled.pdf" there. Never the program's own folders, which the
// user does not see.
std::string FxPrintoutPath(const std::string& file);

// While it lives, a print dialog built on the printer offers `pdfPath` as its PDF file: the dialog
// names its file after the document in the working folder, or takes the printer's file when the
// printer prints to PDF, which is set to `pdfPath` whatever an earlier printout left in it. The
// working folder comes back when it ends.
class FxPrintoutFile {
public:
    FxPrintoutFile(QPrinter& printer, const std::string& pdfPath);
    ~FxPrintoutFile();
    FxPrintoutFile(const FxPrintoutFile&) = delete;
    FxPrintoutFile& operator=(const FxPrintoutFile&) = delete;

private:
    QString m_working;
};

} // namespace kq
