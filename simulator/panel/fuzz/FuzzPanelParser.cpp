// Feeds arbitrary bytes through the panel engine's receive path, parser, table and validation in
// chunks, with every command executed by recording handlers and followed by the update step, and
// checks the parser's bounds and that what waits to be copied lies on the panel.
#include "platform/Clock.h"
#include "simulator/panel/CQlwPanelEngine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class FuzzEngine : public kq::CQlwPanelEngine {
public:
    explicit FuzzEngine(kq::platform::Clock& clock) : CQlwPanelEngine(clock) {}
    void SendToSerial(const std::string& bytes) override { sent += bytes.size(); }
    bool IsVirtualLink() const override { return virtualLink; }
    void AppendToRxView(const std::string& text, kq::COLORREF) override { viewed += text.size(); }
    bool WidgetExists(int ctrlId) const override { return ctrlId % 3 == 0; }
    std::size_t sent = 0;
    std::size_t viewed = 0;
    bool virtualLink = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > (1u << 16))
        return 0;
    kq::platform::FakeClock clock;
    FuzzEngine engine(clock);
    engine.drawing.backgroundReady = 1;
    engine.files.settingsPath.clear();      // settings commands write nowhere
    engine.files.storageFolder.clear();     // and no file command reaches a file
    engine.commandTable.BuildCommandMaps(); // the demo script plays no part here
    // The first byte chooses the packet mode, the link, whether commands run, and the chunk size.
    engine.settings.recvmode = (data[0] & 1) ? 2 : 1;
    engine.virtualLink = (data[0] & 2) != 0;
    const int execute = (data[0] & 4) ? 1 : 0;
    const std::size_t chunk = 1 + (data[1] % 64);
    engine.stream.warningBytes = 64;
    engine.stream.overflowBytes = 4096;
    int validated = 0;
    for (int id = 0; id < 1000; ++id)
        if (!engine.FindExecutor(id))
            engine.SetExecutor(id, [&validated, &engine, id](kq::CQlwHCCommand& c) {
                ++validated;
                if (c.fileName.size() > 4096 || c.printText.size() > 1024)
                    std::abort();
                // A drawing leaves its corners behind as given, anywhere in the integer range, for
                // the update step.
                if (kq::IsDrawingCommand(id))
                    engine.drawing.drawnRect = {c.x1, c.y1, c.x2, c.y2};
                return true;
            });
    // What waits to be copied to the window lies on the panel.
    const auto checkPending = [&engine] {
        const kq::CQlwRect& r = engine.drawing.dirtyRect;
        if (r.left != kq::CQlwPanelEngine::kNoDirtyRect &&
            (r.left < 0 || r.top < 0 || r.right > engine.PanelWidth() || r.bottom > engine.PanelHeight()))
            std::abort();
    };

    for (std::size_t i = 2; i < size; i += chunk) {
        const std::size_t n = std::min(chunk, size - i);
        engine.OnReceive(data + i, static_cast<int>(n));
        engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, execute);
        if (engine.GetName().size() > kq::CQlwHCParser::kMaxNameLength)
            std::abort();
        if (engine.GetRawBytes().size() > static_cast<std::size_t>(kq::CQlwHCParser::kRawBufferBytes))
            std::abort();
        engine.TakePendingSysMessage();
        checkPending();
        clock.advance(data[i] % 8 == 0 ? 4000 : 1);
    }
    // A drain stops when a command (a delay) has used up its time budget and leaves the rest for
    // the next tick; the ticks that follow must take everything, each one at least a byte.
    while (engine.stream.receiveRing.GetCount() != 0) {
        const int before = engine.stream.receiveRing.GetCount();
        engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, execute);
        engine.TakePendingSysMessage();
        checkPending();
        if (engine.stream.receiveRing.GetCount() >= before)
            std::abort();
    }
    return 0;
}
