// System helpers of the framework: module path, file existence, sorting, colours.
#include "framework/FxSystemUtil.h"

#include "framework/FxFormatPaddedNumber.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kq {

namespace {

// Helpers that ask the system about loaded modules and files, and others that sort arrays and
// darken colours in memory. The module functions find their own module by handing the loader the
// address of a static object inside it. Sorting numbers by key is built on the string sort: key
// and value become one text, and the value is read back out of it. No state is kept between calls.
bool lessBytes(const std::string& a, const std::string& b) {
    // std::string compares through char_traits<char>, which orders bytes as unsigned characters.
    return a < b;
}

} // namespace

std::string FxGetModuleFilePath(const void* addressInModule) {
    if (!addressInModule)
        return {};
    Dl_info info{};
    if (::dladdr(addressInModule, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    if (path.find('/') == std::string::npos) {
        // The main program is reported by the name it was started with; ask the system instead.
        char buf[PATH_MAX];
        // readlink writes no terminating NUL, so the path is taken by the returned length.
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0)
            return {};
        path.assign(buf, static_cast<std::size_t>(n));
    }
    char resolved[PATH_MAX];
    // Links and relative parts are resolved where possible; if that fails, the path is returned as
    // the loader gave it.
    if (::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

std::string FxGetModulePath() {
    // The address of this object lies in whichever module this code was linked into, so each
    // library with its own copy gets its own path.
    static const int anchor = 0;
    return FxGetModuleFilePath(&anchor);
}

std::uintptr_t FxGetModuleInstance() {
    static const int anchor = 0;
    Dl_info info{};
    if (::dladdr(&anchor, &info) == 0)
        return 0;
    return reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

bool FxFileExists(const std::string& path) {
    if (path.empty())
        return false;
    struct stat st {};
    // Folders are settled by stat alone, so one without read permission still counts as existing.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    // O_NONBLOCK keeps the call from waiting when the path is a named pipe with no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void FxSortStrings(StringArray* items, bool caseSensitive, bool descending) {
    if (!items)
        return;
    StringArray sorted;
    if (caseSensitive) {
        for (const auto& item : *items)
            if (!item.empty())
                sorted.push_back(item);
        std::stable_sort(sorted.begin(), sorted.end(), lessBytes);
    } else {
        // The map keeps the last spelling of each upper-case form while keys keeps every
        // occurrence, so the number of non-empty items is unchanged: "b", "A", "a" become "a",
        // "a", "b".
        StringMap byUpper;
        StringArray keys;
        for (const auto& item : *items) {
            if (item.empty())
                continue;
            const std::string upper = platform::upperAnsi(item);
            byUpper[upper] = item;
            keys.push_back(upper);
        }
        std::stable_sort(keys.begin(), keys.end(), lessBytes);
        for (const auto& key : keys)
            sorted.push_back(byUpper[key]);
    }
    if (descending)
        std::reverse(sorted.begin(), sorted.end());
    *items = std::move(sorted);
}

bool FxSortNumbers(std::vector<std::uint32_t>* values, const std::vector<std::uint32_t>* keys,
                   bool descending) {
    // An empty list succeeds before the number of keys is looked at.
    if (!values || values->empty())
        return true;
    if (keys) {
        if (keys->size() != values->size())
            return false;
        StringArray texts;
        // Each text is the key in base 16, eight wide, followed by the value in base 10. Text
        // order is then key order, with ties settled by the value's characters: 10 comes before 9.
        for (std::size_t i = 0; i < values->size(); ++i)
            texts.push_back(FxFormatPaddedNumber(static_cast<int>((*keys)[i]), 16, 8) +
                            FxFormatPaddedNumber(static_cast<int>((*values)[i]), 10, -1));
        FxSortStrings(&texts, true, false);
        // Skips the eight key characters; a key width other than eight would break this offset.
        for (std::size_t i = 0; i < texts.size(); ++i)
            (*values)[i] = static_cast<std::uint32_t>(std::atoi(texts[i].c_str() + 8));
    } else {
        // Compared as signed numbers, 0xFFFFFFFF is -1 and comes before 0.
        std::sort(values->begin(), values->end(), [](std::uint32_t a, std::uint32_t b) {
            return static_cast<std::int32_t>(a) < static_cast<std::int32_t>(b);
        });
    }
    if (descending)
        std::reverse(values->begin(), values->end());
    return true;
}

COLORREF FxDarkenColor(COLORREF colour, int percent) {
    return FxDarkenColorBy(colour, static_cast<double>(percent));
}

COLORREF FxDarkenColorBy(COLORREF colour, double percent) {
    const double f = percent * 0.01;
    // Written as a negated test so that a NaN also returns the colour unchanged, as do zero,
    // negative and over 100 percent.
    if (!(f > 0) || f > 1)
        return colour;
    COLORREF out = 0;
    // Each of the three channels loses its share, with fractions cut off: 0x00C86432 at 50 percent
    // gives 0x00643219. The top byte of the result is 0.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = static_cast<int>((colour >> shift) & 0xFF);
        int d = static_cast<int>(c - f * c);
        d = std::clamp(d, 0, 255);
        out |= static_cast<COLORREF>(d) << shift;
    }
    return out;
}

} // namespace kq
