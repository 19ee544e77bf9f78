// One preprocessor run: line processing, file expansion with #include, and the record lines made.
#pragma once

#include "editor/preprocessor/CEdtNameSet.h"
#include "editor/preprocessor/CEdtPreprocState.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kq::edt {

class CEdtSystemLibrary;

// Lower-cased full paths of the files being expanded at the moment.
class CEdtIncludeChain {
public:
    virtual ~CEdtIncludeChain();
    std::unordered_set<std::string> includeChain;
};

// The library the run matches routine names against, and the routines the program names.
class CEdtLibraryUse {
public:
    virtual ~CEdtLibraryUse();
    CEdtSystemLibrary* library = nullptr;
    std::unordered_set<std::string> usedNames; // lower-cased
};

// Lengths of the alternating runs of a line: non-identifier runs at even positions (the first may
// be 0), identifier runs at odd positions. A double-byte character is two non-identifier bytes.
using RunList = std::vector<std::size_t>;

// Highest file number an included file may get; 99 is the system library's.
inline constexpr long kLastIncludeFileNumber = 98;

class CEdtPreprocessor : public CEdtPreprocState,
                         public CEdtIncludeChain,
                         public CEdtLibraryUse,
                         public CEdtNameSet {
public:
    explicit CEdtPreprocessor(int codePage) : CEdtPreprocState(codePage) {}
    ~CEdtPreprocessor() override;

    // Handles one trimmed line; "" or the three first fields of an error record.
    std::string ProcessLine(std::string line, long index, long fileNumber);
    void AppendOutputLine(long fileNumber, long index, const std::string& text);

    // Expands a text: its includes and its lines. `name` is the file's full path in the disk's
    // form; the editor's text passes isEditorText, which makes its key "*". Returns "" or a located
    // error record.
    std::string ExpandFile(const std::string& text, const std::string& name, const std::string& sysLibPath,
                           bool isEditorText = false);

    // Splits a line into runs; with `cut` the line also loses its remark (from the first
    // apostrophe outside a string).
    void SplitIdentifierRuns(std::string& line, RunList& runs, bool cut) const;
    std::string SubstituteDefines(const std::string& line, const RunList& runs, bool& changed) const;
    // Name and value of a "#define " line; false when the name is not an identifier.
    static bool ParseDefineLine(const std::string& line, std::string& name, std::string& value);
    void CollectUsedLibraryNames(const std::string& line, const RunList& runs);

    // The record lines emitted so far, joined by CR LF (one text rather than an array, so that a
    // long program costs no allocation per line).
    std::string outputLines;

private:
    // An include line of the file `name`; errors are located at (key, lineNumber).
    std::string HandleInclude(const std::string& line, const std::string& name, const std::string& sysLibPath,
                              const std::string& key, long lineNumber);
    // The key of a file: its full path, in the disk's form, as code-page text in lower case; the
    // text the alias lines, error places and messages show.
    std::string FileKey(const std::string& diskPath) const;
    std::string HandleDefine(const std::string& line);
    std::string HandleConst(const std::string& line);

    // Lower-cased define name -> index into defineNames, for names that have a value.
    std::unordered_map<std::string, std::size_t> defineIndex_;
    RunList runs_; // reused from line to line
};

} // namespace kq::edt
