// The monitoring tests' recording host and canvas, and the monitor on a simulated module.
#include "MonitorRig.h"

#include "ide/link/ModuleProtocol.h"

namespace kq::monitor::test {

// Kept in both lists: messages holds the text, calls the place of the message among the other host
// calls.
void RecordingMonitorHost::showMessage(const link::LinkMessage& message) {
    messages.push_back(message);
    calls.push_back("message");
}

void RecordingMonitorHost::closeDebugTerminal() {
    calls.push_back("closeDebugTerminal");
    // Gives the port up as a closed terminal would, so that a start that follows finds it free.
    if (link)
        link->debugTerminalHoldsPort = false;
}

// Searches from the newest fill back, so where two fills share a corner the later one counts; null
// when no fill starts exactly there. The pointer holds only until the next fill or clear, which
// may move or drop the elements.
const Fill* RecordingCanvas::fillAt(int x1, int y1) const {
    for (auto it = fills.rbegin(); it != fills.rend(); ++it)
        if (it->x1 == x1 && it->y1 == y1)
            return &*it;
    return nullptr;
}

const Text* RecordingCanvas::textAt(int x, int y) const {
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
        if (it->x == x && it->y == y)
            return &*it;
    return nullptr;
}

MonitorRig::MonitorRig(testing::SimConfig cfg)
    : h(std::move(cfg)),
      ram(h.sim, *testing::ramLayoutForModel(testing::scanTableFolder(), "QM520")), ctx{h.ctx,   h.rs,
                                                                                        records, host,
                                                                                        grid,    view,
                                                                                        monSpeed},
      control(ctx), monitor(control, canvas), forced(control) {
    host.link = &h.link;
    h.target.NotYetDownloaded = false;
    // The same model as the simulated RAM's layout, so that the addresses the monitor asks for are
    // the ones the tests fill.
    Monitor::SetRamMap(records.map, "QM520");
    ladder::ComputeCellMetrics(view, 19170);
    view.Csai = 400;
}

ladder::LadderCell& MonitorRig::cell(int row, int column, int16_t kind, int16_t area, int16_t address,
                                     int16_t bit, int16_t net) {
    auto& c = grid.at(row, column);
    c.Kind = kind;
    c.Area = area;
    c.Address = address;
    c.Bit = bit;
    c.Net = net;
    return c;
}

namespace {

// Puts the address high byte first, then its low byte and the data, and escapes those that need
// it; the command goes last and unescaped, so it can't be confused with a payload byte. Address
// 0x02A4 with ReadByte gives 02 14 E0 A9: 0xA4 became 0x14 followed by the mark 0xE0.
std::string frame(std::uint16_t address, std::string data, unsigned char command) {
    std::string out;
    const std::string payload =
        std::string{static_cast<char>(address >> 8), static_cast<char>(address & 0xFF)} + data;
    for (char ch : payload) {
        const auto b = static_cast<unsigned char>(ch);
        // A code of 0 means that the byte travels as it is.
        if (const unsigned char code = link::protocol::frameEscapeCode(b)) {
            out += static_cast<char>(code);
            out += static_cast<char>(link::protocol::kFrameEscapeMark);
        } else {
            out += ch;
        }
    }
    return out + static_cast<char>(command);
}

} // namespace

std::string readWordFrame(std::uint16_t address) {
    return frame(address, "", link::protocol::ReadWord);
}
std::string readByteFrame(std::uint16_t address) {
    return frame(address, "", link::protocol::ReadByte);
}
std::string maskFrame(std::uint16_t address, unsigned char mask, unsigned char command) {
    return frame(address, std::string(1, static_cast<char>(mask)), command);
}

} // namespace kq::monitor::test
