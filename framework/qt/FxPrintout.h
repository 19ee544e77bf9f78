// Where a printout made as a PDF file goes, and the print dialog that offers it there.
#pragma once

#include <QString>

#include <string>

class QPrinter;

namespace kq {

// Beside the file printed, named after it ("pump.KQb" gives "pump.pdf" in the same folder); for a
// text that has no file of its own (an empty path, or a bare untitled name), "Untitled.pdf" in the
// home folder. Never the program's own folders, which the user does not see.
std::string FxPrintoutPath(const std::string& file);

// While it lives, a print dialog built on the printer offers `pdfPath` as its PDF file: the dialog
// names its file after the document in the working folder, or takes the printer's file when the
// printer already prints to PDF. The working folder comes back when it ends.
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
