// Small helpers the engine shares: byte dumps, whole files, folder listings, path parts, dates
// and colours.
#pragma once

#include "editor/engine/CEdtDisplayStyle.h"

#include <string>
#include <vector>

namespace kq::edt {

// "41 62 00", with text " Ab." appended when asked (bytes 32 to 127 as themselves, others ".").
std::string FxHexDump(const std::string& bytes, bool withText);

// The whole file; NUL bytes become nulChar when replaceNul is set, else the text ends at the first
// one. False (empty text) when the file cannot be read.
bool FxReadTextFile(const std::string& path, std::string& text, bool replaceNul, char nulChar);
// Creates the missing folders, then replaces the file in one step; false (nothing written) when
// either fails.
bool FxWriteTextFile(const std::string& path, const std::string& text);
// The same; on failure `reason` says why.
bool FxWriteTextFile(const std::string& path, const std::string& text, std::string& reason);
void FxWriteStringToFile(std::string& file, const std::string& text);
// Same length and bytes; two empty files are equal; false when either cannot be read.
bool FxFilesEqual(const std::string& pathA, const std::string& pathB);
// Appends the names of the folder's files (or, with folders set, its subfolders), bare or as full
// paths, walking subfolders when asked. The array is not emptied.
void FxListFolder(const std::string& folder, std::vector<std::string>& names, bool recurse, bool fullPath,
                  bool folders);
std::string FxGetFullPath(const std::string& name);
// The part after the last "/" (or "\"); the whole path when there is none.
std::string FxGetFileNamePart(const std::string& path);
// The folder and the file name of the library's own file.
std::string FxGetModuleFolder(bool trailingSeparator);
std::string FxGetModuleFileName();
// Copies min(length, max) bytes (all for max -1), with a NUL after them when asked.
void FxCopyBytes(const std::string& text, char* buffer, bool terminate, int max);

bool FxDivMod(unsigned a, unsigned b, unsigned& quotient, unsigned& remainder);
bool FxIsLeapYear(int year);
bool FxIsInRange(int value, int low, int high);
int FxDaysInMonth(int year, int month);
bool FxIsValidDay(int year, int month, int day);
bool FxIsValidDate(int year, int month, int day);

COLORREF FxInvertOrLightenColor(COLORREF colour, bool lighten);
int FxColorGreyLevel(COLORREF colour);

// The running Windows version's name; there is none here.
inline std::string FxGetWindowsVersionName() {
    return {};
}

} // namespace kq::edt
