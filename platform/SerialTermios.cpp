// The termios form of a line's settings.
#include "platform/SerialTermios.h"

namespace kq::platform {

namespace {

// Turns a line's settings into termios fields without opening any device. makeLineTermios edits
// the struct it is given: raw mode first, then the flags, then the speed from the table here,
// where B0 stands for a rate without a constant. The speed comes last, so on false all other
// settings are already in the struct.
speed_t standardSpeed(unsigned baud) {
    switch (baud) {
    case 50:
        return B50;
    case 75:
        return B75;
    case 110:
        return B110;
    case 134:
        return B134;
    case 150:
        return B150;
    case 200:
        return B200;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 1800:
        return B1800;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 500000:
        return B500000;
    case 576000:
        return B576000;
    case 921600:
        return B921600;
    case 1000000:
        return B1000000;
    default:
        return B0;
    }
}

} // namespace

bool makeLineTermios(const SerialSettings& s, termios& t) {
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    // cfmakeraw leaves the stop-bit, hardware flow control and mark/space flags as they were, so
    // whatever the struct held before must be cleared here.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // dataBits must be 5 to 8: 8 picks sizes[3], CS8.
    t.c_cflag |= sizes[s.dataBits - 5];
    switch (s.parity) {
    case 'E':
        t.c_cflag |= PARENB;
        break;
    case 'O':
        t.c_cflag |= PARENB | PARODD;
        break;
    case 'M':
        // With CMSPAR the parity bit is constant: PARODD makes it 1, its absence 0.
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case 'S':
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // Termios has no 1.5 stop bits; drivers give 1.5 for CSTOPB with five data bits.
    if (s.stopBitsTimesTwo > 2)
        t.c_cflag |= CSTOPB;
    // With both at zero a read returns at once, even with no bytes.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    speed_t sp = standardSpeed(s.baud);
    if (sp == B0)
        return false;
    cfsetispeed(&t, sp);
    cfsetospeed(&t, sp);
    return true;
}

} // namespace kq::platform
