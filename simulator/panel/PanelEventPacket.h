// PanelEventPacket: the packets the panel sends back (framing in binary and text mode, the
// payloads of each event), and their readable rendering in the virtual link's receive view.
#pragma once

#include "simulator/panel/PanelKeyword.h"

#include <functional>
#include <string>

namespace kq {

// The lowest `digits` upper-case hexadecimal digits of the value, zero-padded.
std::string HexField(unsigned value, int digits);
// Each byte as two upper-case hexadecimal digits followed by a blank.
std::string HexBytesWithBlanks(const std::string& bytes);
// The virtual link's line for a raw send: the bytes in hexadecimal, blank-separated, then CR LF.
std::string RawSendLine(const std::string& bytes);

// 0x02, the length prefix when length is nonzero, the code, the payload, 0x03.
std::string BuildEventPacket(int code, const std::string& payload, int length, bool binary);

// Payloads of the fixed-size events: 5 bytes in binary mode, 7 characters in text mode.
std::string FillerPayload(bool binary);
std::string TouchPayload(bool binary, int down, int x, int y);
std::string KeyPayload(bool binary, unsigned char code);
// $on_click and $on_check: the widget id and its state.
std::string ButtonPayload(bool binary, int ctrlId, int down);
std::string PositionPayload(bool binary, int ctrlId, int value);
std::string LcdStatePayload(bool binary);
std::string ScreenTouchPayload(bool binary, int screenId, int areaId, int down);
std::string DatePayload(bool binary, int year, int month, int day);
std::string TimePayload(bool binary, int hour, int minute, int second);

// The state of a press (1) or release (0) in a touch or click packet's payload; -1 for others.
int PacketPressState(int code, const std::string& payload, bool binary);

// Shows outgoing packet bytes as text, byte by byte, as they are sent: each byte in hexadecimal
// and, once a packet is complete, " : " and the event's description.
class CQlwPacketView {
public:
    struct Piece {
        std::string text;
        COLORREF colour;
    };
    // randomColour is asked once at the start of each packet.
    Piece Feed(unsigned char byte, const std::function<COLORREF()>& randomColour);
    int Position() const { return position_; }

private:
    std::string describe() const;
    COLORREF colour_ = 0;
    int position_ = -1;
    int expected_ = 8;
    bool binary_ = false;
    bool prefixed_ = false;
    std::string kept_;
};

} // namespace kq
