// One tick of the live ladder display against the simulated module: what it reads, what it paints
// and how power passes from net to net.
#include "MonitorRig.h"

#include "ide/link/ModuleProtocol.h"
#include "testing/DeviceAlias.h"

#include <gtest/gtest.h>

#include <optional>

namespace kq::monitor::test {
namespace {

using ladder::Rgb;

const Rgb kOn{0, 255, 0}; // the white board's monitor-on colour
const Rgb kBoard{255, 255, 255};
const Rgb kInk{0, 0, 0};

struct LivePoll : ::testing::Test {
    MonitorRig r;
    int U = 0, W = 0, H = 0, P = 0;

    void SetUp() override {
        U = r.view.Unit;
        W = r.view.CellWidth;
        H = r.view.SymbolHeight;
        P = H + r.view.Csai;
    }
    void start() {
        r.control.StartMonitoring();
        ASSERT_TRUE(r.h.link.monitoring);
        r.canvas.clear();
        r.h.sim.clearTranscript();
        r.host.calls.clear();
    }
    void tick() {
        r.canvas.clear();
        r.monitor.tmrMon_Timer();
    }
    int X(int column) const { return (column + 1) * W; }
    int Y(int shown) const { return H + shown * P; }
    // The contact mark of a cell.
    Rgb mark(int column, int shown) const {
        const Fill* f = r.canvas.fillAt(X(column) + 10 * U, Y(shown) + 3 * U);
        return f ? f->color : Rgb{-1, -1, -1};
    }
    // The last line drawn from (x, y); vertical ones (links) or horizontal ones (wires, slashes).
    const Line* lineFrom(int x, int y, bool vertical = false) const {
        for (auto it = r.canvas.lines.rbegin(); it != r.canvas.lines.rend(); ++it)
            if (it->x1 == x && it->y1 == y && (it->x2 == x) == vertical)
                return &*it;
        return nullptr;
    }
    std::string textAt(int x, int y) const {
        const Text* t = r.canvas.textAt(x, y);
        return t ? t->text : "<none>";
    }
    std::string stripFrames() const {
        std::string s;
        for (int i = 0; i < 4; ++i)
            s += readWordFrame(static_cast<std::uint16_t>(2 * i));
        return s;
    }
};

TEST_F(LivePoll, ContactsFollowTheModuleAndPassPowerToTheNetOnTheirRight) {
    const auto& map = r.records.map;
    r.cell(0, 0, ladder::NoContact, 6, 0, 3, 1); // P3
    r.cell(0, 1, ladder::Wire, 0, 0, 0, 2);
    r.cell(0, 2, ladder::NcContact, 7, 1, 2, 2); // M10
    r.cell(0, 3, ladder::Wire, 0, 0, 0, 3).Link = 1;
    r.cell(0, 4, ladder::Wire, 0, 0, 0, 4);
    r.cell(1, 4, ladder::Wire, 0, 0, 0, 4);
    r.ram.setBit(map.PBase, 3, true);
    start();
    tick();
    EXPECT_EQ(r.received(), readByteFrame(0) + readByteFrame(64 + 1) + stripFrames());
    EXPECT_EQ(mark(0, 0), kOn);
    EXPECT_EQ(mark(2, 0), kOn); // M10 off: the normally-closed contact conducts
    const Line* slash = lineFrom(X(2) + 14 * U, Y(0) + 3 * U);
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->color, kInk);
    EXPECT_EQ(r.records.image.NetPower[2], 1);
    EXPECT_EQ(r.records.image.NetPower[3], 1);
    const Line* wire = lineFrom(X(1), Y(0) + 5 * U);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->color, kOn);
    EXPECT_EQ(wire->width, 2);
    const Line* link = lineFrom(X(3) + W, Y(0) + 5 * U, true);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->y2, Y(0) + 12 * U + r.view.Csai);
    EXPECT_EQ(link->color, r.records.image.NetPower[4] ? kOn : kInk);

    // The module changes: P3 off stops the power at the first contact.
    r.ram.setBit(map.PBase, 3, false);
    r.ram.setBit(map.MBase, 10, true);
    tick();
    EXPECT_EQ(mark(0, 0), kBoard);
    EXPECT_EQ(mark(2, 0), kBoard);
    EXPECT_EQ(r.records.image.NetPower[2], 0);
    const Line* off = lineFrom(X(1), Y(0) + 5 * U);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->color, kInk); // board colour first, width 2, then ink, width 1
    EXPECT_EQ(off->width, 1);
}

TEST_F(LivePoll, PowerReachesOnlyWhatThePassHasNotLeftBehind) {
    // Row 1 is fed through row 0, which is scrolled above the top: it starts unpowered.
    r.cell(0, 0, ladder::NoContact, 6, 0, 0, 1);
    r.cell(0, 1, ladder::Wire, 0, 0, 0, 5);
    r.cell(1, 1, ladder::NoContact, 6, 0, 1, 5);
    r.cell(1, 2, ladder::Wire, 0, 0, 0, 6);
    r.cell(2, 0, ladder::NoContact, 6, 0, 2, 1); // fed from the rail
    r.cell(2, 1, ladder::Wire, 0, 0, 0, 7);
    r.ram.setByte(0, 0x07);
    r.view.TopRow = 1;
    start();
    tick();
    EXPECT_EQ(mark(1, 0), kOn); // the contact itself conducts
    EXPECT_EQ(r.records.image.NetPower[6], 0);
    EXPECT_EQ(r.records.image.NetPower[7], 1);
    EXPECT_EQ(lineFrom(X(2), Y(0) + 5 * U)->color, kInk);
    EXPECT_EQ(lineFrom(X(1), Y(1) + 5 * U)->color, kOn);
}

TEST_F(LivePoll, ValuesInBothRadixes) {
    const auto& map = r.records.map;
    r.cell(0, 2, ladder::Box, 15, 10, 0, 1); // D10 word
    r.cell(1, 2, ladder::Box, 13, 3, 0, 1);  // C3 word
    r.cell(2, 2, ladder::Box, 16, 2, 0, 1);  // C2 double word
    r.cell(3, 2, ladder::Box, 18, 20, 0, 1); // D20 double word
    r.ram.setWord(map.DBase, 10, 255);
    r.ram.setWord(map.CValueBase, 3, 10);
    r.ram.setWord(map.CValueBase, 2, 0x0002);
    r.ram.setWord(map.CValueBase, 3, 0x0001); // also C3's word: 1
    r.ram.setWord(map.DBase, 20, 0x0000);
    r.ram.setWord(map.DBase, 21, 0x8000);
    start();
    tick();
    const int xw = X(2) + 7 * U, xd = X(2) + 3 * U;
    EXPECT_EQ(textAt(xw, Y(0) + 8 * U), "D10=00255");
    EXPECT_EQ(textAt(xw, Y(1) + 8 * U), "00001");
    EXPECT_EQ(textAt(xd, Y(2) + 8 * U), "0000065538");
    EXPECT_EQ(textAt(xd, Y(3) + 8 * U), "D20=-2147483648");
    const Fill* back = r.canvas.fillAt(xw, Y(0) + 8 * U);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x2 - back->x1, 9 * 100); // "D10=" + "AAAAA"
    EXPECT_EQ(back->color, (Rgb{244, 244, 244}));
    EXPECT_EQ(r.canvas.textAt(xw, Y(0) + 8 * U)->color, (Rgb{159, 0, 159}));
    EXPECT_EQ(r.received(), readWordFrame(572 + 20) + readWordFrame(422 + 6) + readWordFrame(422 + 4) +
                                readWordFrame(422 + 6) + readWordFrame(572 + 40) + readWordFrame(572 + 42) +
                                stripFrames());

    r.h.link.HexDisplay = -1;
    r.ram.setWord(map.CValueBase, 3, 10);
    tick();
    EXPECT_EQ(textAt(xw, Y(0) + 8 * U), "D10=00FFh");
    EXPECT_EQ(textAt(xw, Y(1) + 8 * U), "000Ah");
    EXPECT_EQ(textAt(xd, Y(2) + 8 * U), "000A0002h");
    EXPECT_EQ(textAt(xd, Y(3) + 8 * U), "D20=80000000h");
}

TEST_F(LivePoll, TimerAndCounterBoxesAndStepContacts) {
    const auto& map = r.records.map;
    r.cell(0, 2, ladder::Box, 3, 9, 0, 1);        // T9 box
    r.cell(2, 2, ladder::CounterBox, 5, 4, 0, 1); // C4 box
    r.cell(4, 0, ladder::NoContact, 11, 1, 3, 1); // S1 at step 3
    r.cell(4, 1, ladder::Wire, 0, 0, 0, 9);
    r.ram.setWord(map.TValueBase, 9, 42);
    r.ram.setBit(map.TStateBase, 9, true);
    r.ram.setWord(map.CValueBase, 4, 7);
    r.ram.setByte(map.SBase + 1, 3);
    start();
    tick();
    EXPECT_EQ(textAt(X(2) + 7 * U, Y(0) + 8 * U), "00042");
    EXPECT_EQ(r.canvas.fillAt(X(2) + 4 * U, Y(0) + 3 * U)->color, kOn);
    EXPECT_EQ(textAt(X(2) + 7 * U, Y(2) - 8 * U), "00007");
    EXPECT_EQ(r.canvas.fillAt(X(2) + 7 * U, Y(2) - 12 * U)->color, kBoard);
    EXPECT_EQ(mark(0, 4), kOn);
    EXPECT_EQ(r.records.image.NetPower[9], 0); // a step contact passes no power
    EXPECT_EQ(r.received(), readWordFrame(208 + 18) + readByteFrame(408 + 1) + readWordFrame(422 + 8) +
                                readByteFrame(522 + 0) + readByteFrame(192 + 1) + stripFrames());
    r.ram.setByte(map.SBase + 1, 4);
    tick();
    EXPECT_EQ(mark(0, 4), kBoard);
}

TEST_F(LivePoll, ThePortStripShowsTheFirst64PRelays) {
    r.ram.setByte(0, 0x01); // P0
    r.ram.setByte(3, 0x80); // P31
    start();
    tick();
    const int h = 204, top = 12000 - 5 * h - 30;
    EXPECT_EQ(textAt(20000 - 5000, top - h), "Port status : Bold is on");
    const Text* p0 = r.canvas.textAt(14000, top);
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(p0->text, "00 ");
    EXPECT_TRUE(p0->bold);
    EXPECT_EQ(p0->color, (Rgb{0, 0, 255}));
    const Text* p1 = r.canvas.textAt(14000 + 330, top);
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->text, "01 ");
    EXPECT_FALSE(p1->bold);
    EXPECT_EQ(p1->color, (Rgb{192, 192, 192}));
    // Line 1 holds P16..P31; P31 is its last number, after 15 numbers and the gap.
    const Text* p31 = r.canvas.textAt(14000 + 15 * 300 + 200, top + h);
    ASSERT_NE(p31, nullptr);
    EXPECT_EQ(p31->text, "31 ");
    EXPECT_TRUE(p31->bold);
}

// A module that misses an answer costs that cell one tick: nothing is drawn for it, the pass goes
// on, no message, and the next tick reads it again.
TEST_F(LivePoll, AMissingReplySkipsItsCellAndMonitoringGoesOn) {
    r.cell(0, 0, ladder::NoContact, 6, 1, 0, 1); // P8, byte 1
    r.cell(0, 1, ladder::NoContact, 6, 2, 0, 2); // P16, byte 2
    r.ram.setByte(1, 0x01);
    r.ram.setByte(2, 0x01);
    start();
    r.h.sim.setFaults({.silentReads = {1}});
    tick();
    EXPECT_TRUE(r.h.link.monitoring);
    EXPECT_TRUE(r.h.port.isOpen());
    EXPECT_TRUE(r.host.messages.empty());
    EXPECT_EQ(r.canvas.fillAt(X(0) + 10 * U, Y(0) + 3 * U), nullptr);
    EXPECT_EQ(mark(1, 0), kOn);
    EXPECT_EQ(r.records.image.NetPower[2], 0); // the skipped contact passed no power
    EXPECT_EQ(r.received(), readByteFrame(1) + readByteFrame(2) + stripFrames());
    r.h.sim.setFaults({});
    tick();
    EXPECT_EQ(mark(0, 0), kOn);
    EXPECT_EQ(r.records.image.NetPower[2], 1);
    EXPECT_TRUE(r.host.messages.empty());
}

// A box whose state goes unanswered ends the pass: the cells after it and the strip are not read,
// the wires are still drawn, and monitoring stays on. A silent strip line ends the strip only.
TEST_F(LivePoll, AMissingSecondAnswerOfABoxEndsThePassAndASilentStripLineEndsTheStrip) {
    const auto& map = r.records.map;
    r.cell(0, 2, ladder::Box, 3, 9, 0, 1); // T9 box
    r.cell(1, 0, ladder::NoContact, 6, 1, 0, 1);
    r.cell(2, 0, ladder::Wire, 0, 0, 0, 1);
    start();
    r.h.sim.setFaults({.silentReads = {static_cast<std::uint16_t>(map.TStateBase + 1)}});
    tick();
    EXPECT_EQ(r.received(), readWordFrame(208 + 18) + readByteFrame(408 + 1));
    EXPECT_TRUE(r.h.link.monitoring);
    EXPECT_TRUE(r.host.messages.empty());
    EXPECT_NE(lineFrom(X(0), Y(2) + 5 * U), nullptr);

    r.h.sim.setFaults({.silentReads = {2}});
    r.h.sim.clearTranscript();
    tick();
    EXPECT_EQ(r.received(), readWordFrame(208 + 18) + readByteFrame(408 + 1) + readByteFrame(1) +
                                readWordFrame(0) + readWordFrame(2));
    EXPECT_TRUE(r.host.messages.empty());
}

// Only a port that fails stops the monitor, once, with the message, and gives the port back.
TEST_F(LivePoll, APortErrorStopsTheMonitorOnceAndGivesThePortBack) {
    r.cell(0, 0, ladder::NoContact, 6, 0, 0, 1);
    start();
    r.h.port.close(); // the device went away
    tick();
    EXPECT_FALSE(r.h.link.monitoring);
    EXPECT_FALSE(r.h.port.isOpen());
    EXPECT_EQ(r.host.timerMs, 0);
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text, "Communication Error ");
    tick();
    EXPECT_EQ(r.host.messages.size(), 1u);
}

// A line that hangs up fails as a port does: the monitor stops and gives the port back; once the
// module is back under the same device name, the next start opens it afresh.
TEST_F(LivePoll, ALineThatHangsUpStopsTheMonitorAndTheNextStartOpensItAfresh) {
    testing::DeviceAlias adapter;
    std::optional<testing::SimModule> module(std::in_place);
    adapter.pointTo(module->portPath());
    r.h.port.setDevicePath(adapter.path());
    r.cell(0, 0, ladder::NoContact, 6, 0, 0, 1);
    start();

    module.emplace(); // the old line hangs up, the module answers on a new one
    tick();
    EXPECT_FALSE(r.h.link.monitoring);
    EXPECT_FALSE(r.h.port.isOpen());
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text, "Communication Error ");

    adapter.pointTo(module->portPath());
    module->setRam(static_cast<std::uint16_t>(r.records.map.PBase), 0x01); // P0 on
    start();
    tick();
    EXPECT_EQ(mark(0, 0), kOn);
    EXPECT_EQ(r.host.messages.size(), 1u);
}

TEST_F(LivePoll, ATickThatFallsDueDuringAWaitIsSkipped) {
    r.cell(0, 0, ladder::NoContact, 6, 0, 0, 1);
    start();
    // A late answer makes sure the read waits, so the message loop runs during it.
    r.h.sim.setFaults({.replyDelayMs = 20});
    int nested = 0;
    r.h.pump.setHook([&] {
        ++nested;
        r.monitor.tmrMon_Timer();
    });
    tick();
    EXPECT_GT(nested, 0);
    EXPECT_EQ(r.received(), readByteFrame(0) + stripFrames());
}

TEST_F(LivePoll, AStopDuringAWaitEndsTheTickWithoutAMessage) {
    r.cell(0, 0, ladder::NoContact, 6, 0, 0, 1);
    r.cell(1, 0, ladder::NoContact, 6, 0, 1, 1);
    r.h.sim.setFaults({.replyDelayMs = 60});
    start();
    bool stopped = false;
    r.h.pump.setHook([&] {
        if (!stopped) {
            stopped = true;
            r.control.StopMonitoring(); // a device command takes the port
        }
    });
    tick();
    EXPECT_TRUE(r.host.messages.empty());
    EXPECT_FALSE(r.h.link.monitoring);
    EXPECT_EQ(r.received(), readByteFrame(0));
}

TEST_F(LivePoll, APendingRedrawComesFirst) {
    start();
    r.h.link.RedrawPending = 1;
    tick();
    EXPECT_EQ(r.h.link.RedrawPending, 0);
    ASSERT_GE(r.host.calls.size(), 2u);
    EXPECT_EQ(r.host.calls[0], "redrawLadder");
    EXPECT_EQ(r.host.calls[1], "drawCursor");
}

TEST(ValueTexts, Forms) {
    EXPECT_EQ(wordValueText(255, false, "D10="), "D10=00255");
    EXPECT_EQ(wordValueText(255, true, "D10="), "D10=00FFh");
    EXPECT_EQ(wordValueText(65535, false, ""), "65535");
    EXPECT_EQ(wordValueText(0xABCD, true, ""), "ABCDh");
    EXPECT_EQ(dwordValueText(2, 1, true, ""), "00010002h");
    EXPECT_EQ(dwordValueText(2, 1, false, ""), "0000065538");
    EXPECT_EQ(dwordValueText(0xFFFF, 0xFFFF, false, ""), "-0000000001");
}

} // namespace
} // namespace kq::monitor::test
