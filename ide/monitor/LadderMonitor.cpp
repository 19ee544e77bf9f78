// One tick of the live ladder display.
#include "ide/monitor/LadderMonitor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kq::monitor {

namespace {

using ladder::Rgb;

const Rgb kWhite{255, 255, 255};
const Rgb kBlue{0, 0, 255};
const Rgb kYellow{255, 255, 0};
const Rgb kGrey{192, 192, 192};

// The last four characters of "000" + the upper-case hexadecimal digits of v.
std::string hex4(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "000%X", v);
    const std::string s(buf);
    // The three leading zeros guarantee at least four characters: 5h gives "0005", while 1234h
    // gives "0001234", cut to "1234".
    return s.substr(s.size() - 4);
}

// The sign is written apart from the padded magnitude, so it does not use up a digit: -5 with five
// digits gives "-00005".
std::string zeroPadded(std::int64_t v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%0*lld", v < 0 ? "-" : "", digits,
                  static_cast<long long>(std::llabs(v)));
    return buf;
}

} // namespace

// With the prefix "D10=", the value 26 reads "D10=001Ah" in hexadecimal and "D10=00026" in
// decimal.
std::string wordValueText(std::int32_t value, bool hex, const std::string& prefix) {
    if (hex)
        return prefix + hex4(static_cast<std::uint32_t>(value) & 0xFFFFu) + "h";
    return prefix + zeroPadded(value, 5);
}

// `low` and `high` are the two 16-bit halves. With high = 1 and low = 2 the text is "00010002h" in
// hexadecimal, or 65536 + 2 = "0000065538" in decimal.
std::string dwordValueText(std::int32_t low, std::int32_t high, bool hex, const std::string& prefix) {
    if (hex)
        return prefix + hex4(static_cast<std::uint32_t>(high) & 0xFFFFu) +
               hex4(static_cast<std::uint32_t>(low) & 0xFFFFu) + "h";
    // Read as a signed 32-bit number: 80000000h and above show as negative values.
    const auto v =
        static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) + static_cast<std::uint32_t>(low));
    return prefix + zeroPadded(v, 10);
}

// One tick: a pending redraw, the poll of the cells in view, then the wires. `ticking_` keeps a
// second tick from starting while a read of this one is still waiting, as both would share the
// reply bytes and the power image.
void LadderMonitor::tmrMon_Timer() {
    auto& link = c_.state();
    if (ticking_ || !link.monitoring)
        return;
    ticking_ = true;
    // The destructor clears the flag on each way out, an exception included; a flag left set would
    // make later ticks return at once.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{ticking_};
    // The redraw must come before the poll, because the states and values are painted over the
    // finished board and a later redraw would wipe them.
    if (link.RedrawPending == 1) {
        link.RedrawPending = 0;
        c_.host.redrawLadder();
        c_.host.drawCursor();
    }
    // Wires are drawn only after a pass that ended as Done. After Lost the power image may
    // describe rows that are no longer in view, so nothing more is drawn.
    switch (PollLadderStates()) {
    case PassEnd::Done:
        DrawPowerFlow();
        break;
    case PassEnd::Failed:
        m_.pollFailed();
        break;
    case PassEnd::Lost:
        break;
    }
}

// Reads one byte or word into the link's reply bytes and tells the caller how to go on. The check
// for a changed session or scroll position comes before the result is looked at: a good reply for
// an old view is dropped, and a port error from an old session does not stop a newer one.
LadderMonitor::CellEnd LadderMonitor::read(std::uint16_t address, bool word) {
    auto& reads = m_.reads();
    const ReadResult r = word ? reads.readWord(address) : reads.readByte(address);
    // Whoever ran during the wait may have stopped the monitor and taken the port, or scrolled
    // the board: what is left of this pass belongs to nobody.
    if (m_.session() != session_ || !c_.state().monitoring || c_.view.TopRow != topRow_)
        return CellEnd::Lost;
    switch (r) {
    case ReadResult::Ok:
        return CellEnd::Next;
    case ReadResult::Interrupted:
        return CellEnd::Lost;
    case ReadResult::NoReply:
        // A module that misses one answer is tried again at the next tick.
        return CellEnd::Skip;
    case ReadResult::PortError:
        break;
    }
    return CellEnd::Failed;
}

// Joins the latest reply as an unsigned value from 0 to 65535: high 12h and low 34h give 18 * 256
// + 52 = 4660. The next read overwrites the reply, so a caller that needs two words must save the
// first.
std::int32_t LadderMonitor::word() const {
    const auto& link = c_.link.link;
    return link.ReplyHigh * 256 + link.ReplyLow;
}

// Rebuilds the power image from nothing at each pass. Net 1 starts as the only powered net, and
// contacts pass power on from there. Cells are taken from left to right, so a contact already sees
// what the contacts to its left in the same row have passed on.
PassEnd LadderMonitor::PollLadderStates() {
    auto& image = c_.image();
    std::fill(image.NetPower.begin(), image.NetPower.end(), std::uint8_t{0});
    image.setPower(1, 1);
    const auto& v = c_.view;
    // Remembered for read(), which compares both after each wait to notice a stop, a restart or a
    // scroll.
    session_ = m_.session();
    topRow_ = v.TopRow;
    const int bottom = c_.state().PollBottom;
    // `y` is the top of the row being polled. With a SymbolHeight of 100 and a Csai of 20 the rows
    // lie at 100, 220 and 340; a PollBottom of 300 lets the first two be polled and ends the loop
    // at the third.
    int y = v.SymbolHeight;
    for (int row = v.TopRow; row <= ladder::kLastProgramRow; ++row) {
        for (int column = 0; column <= ladder::kLastProgramColumn; ++column) {
            const ladder::LadderCell& cell = c_.grid.at(row, column);
            // An area below 1 has nothing to read, so the cell costs no exchange with the module.
            if (cell.Area < 1)
                continue;
            // Next and Skip both fall through to the next cell; only the three ends tested below
            // break off the pass.
            const CellEnd end = pollCell(cell, {row, column, (column + 1) * v.CellWidth, y});
            if (end == CellEnd::Failed)
                return PassEnd::Failed;
            if (end == CellEnd::Lost)
                return PassEnd::Lost;
            if (end == CellEnd::EndPass)
                return PassEnd::Done; // the cells left keep what the board showed, and so does the strip
        }
        y += v.SymbolHeight + v.Csai;
        if (y > bottom)
            break;
    }
    return DrawPortStatus();
}

// Paints a contact's inside and, if `passesPower` is set, hands power to the net on its right. An
// open contact conducts while its bit is on, a normally closed one while it is off. Step contacts
// come with `passesPower` false and are only painted.
void LadderMonitor::contact(const ladder::LadderCell& cell, const Place& at, bool on, bool passesPower) {
    const auto& v = c_.view;
    const int u = v.Unit, s = v.Spacing;
    const bool closed = cell.Kind == ladder::NcContact;
    const bool conducts = closed ? !on : on;
    cv_.fill(at.X + (s + 3) * u, at.Y + 3 * u, at.X + (s + 7) * u, at.Y + 7 * u,
             conducts ? v.palette.MonitorOnColor : v.palette.BoardColor);
    // The fill has just covered the slash that marks a closed contact, so it is drawn again.
    if (closed)
        cv_.line(at.X + (s + 7) * u, at.Y + 3 * u, at.X + (s + 3) * u, at.Y + 7 * u, v.palette.InkColor, 1);
    if (!passesPower)
        return;
    auto& image = c_.image();
    // Power is only ever added here, never taken away, so with parallel branches one conducting
    // contact is enough to power the shared net. The column test comes first because the last
    // column has no cell to its right.
    if (conducts && at.column < ladder::kLastProgramColumn && image.powered(cell.Net))
        image.setPower(c_.grid.at(at.row, at.column + 1).Net, 1);
    // Net 0 is kept unpowered, even if the neighbour just powered carries that number; otherwise
    // other cells with net 0 would show as live.
    image.setPower(0, 0);
}

void LadderMonitor::stateMark(int x1, int y1, bool on) {
    const auto& v = c_.view;
    const int u = v.Unit;
    cv_.fill(x1, y1, x1 + 3 * u, y1 + 3 * u, on ? v.palette.MonitorOnColor : v.palette.BoardColor);
}

// Reads what the cell's area code calls for and paints the answer. The lambdas cover the shared
// layouts: a bit in a byte, a word, a double word, and a box with a value and a state. They paint
// only after a good reply, so a cell without one keeps its old picture.
LadderMonitor::CellEnd LadderMonitor::pollCell(const ladder::LadderCell& cell, const Place& at) {
    const MonitorRamMap& map = c_.map();
    const auto& link = c_.link.link;
    const int u = c_.view.Unit;
    const int n = cell.Address, b = cell.Bit;
    const std::string dPrefix = "D" + std::to_string(n) + "=";
    // Tests the low reply byte; a bit number outside 0 to 7 counts as off and is never used as a
    // shift.
    auto bitOf = [&](int bit) { return bit >= 0 && bit < 8 && (link.ReplyLow >> bit & 1) != 0; };
    // Here the address is a byte index and the cell's bit selects the relay within that byte.
    auto byteContact = [&](int base) {
        const CellEnd end = readByte(base, n);
        if (end == CellEnd::Next)
            contact(cell, at, bitOf(b), true);
        return end;
    };
    auto wordValue = [&](int base, int offset, const std::string& prefix) {
        const CellEnd end = readWord(base, offset);
        if (end == CellEnd::Next)
            PrintWordValue(at.X + 7 * u, at.Y + 8 * u, word(), prefix);
        return end;
    };
    // A missing second answer of a counter double word or a box ends the pass; of any other
    // double word it skips the cell.
    auto second = [](CellEnd end, bool endsPass) {
        return end == CellEnd::Skip && endsPass ? CellEnd::EndPass : end;
    };
    auto dwordValue = [&](int base, int offset, const std::string& prefix) {
        CellEnd end = readWord(base, offset);
        if (end != CellEnd::Next)
            return end;
        // Saved before the second read replaces the reply bytes.
        const std::int32_t low = word();
        // The high word follows two bytes after the low one. Area 16 is the counter double word,
        // whose missing second answer ends the pass.
        end = second(readWord(base, offset + 2), cell.Area == 16);
        if (end == CellEnd::Next)
            PrintDwordValue(at.X + 3 * u, at.Y + 8 * u, low, word(), prefix);
        return end;
    };
    auto box = [&](int valueBase, int stateBase, int valueY, int markX, int markY) {
        CellEnd end = readWord(valueBase, 2 * n);
        if (end != CellEnd::Next)
            return end;
        PrintWordValue(at.X + 7 * u, valueY, word(), "");
        // The states are packed eight to a byte: number 13 is bit 5 of byte 1. The value is
        // already painted by now, so it stays on the board even if this read gets no answer.
        end = second(readByte(stateBase, n / 8), true);
        if (end == CellEnd::Next)
            stateMark(markX, markY, bitOf(n % 8));
        return end;
    };

    // Word registers take two bytes each, so D10 lies at DBase + 20. The double words of areas 16
    // to 18 also start at 2 * n and thus span registers n and n + 1, while areas 19 and 20 step by
    // four bytes.
    switch (cell.Area) {
    case 2: { // D bit
        const CellEnd end = readWord(map.DBase, 2 * n);
        if (end == CellEnd::Next) {
            // Bits 0 to 7 come from the low byte and 8 to 15 from the high byte: bit 10 is bit 2
            // of ReplyHigh. A bit number of 16 or more shows as off.
            const bool on = b < 8 ? bitOf(b) : b < 16 && (link.ReplyHigh >> (b - 8) & 1) != 0;
            contact(cell, at, on, true);
        }
        return end;
    }
    case 3:
        return box(map.TValueBase, map.TStateBase, at.Y + 8 * u, at.X + 4 * u, at.Y + 3 * u);
    case 5:
        return box(map.CValueBase, map.CStateBase, at.Y - 8 * u, at.X + 7 * u, at.Y - 12 * u);
    case 6:
        return byteContact(map.PBase);
    case 7:
        return byteContact(map.MBase);
    case 8:
        return byteContact(map.FBase);
    case 9:
        return byteContact(map.TStateBase);
    case 10:
        return byteContact(map.CStateBase);
    case 11: { // step contact: on while controller n is at step b
        const CellEnd end = readByte(map.SBase, n);
        if (end == CellEnd::Next)
            contact(cell, at, link.ReplyLow == (b & 0xFF), false);
        return end;
    }
    case 12:
        return byteContact(map.KBase);
    case 13:
        return wordValue(map.CValueBase, 2 * n, "");
    case 14:
        return wordValue(map.TValueBase, 2 * n, "");
    case 15:
        return wordValue(map.DBase, 2 * n, dPrefix);
    case 16:
        return dwordValue(map.CValueBase, 2 * n, "");
    case 17:
        return dwordValue(map.TValueBase, 2 * n, "");
    case 18:
        return dwordValue(map.DBase, 2 * n, dPrefix);
    case 19:
        return dwordValue(map.ABase, 4 * n, "");
    case 20:
        return dwordValue(map.BBase, 4 * n, "");
    case 21:
        // Areas 21 to 25 read whole words, so n counts words: word 3 covers bytes 6 and 7. The
        // contacts above count bytes instead.
        return wordValue(map.YBase, 2 * n, "");
    case 22:
        return wordValue(map.PBase, 2 * n, "");
    case 23:
        return wordValue(map.MBase, 2 * n, "");
    case 24:
        return wordValue(map.FBase, 2 * n, "");
    case 25:
        return wordValue(map.KBase, 2 * n, "");
    default:
        return CellEnd::Next; // G contacts and unknown codes show nothing
    }
}

// The background box is sized from a fixed template, not from the text itself, so it has the same
// width for each value and covers the previous one in a proportional font. The last letter of the
// hexadecimal template stands in for the closing "h".
void LadderMonitor::PrintWordValue(int x, int y, std::int32_t value, const std::string& prefix) {
    const auto& pal = c_.view.palette;
    const bool hex = c_.state().HexDisplay == -1;
    const int boxWidth = cv_.textWidth(prefix + (hex ? "AAAAa" : "AAAAA"), false);
    cv_.fill(x, y, x + boxWidth, y + cv_.textHeight("0"), pal.ValueBackColor);
    cv_.text(x, y, wordValueText(value, hex, prefix), pal.ValueTextColor, false);
}

void LadderMonitor::PrintDwordValue(int x, int y, std::int32_t low, std::int32_t high,
                                    const std::string& prefix) {
    const auto& pal = c_.view.palette;
    const bool hex = c_.state().HexDisplay == -1;
    const int boxWidth = cv_.textWidth(prefix + "AAAAAAAAA", false);
    cv_.fill(x, y, x + boxWidth, y + cv_.textHeight("0"), pal.ValueBackColor);
    cv_.text(x, y, dwordValueText(low, high, hex, prefix), pal.ValueTextColor, false);
}

// Draws the strip at the lower right: a title line, then four lines of 16 relays, each line read
// from the module just before it is painted. It ends like the board pass, except that a missing
// reply leaves out the remaining lines and still counts as Done.
PassEnd LadderMonitor::DrawPortStatus() {
    const auto& pal = c_.view.palette;
    const int h = cv_.textHeight("A") + 4;
    const int w = cv_.width();
    const int top = cv_.height() - 5 * h - 30;
    // Yellow would hardly show on a white board, so blue is used there.
    const Rgb highlight = pal.BoardColor == kWhite ? kBlue : kYellow;
    cv_.fill(w - 5000, top - h, w, top, pal.BoardColor);
    cv_.text(w - 5000, top - h, "Port status : Bold is on", highlight, false);
    for (int i = 0; i < 4; ++i) {
        const CellEnd end = readWord(c_.map().PBase, 2 * i);
        if (end == CellEnd::Failed)
            return PassEnd::Failed;
        if (end == CellEnd::Lost)
            return PassEnd::Lost;
        if (end != CellEnd::Next)
            break; // the lines above stay drawn
        const int y = top + i * h;
        cv_.fill(w - 6000, y, w, y + h, pal.BoardColor);
        int x = w - 6000;
        const unsigned char bytes[2] = {c_.link.link.ReplyLow, c_.link.link.ReplyHigh};
        for (int half = 0; half < 2; ++half) {
            for (int k = 0; k < 8; ++k) {
                const bool on = (bytes[half] >> k & 1) != 0;
                // The relay number counts through lines, bytes and bits: i = 1, half = 1, k = 2
                // gives 16 + 8 + 2 = 26.
                const std::string number = zeroPadded(16 * i + 8 * half + k, 2) + " ";
                cv_.text(x, y, number, on ? highlight : kGrey, on);
                // Measured in the weight it was drawn with; bold digits can be wider, and the next
                // number would otherwise overlap.
                x += cv_.textWidth(number, on);
            }
            if (half == 0)
                x += cv_.textWidth("  ", false);
        }
    }
    return PassEnd::Done;
}

// An unpowered line is first wiped at the width of a live one and then drawn thin. Without the
// wipe, the edge of the earlier two-pixel line would remain around the ink.
void LadderMonitor::wireOrLink(int x1, int y1, int x2, int y2, bool on) {
    const auto& pal = c_.view.palette;
    if (on) {
        cv_.line(x1, y1, x2, y2, pal.MonitorOnColor, 2);
        return;
    }
    cv_.line(x1, y1, x2, y2, pal.BoardColor, 2);
    cv_.line(x1, y1, x2, y2, pal.InkColor, 1);
}

void LadderMonitor::DrawWireOn(int x, int y) {
    const auto& v = c_.view;
    wireOrLink(x, y + 5 * v.Unit, x + v.CellWidth, y + 5 * v.Unit, true);
}
void LadderMonitor::DrawWireOff(int x, int y) {
    const auto& v = c_.view;
    wireOrLink(x, y + 5 * v.Unit, x + v.CellWidth, y + 5 * v.Unit, false);
}
// A link runs down the right edge of its cell and across the gap of Csai, starting at the height
// of the wires.
void LadderMonitor::DrawLinkOn(int x, int y) {
    const auto& v = c_.view;
    wireOrLink(x + v.CellWidth, y + 5 * v.Unit, x + v.CellWidth, y + 12 * v.Unit + v.Csai, true);
}
void LadderMonitor::DrawLinkOff(int x, int y) {
    const auto& v = c_.view;
    wireOrLink(x + v.CellWidth, y + 5 * v.Unit, x + v.CellWidth, y + 12 * v.Unit + v.Csai, false);
}

// Uses only the power image the poll left and reads nothing from the module. It must step through
// the rows with the same `y` arithmetic as the poll, or the wires would be painted beside their
// cells; it stops at the canvas height rather than at PollBottom.
void LadderMonitor::DrawPowerFlow() {
    const auto& v = c_.view;
    const auto& image = c_.image();
    int y = v.SymbolHeight;
    for (int row = v.TopRow; row <= ladder::kLastProgramRow; ++row) {
        for (int column = 0; column <= ladder::kLastProgramColumn; ++column) {
            const int x = (column + 1) * v.CellWidth;
            const ladder::LadderCell& cell = c_.grid.at(row, column);
            if (cell.Kind == ladder::Wire) {
                if (image.powered(cell.Net))
                    DrawWireOn(x, y);
                else
                    DrawWireOff(x, y);
            }
            if (cell.Link == 1) {
                // The link belongs to the net on the right of its cell.
                if (image.powered(c_.grid.peek(row, column + 1).Net))
                    DrawLinkOn(x, y);
                else
                    DrawLinkOff(x, y);
            }
        }
        y += v.SymbolHeight + v.Csai;
        if (y > cv_.height())
            break;
    }
}

} // namespace kq::monitor
