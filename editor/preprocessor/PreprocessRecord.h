// The preprocessor's error records: the fixed table of numbered messages in Korean and English,
// and the "|"-separated record a run returns (empty text for success).
#pragma once

#include <string>
#include <string_view>

namespace kq::edt {

enum PreprocessErrorNumber : int {
    kErrIncludeSyntax = 1,
    kErrCannotSave = 2,
    kErrCannotReadSubFile = 3,
    kErrIncludeLoop = 4,
    kErrDefineSyntax = 5,
    kErrIfdefSyntax = 6,
    kErrNeedlessEndif = 7,
    kErrEndifNeeded = 8,
    kErrNeedlessElse = 9,
    kErrIfndefSyntax = 10,
    kErrElseifdefSyntax = 11,
    kErrElseifndefSyntax = 12,
    kErrNeedlessElseifdef = 13,
    kErrNeedlessElseifndef = 14,
    kErrDefineRedefinition = 15,
    kErrIfSyntax = 16,
    kErrConstRedefinition = 18,
    kErrElseifSyntax = 20,
    kErrSystemLibrary = 21,
    // File numbers are two digits and 99 belongs to the system library, so a run can number at
    // most 98 included files; one more is refused instead of sharing a number.
    kErrTooManyFiles = 22,
};

// Stands in error 3's texts for the path of the file that could not be read.
inline constexpr std::string_view kSubFilePathPlaceholder = "<<SFHNLGFLPath>>";

// "number|Korean|English" for a number of the table; empty for any other number.
std::string preprocessError(int number);
// The error followed by "|", the file key and the 1-based line number.
std::string locatedError(std::string_view error, std::string_view fileKey, long lineNumber);
// Error 3 with every placeholder replaced by the path (not yet located).
std::string subFileError(std::string_view path);

} // namespace kq::edt
