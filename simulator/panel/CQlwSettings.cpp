// Settings.txt: reading and writing the engine's settings line.
#include "simulator/panel/CQlwSettings.h"

#include "platform/TextLines.h"
#include "platform/UserLanguage.h"
#include "platform/WholeFile.h"

#include <charconv>
#include <filesystem>
#include <string_view>

namespace kq {

namespace {

// A number of the settings line: decimal digits with an optional sign, blanks around them allowed.
// Anything else, and a value outside [low, high] (also one beyond the int range), is the fallback.
int settingNumber(std::string_view text, int low, int high, int fallback) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        return fallback;
    return value;
}

} // namespace

std::string CQlwSettings::DefaultLanguage() {
    return platform::EnvironmentIsKorean() ? "kor" : "eng";
}

std::string CQlwSettings::ToLine() const {
    return "enable_demo=" + std::to_string(enable_demo) + "&language=" + language +
           "&recvmode=" + std::to_string(recvmode) + "&enable_sysmsg=" + std::to_string(enable_sysmsg);
}

void CQlwSettings::FromLine(const std::string& line) {
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find('&', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string pair = line.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            const std::string key = pair.substr(0, eq);
            const std::size_t second = pair.find('=', eq + 1);
            const std::string value =
                pair.substr(eq + 1, second == std::string::npos ? std::string::npos : second - eq - 1);
            if (key == "enable_demo")
                enable_demo = settingNumber(value, 0, 1, kDefaultEnableDemo);
            else if (key == "language")
                language = value;
            else if (key == "recvmode")
                recvmode = settingNumber(value, kRecvText, kRecvBinary, kDefaultRecvMode);
            else if (key == "enable_sysmsg")
                enable_sysmsg = settingNumber(value, 0, 1, kDefaultEnableSysMsg);
        }
        start = end + 1;
    }
}

void CQlwSettings::Load(const std::string& path) {
    std::string text;
    if (!platform::readFile(path, text))
        return;
    // The file is read as text: it ends at its first zero byte. Its settings are one line, which an
    // editor may have closed with a line end.
    text = text.substr(0, text.find('\0'));
    FromLine(std::string(platform::splitTextLines(text).front().text));
}

bool CQlwSettings::Save(const std::string& path) const {
    std::error_code ec;
    const std::filesystem::path file(path);
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    return platform::writeFileAtomic(file, ToLine());
}

} // namespace kq
