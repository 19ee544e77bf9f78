// CQlwSettings: the engine's own settings (demonstration, system messages, packet mode, language).
#pragma once

#include <string>

namespace kq {

class CQlwSettings {
public:
    enum : int { kRecvBinary = 2 };
    virtual ~CQlwSettings() = default;

    bool BinaryPackets() const { return recvmode == kRecvBinary; }

    int enable_demo = 1;
    int enable_sysmsg = 1;
    int recvmode = 1;
    std::string language = "eng";
    // Reading and writing Settings.txt belong to the engine-files issue (28).
};

} // namespace kq
