// Where a printout made as a PDF file goes.
#include "framework/qt/FxPrintout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <filesystem>

namespace kq {

// Derives a PDF path, then steers a printer and the working folder towards such a path for as long
// as a guard object lives. The working folder belongs to the whole process, so relative paths used
// meanwhile resolve beside the PDF, and nested guards must end in reverse order.
std::string FxPrintoutPath(const std::string& file) {
    const std::filesystem::path home(QFile::encodeName(QDir::homePath()).toStdString());
    if (file.empty())
        return (home / "Untitled.pdf").string();
    const std::filesystem::path path(file);
    return ((path.has_parent_path() ? path.parent_path() : home) / (path.filename().string() + ".pdf"))
        .string();
}

FxPrintoutFile::FxPrintoutFile(QPrinter& printer, const std::string& pdfPath)
    : m_working(QDir::currentPath()) {
    const QFileInfo pdf(QFile::decodeName(pdfPath.c_str()));
    // Only the last suffix goes: "pump.KQb.pdf" names the document "pump.KQb".
    printer.setDocName(pdf.completeBaseName());
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(pdf.absoluteFilePath());
    QDir::setCurrent(pdf.absolutePath());
}

FxPrintoutFile::~FxPrintoutFile() {
    QDir::setCurrent(m_working);
}

} // namespace kq
