// The preprocessor run: the editor's text and its includes become the numbered preprocessed
// source file; the result is "" or an error record.
#pragma once

#include <string>
#include <string_view>

namespace kq::edt {

class CEdtSystemLibrary;

// Runs the preprocessor over `editorText` (all lines joined by CR LF; it ends at a NUL byte, if
// any) and writes the result to `outputPath`, only on success and in one step, so that a failed
// run leaves an earlier file as it was. Relative include names are looked for in the output
// file's folder, then in the system library's folder. `codePage` says which bytes lead a
// double-byte character.
std::string RunPreprocessor(std::string_view editorText, const std::string& outputPath,
                            const std::string& sysLibPath, CEdtSystemLibrary& library, int codePage);

// The editor engine's entry: the process's library cache and the ANSI code page in force.
// Never throws.
std::string Preprocess(std::string_view editorText, const std::string& outputPath,
                       const std::string& sysLibPath) noexcept;

} // namespace kq::edt
