// Where a printout made as a PDF file goes.
#include "framework/qt/FxPrintout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <filesystem>

namespace kq {

std::string FxPrintoutPath(const std::string& file) {
    const std::filesystem::path path(file);
    if (file.empty() || !path.has_parent_path())
        return (std::filesystem::path(QDir::homePath().toStdString()) / "Untitled.pdf").string();
    return std::filesystem::path(path).replace_extension(".pdf").string();
}

FxPrintoutFile::FxPrintoutFile(QPrinter& printer, const std::string& pdfPath)
    : m_working(QDir::currentPath()) {
    const QFileInfo pdf(QFile::decodeName(pdfPath.c_str()));
    printer.setDocName(pdf.completeBaseName());
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        printer.setOutputFileName(pdf.absoluteFilePath());
    QDir::setCurrent(pdf.absolutePath());
}

FxPrintoutFile::~FxPrintoutFile() {
    QDir::setCurrent(m_working);
}

} // namespace kq
