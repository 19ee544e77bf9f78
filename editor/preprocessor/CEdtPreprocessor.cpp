// Line processing and file expansion of one preprocessor run.
#include "editor/preprocessor/CEdtPreprocessor.h"

#include "editor/preprocessor/CEdtSystemLibrary.h"
#include "editor/preprocessor/PreprocText.h"
#include "editor/preprocessor/PreprocessRecord.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/TextLines.h"

#include <algorithm>

namespace kq::edt {

namespace {

// The runs of a line whose end was trimmed: they must add up to the shorter length again.
void clipRuns(RunList& runs, std::size_t length) {
    // Cuts the run that reaches the new length and drops those after it. For "abc   " the runs are
    // 0, 3, 3; trimmed to length 3 they become 0, 3.
    std::size_t sum = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (sum + runs[k] >= length) {
            runs[k] = length - sum;
            runs.resize(k + 1);
            return;
        }
        sum += runs[k];
    }
}

// An empty folder gives the bare name, because adding "/" would turn a relative name into an
// absolute path.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

CEdtIncludeChain::~CEdtIncludeChain() = default;
CEdtLibraryUse::~CEdtLibraryUse() = default;
CEdtPreprocessor::~CEdtPreprocessor() = default;

// Walks the line once as a small state machine. With cut, "x = yz 'r" becomes "x = yz " with the
// runs 0, 1, 3, 2, 1, which add up to its 7 bytes. Strings belong to the non-identifier runs, so
// words inside quotes are neither replaced nor matched against the library. Callers rely on names
// standing at odd positions and on the runs covering the line from its start.
void CEdtPreprocessor::SplitIdentifierRuns(std::string& line, RunList& runs, bool cut) const {
    enum class State { Outside, Identifier, String };
    runs.clear();
    State state = State::Outside;
    std::size_t idLen = 0;
    std::size_t nonLen = 0;
    const std::size_t len = line.size();
    for (std::size_t i = 0; i < len; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // Both bytes of a double-byte character are text, never part of a name: its trail byte
        // may be an ASCII letter. A lead byte without a second byte stands alone, and the quote or
        // apostrophe after it keeps its meaning.
        if (c >= 0x80 && platform::charLength(codePage_, line, i) == 2) {
            // A double-byte character ends a name and starts a new non-identifier run, which the
            // addition below gives its first 2 bytes. Inside a string the state is kept, so the
            // string goes on after the character.
            if (state == State::Identifier) {
                runs.push_back(idLen);
                idLen = 0;
                nonLen = 0;
                state = State::Outside;
            }
            nonLen += 2;
            ++i;
            continue;
        }
        if (c == '\'') {
            if (state == State::Identifier) {
                runs.push_back(idLen);
                // When the remark is kept, everything from the apostrophe to the end is one
                // non-identifier run, so no name in it is looked up.
                if (cut)
                    line.resize(i);
                else
                    runs.push_back(len - i);
                return;
            }
            if (state == State::Outside) {
                if (cut) {
                    runs.push_back(nonLen);
                    line.resize(i);
                } else {
                    runs.push_back(nonLen + len - i);
                }
                return;
            }
            ++nonLen; // inside a string an apostrophe is text
            continue;
        }
        if (c == '"') {
            if (state == State::Identifier) {
                runs.push_back(idLen);
                idLen = 0;
                nonLen = 1;
                state = State::String;
            } else if (state == State::String) {
                ++nonLen;
                state = State::Outside;
            } else {
                ++nonLen;
                state = State::String;
            }
            continue;
        }
        if (state == State::Identifier) {
            if (isIdentifierChar(c, false)) {
                ++idLen;
            } else {
                runs.push_back(idLen);
                idLen = 0;
                nonLen = 1;
                state = State::Outside;
            }
        } else if (state == State::String) {
            ++nonLen;
        } else if (isIdentifierChar(c, true)) {
            // The run is pushed even when it is 0, as for a line that starts with a name;
            // otherwise the name would land at an even position and be taken for plain text.
            runs.push_back(nonLen);
            nonLen = 0;
            idLen = 1;
            state = State::Identifier;
        } else {
            ++nonLen;
        }
    }
    if (state == State::Identifier && idLen > 0)
        runs.push_back(idLen);
    // A string that is never closed ends here as well, its text counted in the last non-identifier
    // run.
    if (state != State::Identifier && nonLen > 0)
        runs.push_back(nonLen);
}

// Replaces names in one pass and does not scan the inserted values again: with A defined as B and
// B as C, an A in the line becomes B. The runs describe the line passed in, so after a change they
// no longer fit the result and the caller has to split again.
std::string CEdtPreprocessor::SubstituteDefines(const std::string& line, const RunList& runs,
                                                bool& changed) const {
    changed = false;
    if (defineNames.empty())
        return line;
    std::string out;
    out.reserve(line.size());
    std::size_t pos = 0;
    for (std::size_t k = 0; k < runs.size() && pos < line.size(); ++k) {
        const std::string piece = line.substr(pos, runs[k]);
        pos += runs[k];
        if (k % 2 == 1) {
            // Defines without a value are not in this index, so their names stay in the line as
            // written.
            const auto it = defineIndex_.find(Lower(piece));
            if (it != defineIndex_.end()) {
                out += defineValues[it->second];
                changed = true;
                continue;
            }
        }
        out += piece;
    }
    if (pos < line.size())
        out.append(line, pos, std::string::npos);
    return out;
}

// The 8 is the length of "#define "; taking the smaller of it and the line's size keeps substr
// from throwing on a shorter line. "#define MAX a + b" gives the name MAX and the value "a + b",
// as only the first gap separates the two.
bool CEdtPreprocessor::ParseDefineLine(const std::string& line, std::string& name, std::string& value) {
    const std::string rest = trimBoth(std::string_view(line).substr(std::min<std::size_t>(8, line.size())));
    const std::size_t gap = rest.find_first_of(" \t");
    if (gap == std::string::npos) {
        name = rest;
        value.clear();
    } else {
        name = rest.substr(0, gap);
        value = trimLeft(std::string_view(rest).substr(gap + 1));
    }
    return isPreprocIdentifier(name);
}

// The runs must belong to this very line. Names are lower-cased before the lookup and kept in a
// set, so repeated use of a routine adds one entry.
void CEdtPreprocessor::CollectUsedLibraryNames(const std::string& line, const RunList& runs) {
    if (library == nullptr || library->RoutineNames().empty())
        return;
    std::size_t pos = 0;
    for (std::size_t k = 0; k < runs.size() && pos < line.size(); ++k) {
        if (k % 2 == 1) {
            std::string name = Lower(std::string_view(line).substr(pos, runs[k]));
            if (library->IsRoutineName(name))
                usedNames.insert(std::move(name));
        }
        pos += runs[k];
    }
}

// The index counts from 0 and the recorded line number from 1. The line break goes before each
// record but the first, so the text never ends with an empty line.
void CEdtPreprocessor::AppendOutputLine(long fileNumber, long index, const std::string& text) {
    if (!outputLines.empty())
        outputLines += "\r\n";
    outputLines += 'F';
    outputLines += formatPaddedNumber(fileNumber, 2);
    outputLines += formatPaddedNumber(index + 1, 6);
    outputLines += text;
}

// Each accepted name enters defineMap, which #ifdef asks; only a name with a value also enters the
// tables used for replacement. A second definition is an error even when its value is the same.
std::string CEdtPreprocessor::HandleDefine(const std::string& line) {
    std::string name;
    std::string value;
    if (!ParseDefineLine(line, name, value))
        return preprocessError(kErrDefineSyntax);
    std::string lower = Lower(name);
    if (defineMap.count(lower) != 0)
        return preprocessError(kErrDefineRedefinition);
    defineMap.insert(lower);
    if (!value.empty()) {
        // The size is taken before the push_back calls, so it is the position that the new name
        // and value are about to get. Both vectors must grow together for this index to fit them.
        defineIndex_.emplace(std::move(lower), defineNames.size());
        defineNames.push_back(name);
        defineValues.push_back(value);
    }
    return std::string();
}

// An empty result also covers constants that cannot be used in conditions, such as one with a text
// value: they are not stored, and ProcessLine still emits their line for the compiler.
std::string CEdtPreprocessor::HandleConst(const std::string& line) {
    const std::string rest = trimBoth(std::string_view(line).substr(6));
    const std::size_t eq = rest.find('=');
    if (eq == std::string::npos)
        return std::string();
    const std::string name = trimBoth(std::string_view(rest).substr(0, eq));
    const std::string value = trimBoth(std::string_view(rest).substr(eq + 1));
    if (equalsNoCase(name, "device")) {
        if (!deviceName.empty())
            return preprocessError(kErrConstRedefinition);
        // A value with other characters than letters and digits is ignored without an error and
        // leaves deviceName empty, so a later device constant can still set it.
        const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        if (plain)
            deviceName = value;
        return std::string();
    }
    if (isDecimalDigits(value) && isPreprocIdentifier(name)) {
        std::string lower = Lower(name);
        if (mapLoNEKDWordToNIKDWord.count(lower) != 0)
            return preprocessError(kErrConstRedefinition);
        // A value beyond the 32-bit range is left to the compiler; #if cannot use it.
        long v = 0;
        if (decimalValue(value, v))
            mapLoNEKDWordToNIKDWord.emplace(std::move(lower), v);
    }
    return std::string();
}

// The order of steps is the contract here: remark and trailing blanks go first, then block
// directives, replacement of defines, #if conditions, the activity test and finally definitions
// and output. Blank lines and lines with only a remark yield no record, but the recorded numbers
// still match the source because index comes from the caller.
std::string CEdtPreprocessor::ProcessLine(std::string line, long index, long fileNumber) {
    std::string& text = line;
    RunList& runs = runs_;
    SplitIdentifierRuns(text, runs, true);
    std::size_t kept = text.size();
    while (kept > 0 && isTrimSpace(text[kept - 1]))
        --kept;
    if (kept == 0)
        return std::string();
    text.resize(kept);
    clipRuns(runs, kept);

    std::string error;
    // Has to run before the replacement: after "#define A 5", the line "#ifdef A" would otherwise
    // turn into "#ifdef 5" and fail as a bad name.
    if (HandleBlockDirective(text, error))
        return error;

    bool changed = false;
    text = SubstituteDefines(text, runs, changed);
    // The text cannot be empty here, since replacement values are never empty. A changed line is
    // split again because its run lengths moved, without cut as the remark is already gone.
    // Routine names are gathered before the activity test, so names in dropped branches are
    // collected too.
    if (text[0] != '#') {
        if (changed)
            SplitIdentifierRuns(text, runs, false);
        CollectUsedLibraryNames(text, runs);
    }

    // Also runs in dropped branches, because a nested #if has to open its block for the later
    // #endif to match.
    if (HandleIfDirective(text, error))
        return error;
    if (!IsActive())
        return std::string();

    // A constant is noted for #if and its line is still emitted, while a #define is used up here
    // and leaves no record.
    if (startsWithNoCase(text, "const ")) {
        error = HandleConst(text);
        if (!error.empty())
            return error;
    } else if (startsWithNoCase(text, "#define ")) {
        return HandleDefine(text);
    }
    AppendOutputLine(fileNumber, index, text);
    return std::string();
}

// Checks the name, finds and reads the file, then expands it through ExpandFile, which comes back
// here for nested includes. Errors found here are located at the include line.
std::string CEdtPreprocessor::HandleInclude(const std::string& line, const std::string& name,
                                            const std::string& sysLibPath, const std::string& key,
                                            long lineNumber) {
    auto located = [&](const std::string& error) { return locatedError(error, key, lineNumber); };

    std::string text = line;
    // The 10 is the length of the directive with its opening quote, so the search starts at the
    // file name. The text is trimmed after the cut so that the closing quote is its last
    // character, as the check below demands.
    const std::size_t remark = text.find('\'', 10);
    if (remark != std::string::npos)
        text = trimBoth(std::string_view(text).substr(0, remark));

    std::string include = text.size() > 10 ? text.substr(10) : std::string();
    if (include.empty() || include.back() != '"')
        return located(preprocessError(kErrIncludeSyntax));
    include.pop_back();
    if (include.find('"') != std::string::npos)
        return located(preprocessError(kErrIncludeSyntax));
    // The name is code-page text, the disk's names UTF-8. Names written for the maker's own system
    // use "\", so either separator works; a "\" is taken by characters, never from the trail byte
    // of a double-byte character.
    include = platform::toDiskName(codePage_, include);

    std::string candidate;
    if (!include.empty() && include.front() == '/') {
        candidate = include;
    } else {
        // The folder of the including file is tried first, then that of the system library. If
        // neither has the file, the candidate from the library folder remains and is the one named
        // in the error.
        candidate = joinPath(parentFolder(name), include);
        if (!fileExists(candidate) && !sysLibPath.empty())
            candidate = joinPath(parentFolder(sysLibPath), include);
    }

    const std::string full = fullPath(candidate);
    if (full.empty())
        return located(subFileError(""));
    std::string content;
    if (!readTextFile(full, content))
        return located(subFileError(platform::fromDiskName(codePage_, full)));

    const std::string fullKey = FileKey(full);
    // The chain holds only files that are being expanded now, so including the same file twice in
    // a row is allowed while a file that includes itself, directly or through others, is refused.
    if (includeChain.count(fullKey) != 0)
        return located(preprocessError(kErrIncludeLoop));
    // Size() is the number the next new file would get: at 98 a file is still accepted, at 99 it
    // is refused. A file that already has a number passes.
    if (IndexOf(fullKey) < 0 && static_cast<long>(Size()) > kLastIncludeFileNumber)
        return located(preprocessError(kErrTooManyFiles));

    // The key stays in the chain just for the nested expansion and is removed even when that
    // fails. The error is returned as it is, because ExpandFile has already located it in the
    // inner file.
    includeChain.insert(fullKey);
    std::string error = ExpandFile(content, full, sysLibPath);
    includeChain.erase(fullKey);
    return error;
}

std::string CEdtPreprocessor::FileKey(const std::string& diskPath) const {
    // Lower-cased in the code page: in UTF-8 bytes an ASCII letter can pass for a trail byte.
    return Lower(platform::fromDiskName(codePage_, diskPath));
}

std::string CEdtPreprocessor::ExpandFile(const std::string& text, const std::string& name,
                                         const std::string& sysLibPath, bool isEditorText) {
    const std::string key = isEditorText ? std::string("*") : FileKey(name);
    // Looking up before appending keeps the names unique and lets a file included again reuse its
    // first number. Numbers follow the order in which files are first met.
    long number = IndexOf(key);
    if (number < 0)
        number = Append(key);

    // An include may come from a Linux editor: its lines end as every loader's do, so that they are
    // numbered alike and a remark keeps to its own line.
    const std::vector<platform::TextLine> lines = platform::splitTextLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = trimBoth(lines[i].text);
        // Includes are followed without asking IsActive. While the blocks stay inactive, the lines
        // of the included file are processed and its directives tracked, but no record is emitted.
        if (startsWithNoCase(line, "#include \"")) {
            std::string error = HandleInclude(line, name, sysLibPath, key, static_cast<long>(i + 1));
            if (!error.empty())
                return error;
            continue;
        }
        std::string error = ProcessLine(std::move(line), static_cast<long>(i), number);
        // ProcessLine returns errors without a place, so file and line are added here; those from
        // HandleInclude already carry them. The first error ends the expansion, and the records
        // emitted before it stay in outputLines.
        if (!error.empty())
            return locatedError(error, key, static_cast<long>(i + 1));
    }
    return std::string();
}

} // namespace kq::edt
