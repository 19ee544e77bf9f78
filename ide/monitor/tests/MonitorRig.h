// What the monitoring windows' tests share: a host and a board canvas that record, and the
// monitor wired to a simulated module over a pseudo-terminal.
#pragma once

#include "ide/link/tests/LinkTestSupport.h"
#include "ide/monitor/ForcedIo.h"
#include "ide/monitor/LadderMonitor.h"
#include "ide/monitor/MonitorCanvas.h"
#include "ide/monitor/MonitorControl.h"
#include "testing/simmodule/SimRam.h"

#include <string>
#include <vector>

namespace kq::monitor::test {

class RecordingMonitorHost : public MonitorHost {
public:
    void showMessage(const link::LinkMessage& message) override;
    void selectLadderTab() override { calls.push_back("selectLadderTab"); }
    void setMonitorCaption(const std::string& c) override { caption = c; }
    void redrawLadder() override { calls.push_back("redrawLadder"); }
    void drawCursor() override { calls.push_back("drawCursor"); }
    int boardScaleHeight() override { return boardHeight; }
    void showMonitorToolbar(bool monitoring) override { monitorToolbar = monitoring; }
    void startPollTimer(int ms) override { timerMs = ms; }
    void stopPollTimer() override { timerMs = 0; }
    void closeDebugTerminal() override;
    void popupForceMenu() override { calls.push_back("popupForceMenu"); }
    void showDataModify() override { calls.push_back("showDataModify"); }

    std::vector<link::LinkMessage> messages;
    std::vector<std::string> calls;
    std::string caption;
    bool monitorToolbar = false;
    int timerMs = 0;
    int boardHeight = 9000;
    link::LinkState* link = nullptr;
};

struct Fill {
    int x1, y1, x2, y2;
    ladder::Rgb color;
};
struct Line {
    int x1, y1, x2, y2;
    ladder::Rgb color;
    int width;
};
struct Text {
    int x, y;
    std::string text;
    ladder::Rgb color;
    bool bold;
};

// Text metrics of a fixed font: 100 twips a character (110 bold), 200 high.
class RecordingCanvas : public MonitorCanvas {
public:
    int width() const override { return 20000; }
    int height() const override { return 12000; }
    void fill(int x1, int y1, int x2, int y2, const ladder::Rgb& c) override {
        fills.push_back({x1, y1, x2, y2, c});
    }
    void line(int x1, int y1, int x2, int y2, const ladder::Rgb& c, int w) override {
        lines.push_back({x1, y1, x2, y2, c, w});
    }
    void text(int x, int y, std::string_view t, const ladder::Rgb& c, bool bold) override {
        texts.push_back({x, y, std::string(t), c, bold});
    }
    int textWidth(std::string_view t, bool bold) const override {
        return static_cast<int>(t.size()) * (bold ? 110 : 100);
    }
    int textHeight(std::string_view) const override { return 200; }

    const Fill* fillAt(int x1, int y1) const;
    const Text* textAt(int x, int y) const;
    void clear() {
        fills.clear();
        lines.clear();
        texts.clear();
    }

    std::vector<Fill> fills;
    std::vector<Line> lines;
    std::vector<Text> texts;
};

// The default model QM520 (group 2) at its default speed, with a download done.
struct MonitorRig {
    explicit MonitorRig(testing::SimConfig cfg = {});

    link::test::Harness h;
    testing::SimRam ram;
    ladder::LadderGrid grid;
    ladder::LadderViewState view;
    MonitorRecords records;
    RecordingMonitorHost host;
    int monSpeed = 5;
    MonitorContext ctx;
    MonitorControl control;
    RecordingCanvas canvas;
    LadderMonitor monitor;
    ForcedIo forced;

    // The module's address frames received since the transcript was last cleared.
    std::string received() const { return h.sim.received(); }
    // Puts a cell on the grid as the ladder compiler leaves it.
    ladder::LadderCell& cell(int row, int column, int16_t kind, int16_t area, int16_t address, int16_t bit,
                             int16_t net);
};

// The bytes of a read frame as they go on the wire.
std::string readWordFrame(std::uint16_t address);
std::string readByteFrame(std::uint16_t address);
std::string maskFrame(std::uint16_t address, unsigned char mask, unsigned char command);

} // namespace kq::monitor::test
