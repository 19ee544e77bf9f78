// The engine's small helpers of text, fields, random values, paths, files and its INI reader,
// grouped as the engine's helper objects; they keep no state.
#pragma once

#include "framework/FxStrings.h"

#include <functional>
#include <string>

namespace kq {

// A source of values as the C library's rand() gives them (0..32767): the engine's own, or a
// test's.
using PanelRand = std::function<int()>;

struct CQlwTextUtil {
    // The index-th piece between separators; false (and "") beyond the last one.
    static bool FxGetField(const std::string& text, int index, char separator, std::string& field);
    static int FxCountChar(const std::string& text, char c);
    // "a=b;c=d" into keys and values; a field without the pair character is left out, and a
    // value ends at a second pair character.
    static void FxSplitPairs(const std::string& text, StringArray& keys, StringArray& values, char pair,
                             char list);
    // Cuts the text before the part; its position, or -1 when it does not occur.
    static int FxCutAt(std::string& text, const std::string& part);
    // Items joined; an empty item gives the replacement, or nothing when it is null.
    static void FxJoinTexts(const StringArray& items, std::string& out, const std::string& separator,
                            const char* emptyReplacement);
    static void FxBytesToHexSep(const unsigned char* bytes, int count, std::string& out,
                                const std::string& separator);
    // As the framework's, except that at most ten zeros are put in front.
    static std::string FxFormatPaddedNumber(int value, int radix, int width);
    // "&H" and six upper-case hexadecimal digits.
    static std::string FxHexColorText(unsigned value);
    static std::string FxRandomHexColorText(const PanelRand& rand);
    // rand() / 32768 * n, truncated: 0..n-1.
    static int FxRandomBelow(const PanelRand& rand, int n);
    // Digits, or (when not digits only) capital letters and digits about half and half.
    static std::string FxRandomText(const PanelRand& rand, int length, bool digitsOnly);
};


struct CQlwFileUtil {
    // Panel paths use "\" between folders.
    static std::string FxFileNameOfPath(const std::string& path);
    // The file name's part before (title) or after its last "."; "" when the name has no ".".
    static std::string FxSplitFileName(const std::string& path, bool titleWanted);
    static bool FxHasExtension(const std::string& path, const std::string& extension);
    // The framework's: trailing separators removed, then the part before the last one.
    static std::string FxGetParentFolder(const std::string& path) { return kq::FxGetParentFolder(path); }
    // Zero bytes become the replacement when asked; otherwise the text ends at the first one.
    static bool FxReadFileText(const std::string& path, std::string& text, bool replaceZero,
                               char replacement);
    // Replaces the file's content in one step, so that a crash or a full disk leaves the old file
    // whole (no folders are made).
    static bool FxWriteWholeFile(const std::string& path, const std::string& text);
    static bool FxWriteLinesFile(const StringArray& lines, const std::string& path);
    // For an existing file, whether nobody may write it; otherwise the given answer.
    static bool FxIsReadOnlyFile(const std::string& path, bool answerWhenMissing);
    // The value, or the default; a missing key asked with an empty default is written into the
    // existing file with an empty value, so the file lists every key the engine reads.
    static std::string FxGetIniString(const std::string& file, const std::string& section,
                                      const std::string& key, const std::string& defaultValue);
};

} // namespace kq
