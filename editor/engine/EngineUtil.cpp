// Byte dumps, whole files, folder listings, path parts, dates and colours.
#include "editor/engine/EngineUtil.h"

#include "framework/FxSystemUtil.h"
#include "platform/WholeFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace kq::edt {

namespace fs = std::filesystem;

// Independent helpers that keep no state between calls. The file helpers report failure through
// their result, and both write overloads end in the one that creates the folders and replaces the
// file. The date checks build on each other: the leap year decides the month's length, which
// decides whether a day and then a full date is valid.
std::string FxHexDump(const std::string& bytes, bool withText) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out, text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i)
            out += ' ';
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
        text += b >= 32 && b <= 127 ? static_cast<char>(b) : '.';
    }
    return withText ? out + " " + text : out;
}

bool FxReadTextFile(const std::string& path, std::string& text, bool replaceNul, char nulChar) {
    text.clear();
    if (!platform::readFile(path, text))
        return false;
    if (replaceNul)
        for (char& c : text)
            if (c == '\0')
                c = nulChar;
    // Runs after the replacement, so it cuts the text when replacement is off, or when nulChar is
    // itself NUL.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return true;
}

bool FxWriteTextFile(const std::string& path, const std::string& text) {
    std::string reason;
    return FxWriteTextFile(path, text, reason);
}

bool FxWriteTextFile(const std::string& path, const std::string& text, std::string& reason) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent, and asking to create that would report an error.
    if (!parent.empty())
        fs::create_directories(parent, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    return platform::writeFileAtomic(path, text, reason);
}

void FxWriteStringToFile(std::string& file, const std::string& text) {
    // The "file" is a string in memory; nothing reaches the disk here.
    file += text;
}

bool FxFilesEqual(const std::string& pathA, const std::string& pathB) {
    std::ifstream a(pathA, std::ios::binary), b(pathB, std::ios::binary);
    if (!a || !b)
        return false;
    std::error_code ea, eb;
    // Different lengths settle the answer without reading. The error codes are tested too because
    // two failed size queries return the same value and would look equal.
    if (fs::file_size(pathA, ea) != fs::file_size(pathB, eb) || ea || eb)
        return false;
    char ba[10240], bb[10240];
    for (;;) {
        a.read(ba, sizeof ba);
        b.read(bb, sizeof bb);
        const std::streamsize na = a.gcount(), nb = b.gcount();
        if (na != nb)
            return false;
        // Both files ended together with no difference found.
        if (na == 0)
            return true;
        if (std::memcmp(ba, bb, static_cast<std::size_t>(na)) != 0)
            return false;
    }
}

void FxListFolder(const std::string& folder, std::vector<std::string>& names, bool recurse, bool fullPath,
                  bool folders) {
    // A folder that cannot be opened yields an end iterator, so nothing is appended.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const bool isFolder = entry.is_directory(ec);
        if (isFolder == folders)
            names.push_back(fullPath ? entry.path().string() : entry.path().filename().string());
        // Depth first: a subfolder's contents follow directly after its own place in the listing.
        if (isFolder && recurse)
            FxListFolder(entry.path().string(), names, recurse, fullPath, folders);
    }
}

std::string FxGetFullPath(const std::string& name) {
    std::error_code ec;
    // Resolves "." and ".." in the text alone, without following symbolic links: "a/../b" under /x
    // gives /x/b.
    const fs::path full = fs::absolute(name, ec).lexically_normal();
    return ec ? std::string() : full.string();
}

std::string FxGetFileNamePart(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    // A path that ends in a separator gives an empty name.
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FxGetModuleFolder(bool trailingSeparator) {
    const std::string path = FxGetModulePath();
    const std::size_t cut = path.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut);
    return trailingSeparator ? folder + "/" : folder;
}

std::string FxGetModuleFileName() {
    return FxGetFileNamePart(FxGetModulePath());
}

void FxCopyBytes(const std::string& text, char* buffer, bool terminate, int max) {
    // A negative max means the whole text. The caller's buffer needs n bytes, and one more when
    // terminate is set.
    const std::size_t n = max < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(max));
    std::memcpy(buffer, text.data(), n);
    if (terminate)
        buffer[n] = '\0';
}

bool FxDivMod(unsigned a, unsigned b, unsigned& quotient, unsigned& remainder) {
    // On a zero divisor both outputs keep their old values.
    if (b == 0)
        return false;
    quotient = a / b;
    remainder = a % b;
    return true;
}

bool FxIsLeapYear(int year) {
    // 2024 and 2000 are leap years, 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool FxIsInRange(int value, int low, int high) {
    return low <= value && value <= high;
}

int FxDaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has 0 days, which makes FxIsValidDay refuse every day in it.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && FxIsLeapYear(year) ? 29 : kDays[month - 1];
}

bool FxIsValidDay(int year, int month, int day) {
    return day >= 1 && day <= FxDaysInMonth(year, month);
}

bool FxIsValidDate(int year, int month, int day) {
    return FxIsInRange(year, 1900, 2100) && FxIsInRange(month, 1, 12) && FxIsValidDay(year, month, day);
}

COLORREF FxInvertOrLightenColor(COLORREF colour, bool lighten) {
    // Lightening moves each channel halfway towards 128, so 0 becomes 64 but 255 drops to 191.
    // Inverting turns 40 into 215.
    auto f = [lighten](int c) { return lighten ? (c + 128) / 2 : 255 - c; };
    return RGB(f(GetRValue(colour)), f(GetGValue(colour)), f(GetBValue(colour)));
}

int FxColorGreyLevel(COLORREF colour) {
    // Plain average of the channels: 30, 60 and 90 give 60.
    return (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3;
}

} // namespace kq::edt
