// Event packet framing, payloads and the virtual link's rendering of them.
#include "simulator/panel/PanelEventPacket.h"

#include "framework/FxStrings.h"

#include <cstdio>

namespace kq {

namespace {

// Frames panel events as packets and turns a stream of such packets back into readable lines. A
// packet is 0x02, an optional length prefix, the code, the payload and 0x03, in a binary or a text
// form. The payload builders fill 5 binary bytes or 7 characters, which makes unprefixed packets 8
// or 11 bytes long; CQlwPacketView counts on these lengths to find the end. A change to a
// payload's layout must therefore be repeated in describe, and for touches and clicks in
// PacketPressState.
const char* kHexDigits = "0123456789ABCDEF";

// Text-mode fields are at most four hexadecimal digits.
unsigned parseHex(const std::string& text) {
    return static_cast<unsigned>(FxHexToInt(text));
}

// Keeps the low 8 bits of each value, so callers can pass the high and low halves of a number as v
// >> 8 and v: 300 becomes 0x01 0x2C.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v & 0xFF);
    return out;
}

std::string twoDigits(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u", v);
    return buf;
}

} // namespace

// Filled from the right; digits that do not fit are lost, so 0x1234 in three digits gives "234".
std::string HexField(unsigned value, int digits) {
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = kHexDigits[value & 0xF];
        value >>= 4;
    }
    return out;
}

std::string HexBytesWithBlanks(const std::string& data) {
    std::string out;
    out.reserve(data.size() * 3);
    for (char c : data) {
        out += HexField(static_cast<unsigned char>(c), 2);
        out += ' ';
    }
    return out;
}

std::string RawSendLine(const std::string& data) {
    std::string line = HexBytesWithBlanks(data);
    // Drops the blank that follows the last byte, so the two bytes 0x02 0x03 give "02 03" and the
    // line end.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\r\n";
}

std::string BuildEventPacket(int code, const std::string& payload, int length, bool binary) {
    std::string packet(1, '\x02');
    // Zero means no prefix. Otherwise the caller's number is written unchecked, and the packet
    // view reads it as the length of the whole packet, from 0x02 to 0x03.
    if (length != 0) {
        if (binary)
            packet += bytes({0xFF, length >> 8, length});
        else
            packet += "FF" + HexField(static_cast<unsigned>(length) & 0xFFFF, 4);
    }
    if (binary)
        packet += static_cast<char>(code & 0xFF);
    else
        packet += HexField(static_cast<unsigned>(code), 2);
    packet += payload;
    packet += '\x03';
    return packet;
}

std::string FillerPayload(bool binary) {
    return binary ? std::string(5, '\0') : std::string(7, '*');
}

std::string TouchPayload(bool binary, int down, int x, int y) {
    // Coordinates go high byte first in 16 bits here, but as three hexadecimal digits in text,
    // where only 0 to 4095 survive.
    if (binary)
        return bytes({down, x >> 8, x, y >> 8, y});
    return std::string(down ? "1" : "0") + HexField(static_cast<unsigned>(x), 3) +
           HexField(static_cast<unsigned>(y), 3);
}

std::string KeyPayload(bool binary, unsigned char code) {
    if (binary)
        return bytes({code, 0, 0, 0, 0});
    // The key itself is sent as a character, not as hexadecimal digits.
    return std::string(1, static_cast<char>(code)) + "******";
}

std::string ButtonPayload(bool binary, int ctrlId, int down) {
    if (binary)
        return bytes({ctrlId, down ? 1 : 0, 0, 0, 0});
    return HexField(static_cast<unsigned>(ctrlId), 2) + (down ? "1" : "0") + "****";
}

std::string PositionPayload(bool binary, int ctrlId, int value) {
    // A value of 3000 is sent as 11 and 184, in text as "0BB8".
    if (binary)
        return bytes({ctrlId, value / 256, value % 256, 0, 0});
    return HexField(static_cast<unsigned>(ctrlId), 2) + HexField(static_cast<unsigned>(value), 4) + "*";
}

std::string LcdStatePayload(bool binary) {
    return binary ? bytes({1, 0, 0, 0, 0}) : std::string("1******");
}

std::string ScreenTouchPayload(bool binary, int screenId, int areaId, int down) {
    if (binary)
        return bytes({screenId, areaId, down ? 1 : 0, 0, 0});
    return HexField(static_cast<unsigned>(screenId), 2) + HexField(static_cast<unsigned>(areaId), 2) +
           (down ? "1" : "0") + "**";
}

std::string DatePayload(bool binary, int year, int month, int day) {
    if (binary)
        return bytes({year >> 8, year, month, day, 0});
    // The month has a single hexadecimal digit, so December is "C"; the year 2024 is "7E8".
    return HexField(static_cast<unsigned>(year), 3) + HexField(static_cast<unsigned>(month), 1) +
           HexField(static_cast<unsigned>(day), 2) + "*";
}

std::string TimePayload(bool binary, int hour, int minute, int second) {
    if (binary)
        return bytes({hour, minute, second, 0, 0});
    // The fields are hexadecimal in text too: 23:59:58 becomes "173B3A*".
    return HexField(static_cast<unsigned>(hour), 2) + HexField(static_cast<unsigned>(minute), 2) +
           HexField(static_cast<unsigned>(second), 2) + "*";
}

// Returns 1 for down, 0 for up and -1 for a packet that carries no press. A touch has its state
// first in the payload; a click has it behind the control id, which takes one binary byte or two
// text digits.
int PacketPressState(int code, const std::string& payload, bool binary) {
    if (code == kEventTouch && !payload.empty())
        return binary ? (payload[0] != 0 ? 1 : 0) : (payload[0] == '0' ? 0 : 1);
    if (code == kEventClick && payload.size() >= 3)
        return binary ? (payload[1] != 0 ? 1 : 0) : (payload[2] == '0' ? 0 : 1);
    return -1;
}

// Consumes the stream a byte at a time. position_ is the index of the current byte within its
// packet, or -1 between packets, and kept_ holds the packet's beginning for describe.
CQlwPacketView::Piece CQlwPacketView::Feed(unsigned char byte,
                                           const std::function<COLORREF()>& randomColour) {
    // Inside a packet 0x02 is ordinary data, so it starts a new one only when none is open. The
    // colour is drawn once here and stays for all of the packet's bytes.
    if (position_ == -1 && byte == 0x02) {
        colour_ = randomColour();
        position_ = 0;
        expected_ = 8;
        binary_ = false;
        prefixed_ = false;
        kept_.clear();
    }
    if (position_ < 0)
        return {HexField(byte, 2) + " ", colour_};

    // The byte after 0x02 tells the form: text codes begin with an ASCII digit or letter, below
    // 0x80, so a higher value is taken as binary.
    if (position_ == 1) {
        binary_ = byte >= 0x80;
        expected_ = binary_ ? 8 : 11;
        // A length prefix (binary 0xFF, text "FF") carries the packet's own length further on.
        prefixed_ = byte == 0xFF || byte == 'F';
        if (prefixed_)
            expected_ = 1 << 20;
    }
    // Sixteen bytes cover a whole unprefixed packet and the prefix and code of a prefixed one, so
    // long file contents are not stored.
    if (static_cast<int>(kept_.size()) == position_ && kept_.size() < 16)
        kept_ += static_cast<char>(byte);
    if (prefixed_) {
        // The binary length sits at positions 2 and 3, the text length in four digits at 3 to 6;
        // each is read once its last byte has arrived.
        if (binary_ && position_ == 3)
            expected_ = (static_cast<unsigned char>(kept_[2]) << 8) | static_cast<unsigned char>(kept_[3]);
        else if (!binary_ && position_ == 2 && kept_[2] != 'F') {
            prefixed_ = false; // a text code that merely begins with F
            expected_ = 11;
        } else if (!binary_ && position_ == 6)
            expected_ = static_cast<int>(parseHex(kept_.substr(3, 4)));
    }

    std::string text = HexField(byte, 2);
    // Both tests are needed: a payload may contain 0x03 itself, for example as a control id of 3.
    if (position_ == expected_ - 1 && byte == 0x03) {
        text += " : " + describe() + "\r\n";
        position_ = -1;
    } else {
        text += " ";
        ++position_;
    }
    return {text, colour_};
}

std::string CQlwPacketView::describe() const {
    if (prefixed_) {
        // The code follows the length, at position 4 in binary and at 7 and 8 in text.
        const int code =
            binary_ ? static_cast<unsigned char>(kept_[4]) : static_cast<int>(parseHex(kept_.substr(7, 2)));
        return code == kEventFileRead ? "$on_file_read (" + std::to_string(expected_) + " bytes)"
                                      : std::string();
    }
    auto byteAt = [this](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(kept_[i]));
    };
    // Reads one field in either form. Positions count from the 0x02, so the payload begins at 2 in
    // binary and at 3 in text.
    auto field = [&](std::size_t binaryPos, std::size_t textPos, std::size_t textLen) {
        return binary_ ? byteAt(binaryPos) : parseHex(kept_.substr(textPos, textLen));
    };
    const unsigned code = binary_ ? byteAt(1) : parseHex(kept_.substr(1, 2));
    // Taken before the code is examined; every complete packet is long enough for it, though only
    // some events use it.
    const std::string id = std::to_string(field(2, 3, 2));
    switch (code) {
    case kEventClick:
        return std::string("$on_click") + (field(3, 5, 1) ? " (down : ctrl " : " (up : ctrl ") + id + ")";
    case kEventCheck:
        return std::string("$on_check") + (field(3, 5, 1) ? " (on : ctrl " : " (off : ctrl ") + id + ")";
    case kEventPosition: {
        const unsigned value = binary_ ? byteAt(3) * 256 + byteAt(4) : parseHex(kept_.substr(5, 4));
        return "$on_position (ctrl " + id + " : " + std::to_string(value) + ")";
    }
    case kEventTouch: {
        const bool down = binary_ ? byteAt(2) != 0 : kept_[3] != '0';
        // The cast restores the sign of a binary coordinate: 0xFFFE is shown as -2. Text
        // coordinates have no sign.
        const int x = binary_ ? static_cast<std::int16_t>(byteAt(3) << 8 | byteAt(4))
                              : static_cast<int>(parseHex(kept_.substr(4, 3)));
        const int y = binary_ ? static_cast<std::int16_t>(byteAt(5) << 8 | byteAt(6))
                              : static_cast<int>(parseHex(kept_.substr(7, 3)));
        return std::string("$on_touch") + (down ? " (down : " : " (up : ") + std::to_string(x) + "," +
               std::to_string(y) + ")";
    }
    case kEventKeyPress:
        // The key's byte is taken as it stands in both forms, so field, which would parse it as a
        // digit, is not used.
        return "$on_key_press (ascii code=&H" + HexField(byteAt(binary_ ? 2 : 3), 2) + ")";
    case kEventDate: {
        const unsigned year = binary_ ? byteAt(2) * 256 + byteAt(3) : parseHex(kept_.substr(3, 3));
        const unsigned month = binary_ ? byteAt(4) : parseHex(kept_.substr(6, 1));
        const unsigned day = binary_ ? byteAt(5) : parseHex(kept_.substr(7, 2));
        return "$on_date (" + std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day) +
               ")";
    }
    case kEventTime:
        return "$on_time (" + twoDigits(field(2, 3, 2)) + ":" + twoDigits(field(3, 5, 2)) + ":" +
               twoDigits(field(4, 7, 2)) + ")";
    case kEventBufferWarning:
        return "$on_buffer_warning";
    case kEventBufferOverflow:
        return "$on_buffer_overflow";
    case kEventLcdState:
        return "$on_lcd_state";
    case kEventChecksumError:
        return "$on_checksum_error";
    case kEventScreenTouch: {
        // In text the state follows two ids of two digits each, which puts it at position 7.
        const bool down = field(4, 7, 1) != 0;
        return std::string("$on_screen_touch") + (down ? " (down : screen " : " (up : screen ") + id +
               ", ctrl " + std::to_string(field(3, 5, 2)) + ")";
    }
    default:
        // An unknown code gives no description; Feed still ends the line.
        return {};
    }
}

} // namespace kq
