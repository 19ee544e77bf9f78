// The preprocessor run: expand, check the blocks are closed, add the library routines, write.
#include "editor/preprocessor/Preprocess.h"

#include "editor/preprocessor/CEdtPreprocessor.h"
#include "editor/preprocessor/CEdtSystemLibrary.h"
#include "editor/preprocessor/PreprocText.h"
#include "editor/preprocessor/PreprocessRecord.h"
#include "platform/CodePage.h"

namespace kq::edt {

std::string RunPreprocessor(std::string_view editorText, const std::string& outputPath,
                            const std::string& sysLibPath, CEdtSystemLibrary& library, int codePage) {
    const std::string text(editorText.substr(0, editorText.find('\0')));
    CEdtPreprocessor run(codePage);

    if (library.Load(sysLibPath, codePage) == 0)
        return preprocessError(kErrSystemLibrary);
    run.library = &library;

    // The editor's text stands in the output file's folder, where its includes are looked for.
    std::string output = fullPath(outputPath);
    if (output.empty())
        output = outputPath;
    const std::string folder = parentFolder(output);
    const std::string editorName = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + "*";

    std::string error = run.ExpandFile(text, editorName, sysLibPath, true);
    if (!error.empty())
        return error;
    if (!run.ZCVList.empty())
        return preprocessError(kErrEndifNeeded);

    std::string result = "%file alias";
    for (std::size_t n = 0; n < run.Size(); ++n) {
        result += "\r\nF";
        result += formatPaddedNumber(static_cast<long long>(n), 2);
        result += '=';
        result += run.At(n);
    }
    result += "\r\n%preprocessed source\r\n";
    result += run.outputLines;

    // Library routines call one another only along these fixed lines; the library's own text is
    // never scanned for names.
    auto& used = run.usedNames;
    if (used.count("wsgdec") != 0 || used.count("wsghex") != 0)
        used.insert("wsgnput");
    if (used.count("keypad") != 0)
        used.insert("__keypad_sub");
    if (used.count("ekeypad") != 0)
        used.insert("__ekeypad_sub");
    const std::string routines = library.GetUsedContent(used);
    if (!routines.empty())
        result += "\r\nF99000000End\r\n" + routines;

    if (!writeTextFile(outputPath, result))
        return preprocessError(kErrCannotSave);
    return std::string();
}

std::string Preprocess(std::string_view editorText, const std::string& outputPath,
                       const std::string& sysLibPath) noexcept {
    try {
        return RunPreprocessor(editorText, outputPath, sysLibPath, CEdtSystemLibrary::Instance(),
                               platform::ansiCodePage());
    } catch (...) {
        // Out of memory or the like: nothing has been written, so "cannot save" is the truth.
        return preprocessError(kErrCannotSave);
    }
}

} // namespace kq::edt
