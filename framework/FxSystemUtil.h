// The framework's system helpers: the current module's path, the file-exists test, sorting of
// string and number arrays, and darkening of a colour.
#pragma once

#include "framework/FxStrings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kq {

// 0x00BBGGRR, as the libraries pass colours.
using COLORREF = std::uint32_t;

// The long path of the module (executable or shared library) that holds the given address; ""
// for a null address or one in no module.
std::string FxGetModuleFilePath(const void* addressInModule);
// The path of the module that carries this copy of the framework.
std::string FxGetModulePath();
// The load address of the module that carries this copy of the framework (its instance handle).
std::uintptr_t FxGetModuleInstance();

// False for ""; true for an existing folder, or a file that opens for reading.
bool FxFileExists(const std::string& path);

// Case-sensitive: byte order as unsigned characters, a prefix before the longer text. Otherwise
// by upper-case form, each item replaced by the last input item of the same form. Empty items are
// dropped in both modes.
void FxSortStrings(StringArray* items, bool caseSensitive, bool descending);
// With keys: ordered by the key's magnitude, equal keys by the value's decimal text; the keys stay
// as they are. Without keys: signed 32-bit order. False (nothing changed) when the counts differ.
bool FxSortNumbers(std::vector<std::uint32_t>* values, const std::vector<std::uint32_t>* keys,
                   bool descending);

COLORREF FxDarkenColor(COLORREF colour, int percent);
COLORREF FxDarkenColorBy(COLORREF colour, double percent);

} // namespace kq
