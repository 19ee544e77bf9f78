// CQlwSettings: the engine's own settings (demonstration, system messages, packet mode, language)
// and their file Settings.txt, one line of "key=value" pairs joined by "&".
#pragma once

#include <string>

namespace kq {

class CQlwSettings {
public:
    enum : int { kRecvText = 1, kRecvBinary = 2 };
    CQlwSettings() : language(DefaultLanguage()) {}
    virtual ~CQlwSettings() = default;

    bool BinaryPackets() const { return recvmode == kRecvBinary; }

    // Takes the known keys of the file (letter case counts); a missing or unreadable file, unknown
    // keys and pairs without "=" leave the values as they are. A number that is not a whole decimal
    // number, or lies outside what its key allows (0 or 1 for the two switches, the text or binary
    // mode), gives the key its default.
    void Load(const std::string& path);
    // Writes the whole line, creating the folders; false when it cannot be written.
    bool Save(const std::string& path) const;
    std::string ToLine() const;
    void FromLine(const std::string& line);

    // "kor" for a user whose language is Korean, else "eng".
    static std::string DefaultLanguage();

    static constexpr int kDefaultEnableDemo = 1;
    static constexpr int kDefaultEnableSysMsg = 1;
    static constexpr int kDefaultRecvMode = kRecvText;

    int enable_demo = kDefaultEnableDemo;
    int enable_sysmsg = kDefaultEnableSysMsg;
    int recvmode = kDefaultRecvMode;
    std::string language;
};

} // namespace kq
