// The live ladder display: one tick of the monitor reads every monitored cell in view from the
// module and paints its state or value over the board, spreads power from net to net, shows the
// first 64 P relays in a strip and draws the wires and links that carry power.
#pragma once

#include "ide/monitor/MonitorCanvas.h"
#include "ide/monitor/MonitorControl.h"

#include <cstdint>
#include <string>

namespace kq::monitor {

// How a pass over the board ended.
enum class PassEnd {
    Done,   // the whole pass, or what a missing reply let it read
    Failed, // the port failed: the monitor stops and says so
    Lost,   // the monitor was stopped or the board scrolled while a read waited
};

// The value texts of the board (prefix "D10=" for D registers).
std::string wordValueText(std::int32_t value, bool hex, const std::string& prefix);
std::string dwordValueText(std::int32_t low, std::int32_t high, bool hex, const std::string& prefix);

class LadderMonitor {
public:
    LadderMonitor(MonitorControl& control, MonitorCanvas& canvas)
        : m_(control), c_(control.context()), cv_(canvas) {}

    // frmMain.tmrMon_Timer. A tick that falls due while one still waits for the module is skipped.
    void tmrMon_Timer();

    PassEnd PollLadderStates();
    void DrawPowerFlow();
    void PrintWordValue(int x, int y, std::int32_t value, const std::string& prefix);
    void PrintDwordValue(int x, int y, std::int32_t low, std::int32_t high, const std::string& prefix);
    PassEnd DrawPortStatus();

    void DrawWireOn(int x, int y);
    void DrawWireOff(int x, int y);
    void DrawLinkOn(int x, int y);
    void DrawLinkOff(int x, int y);

private:
    // Skip: no reply, nothing shown for the cell; EndPass: no reply to a read the rest of the
    // pass is not polled after.
    enum class CellEnd { Next, Skip, EndPass, Failed, Lost };
    struct Place {
        int row, column, X, Y;
    };
    CellEnd pollCell(const ladder::LadderCell& cell, const Place& at);
    CellEnd read(std::uint16_t address, bool word);
    CellEnd readWord(int base, int offset) { return read(ramAddress(base, offset), true); }
    CellEnd readByte(int base, int offset) { return read(ramAddress(base, offset), false); }
    std::int32_t word() const;
    void contact(const ladder::LadderCell& cell, const Place& at, bool on, bool passesPower);
    void stateMark(int x1, int y1, bool on);
    void wireOrLink(int x1, int y1, int x2, int y2, bool on);

    MonitorControl& m_;
    MonitorContext& c_;
    MonitorCanvas& cv_;
    bool ticking_ = false;
    unsigned session_ = 0;
    int topRow_ = 0;
};

} // namespace kq::monitor
