// Feeds arbitrary bytes to the readers of the file commands: a Storage Card file read back by fread
// and freadtovar at offsets and lengths from the input, run as a command file, read as a settings
// line and as a file-event condition, and named by paths that must stay inside the card.
#include "platform/Clock.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "simulator/panel/CQlwSettings.h"
#include "simulator/panel/PanelConditions.h"
#include "simulator/panel/PanelStorage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FuzzEngine : public kq::CQlwPanelEngine {
public:
    explicit FuzzEngine(kq::platform::Clock& clock) : CQlwPanelEngine(clock) {}
    void SendToSerial(const std::string& bytes) override { sent += bytes; }
    std::string sent;
};

const fs::path& cardFolder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("kqpanel_fuzz_card_" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

int number(const std::uint8_t* data, std::size_t at) {
    return static_cast<std::int16_t>(data[at] | data[at + 1] << 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6 || size > (1u << 16))
        return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 6, size - 6);
    {
        std::ofstream out(cardFolder() / "f.bin", std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
    }
    kq::platform::FakeClock clock;
    FuzzEngine engine(clock);
    engine.drawing.backgroundReady = 1;
    engine.files.settingsPath.clear();
    engine.files.storageFolder = cardFolder().string();
    engine.files.flashDiskFolder.clear();
    engine.commandTable.BuildCommandMaps();
    engine.stream.overflowBytes = 4096;
    engine.settings.recvmode = (data[0] & 1) ? 2 : 1;

    const int offset = number(data, 1);
    const int length = number(data, 3);
    const std::string commands = "fread 'f.bin'," + std::to_string(offset) + "," + std::to_string(length) +
                                 "," + std::to_string(data[5]) + ";freadtovar 'f.bin',#v," +
                                 std::to_string(offset) + "," + std::to_string(length) + ";";
    engine.SHCMParseMBCSNoTimeOut(reinterpret_cast<const unsigned char*>(commands.data()),
                                  static_cast<int>(commands.size()), 1);
    // The reply's length field names the whole packet.
    const std::string& reply = engine.sent;
    if (reply.size() < 8 || reply.size() > 0xFFFF)
        std::abort();
    const std::size_t declared = (data[0] & 1)
                                     ? static_cast<std::size_t>(static_cast<unsigned char>(reply[2]) << 8 |
                                                                static_cast<unsigned char>(reply[3]))
                                     : std::stoul(reply.substr(3, 4), nullptr, 16);
    if (declared != reply.size())
        std::abort();
    if (engine.variables["#v"].size() > body.size())
        std::abort();

    // The file as commands, parsed ahead of anything waiting.
    engine.FGHCMount1("f.bin");
    while (engine.stream.receiveRing.GetCount() > 0)
        engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 0);

    kq::CQlwSettings settings;
    settings.FromLine(body);
    if (settings.enable_demo < 0 || settings.enable_demo > 1 || settings.enable_sysmsg < 0 ||
        settings.enable_sysmsg > 1 || settings.recvmode < 1 || settings.recvmode > 2)
        std::abort();
    std::string error;
    kq::IsConditionFulfillMulti(body, engine.variables, &error);
    if (const auto path = kq::StorageHostPath(body, {cardFolder().string()})) {
        // A path the system cannot resolve (a name too long for it) opens nothing, so only a resolved
        // one is held to the card; the card's own result must not clear the path's error.
        std::error_code pathError;
        std::error_code rootError;
        const fs::path real = fs::weakly_canonical(*path, pathError);
        const std::string root = fs::weakly_canonical(cardFolder(), rootError).string() + "/";
        if (!pathError && !rootError && real.string().compare(0, root.size(), root) != 0)
            std::abort();
    }
    return 0;
}
