// The termios port over a pseudo-terminal: exchange, exclusivity, settings, waits and enumeration.
#include "platform/SerialPort.h"
#include "platform/Profile.h"
#include "platform/SerialTermios.h"
#include "platform/TermiosSpeed.h"
#include "testing/DeviceAlias.h"
#include "testing/PtyPair.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace kq::platform;
using kq::testing::PtyPair;
using kq::testing::TempDir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Adds user and system time of the whole process, all threads included, so only the difference
// between two calls means anything. 1 s 200000 µs of user time plus 50000 µs of system time gives
// 1.25.
double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Reads from the port until `count` bytes arrived or two seconds passed.
std::string readPort(SerialPort& port, std::size_t count) {
    // Returns early once enough has come, but may give fewer bytes after the deadline or more if
    // extra were waiting, so callers compare the content.
    std::string got;
    auto end = std::chrono::steady_clock::now() + 2s;
    // Each wait is cut to 100 ms so that the two-second limit is checked again even on a silent
    // line.
    while (got.size() < count && std::chrono::steady_clock::now() < end)
        if (port.waitReadable(100ms))
            got += port.input();
    return got;
}

} // namespace

TEST(SerialPort, ExchangesBinaryBytesWithThePeer) {
    PtyPair pty;
    SerialPort port(pty.slavePath());
    ASSERT_TRUE(port.setSettings("115200,N,8,1"));
    ASSERT_TRUE(port.open()) << port.lastError();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_EQ(port.input(), "");

    // Line feeds, carriage returns and 0x11/0x13 would be changed or swallowed by a terminal still
    // in its cooked mode, so an exact echo of all 256 values shows the line is raw.
    std::string up;
    for (int i = 0; i < 256; ++i)
        up.push_back(static_cast<char>(i)); // every byte value, flow-control characters included
    ASSERT_TRUE(port.output(up));
    EXPECT_EQ(pty.readMaster(up.size(), 2s), up);

    // The length is given because the text holds a zero byte: without it the string would end
    // after five bytes and the last two would never be sent.
    const std::string down("\x02\x11\x13\r\n\x00\xFF", 7);
    pty.writeMaster(down);
    ASSERT_TRUE(port.waitReadable(2s));
    EXPECT_EQ(readPort(port, down.size()), down);
    EXPECT_EQ(port.inBufferCount(), 0);

    // A block larger than the terminal's buffers goes through whole.
    std::string big(64 * 1024, 'x');
    std::string received;
    // The peer must drain while output() runs, since 65536 bytes do not fit the terminal's
    // buffers.
    std::thread reader([&] { received = pty.readMaster(big.size(), 5s); });
    // An ASSERT here would return past the join, and destroying a joinable thread ends the
    // program.
    EXPECT_TRUE(port.output(big));
    // The thread writes received, so it may be read only after the join.
    reader.join();
    EXPECT_EQ(received.size(), big.size());
    EXPECT_TRUE(port.lastError().empty()) << port.lastError();
}

TEST(SerialPort, ASecondOpenOfTheSamePortIsRefused) {
    PtyPair pty;
    SerialPort first(pty.slavePath());
    ASSERT_TRUE(first.open()) << first.lastError();
    SerialPort second(pty.slavePath());
    // Both ports live in the same process, so the refusal must also hold against a descriptor of
    // one's own process.
    EXPECT_FALSE(second.open());
    EXPECT_FALSE(second.isOpen());
    EXPECT_NE(second.lastError().find(pty.slavePath()), std::string::npos) << second.lastError();
    EXPECT_NE(second.lastError().find("in use"), std::string::npos) << second.lastError();
    // Once the first user lets go, the port is free again.
    first.close();
    EXPECT_FALSE(first.isOpen());
    EXPECT_TRUE(second.open()) << second.lastError();
    // The roles are now swapped: the former holder is turned away while second has the device.
    EXPECT_FALSE(first.open());
}

TEST(SerialPort, OpenFailuresSayWhatWentWrong) {
    TempDir dir;
    dir.write("plain", "x");
    struct Case {
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {"", "No serial device"},
        {(dir / "nothing").string(), "does not exist"},
        {(dir / "plain").string(), "is not a serial port"},
    };
    for (const Case& c : cases) {
        SerialPort port(c.path);
        EXPECT_FALSE(port.open()) << c.path;
        EXPECT_NE(port.lastError().find(c.says), std::string::npos) << port.lastError();
        EXPECT_NE(port.lastError().find(c.path), std::string::npos) << port.lastError();
        // A port that is not open answers -1, which keeps it apart from an open port with nothing
        // waiting, which answers 0.
        EXPECT_EQ(port.inBufferCount(), -1);
        EXPECT_FALSE(port.output("x"));
    }
}

TEST(SerialPort, PermissionDeniedNamesTheDeviceAndTheDialoutGroup) {
    TempDir dir;
    dir.write("ttyLOCKED", "");
    const std::string path = (dir / "ttyLOCKED").string();
    // Mode 0 takes the rights from the owner too, so the open fails even for the user who made the
    // file.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // Gives a bool instead of using EXPECT, because it also runs in a forked child, whose recorded
    // failures would never reach the parent's test result.
    auto check = [&] {
        SerialPort port(path);
        return !port.open() && port.lastError().find(path) != std::string::npos &&
               port.lastError().find("\"dialout\" group") != std::string::npos;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    // Root opens anything; an ordinary user is what the message is for.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is dropped first: once the user id is given up, the process may no longer
        // change its group. If either step fails, check() is skipped and the child reports
        // failure.
        bool ok = setgid(65534) == 0 && setuid(65534) == 0 && check();
        // _exit leaves without destructors or exit handlers, so the child does not clean up or
        // flush what it shares with the parent as a copy.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has meaning only after a normal exit; a child killed by a signal must count
    // as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SerialPort, SettingsTextIsParsedStrictly) {
    struct Case {
        const char* text;
        bool ok;
        unsigned baud;
        char parity;
        int bits;
        // Twice the stop bits, so that one and a half stays a whole number: 1 gives 2, 1.5 gives 3
        // and 2 gives 4.
        int stop2;
    };
    // Accepted rows show that the parity letter may be lower case and is stored in upper case, and
    // that blanks around a field are ignored. Refused rows cover a missing or extra field, an
    // unknown parity, 4 or 9 data bits, 3 stop bits, and speeds that are no number, negative, zero
    // or too large for 32 bits.
    const Case cases[] = {
        {"115200,N,8,1", true, 115200, 'N', 8, 2},   {"9600,e,7,2", true, 9600, 'E', 7, 4},
        {"28800,O,5,1.5", true, 28800, 'O', 5, 3},   {"76800,M,6,1", true, 76800, 'M', 6, 2},
        {" 300 , S , 8 , 1 ", true, 300, 'S', 8, 2}, {"115200,N,8", false, 0, 0, 0, 0},
        {"115200,N,8,1,1", false, 0, 0, 0, 0},       {"115200,X,8,1", false, 0, 0, 0, 0},
        {"115200,N,9,1", false, 0, 0, 0, 0},         {"115200,N,4,1", false, 0, 0, 0, 0},
        {"115200,N,8,3", false, 0, 0, 0, 0},         {"fast,N,8,1", false, 0, 0, 0, 0},
        {"-9600,N,8,1", false, 0, 0, 0, 0},          {"0,N,8,1", false, 0, 0, 0, 0},
        {"99999999999,N,8,1", false, 0, 0, 0, 0},    {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SerialSettings s;
        ASSERT_EQ(parseSerialSettings(c.text, s), c.ok) << c.text;
        // For a refused text only the return value is checked; the content of s is left open.
        if (!c.ok)
            continue;
        EXPECT_EQ(s.baud, c.baud) << c.text;
        EXPECT_EQ(s.parity, c.parity) << c.text;
        EXPECT_EQ(s.dataBits, c.bits) << c.text;
        EXPECT_EQ(s.stopBitsTimesTwo, c.stop2) << c.text;
    }
}

TEST(SerialPort, SettingsReachTheLineIncludingSpeedsWithoutAConstant) {
    PtyPair pty;
    SerialPort port(pty.slavePath());
    ASSERT_TRUE(port.setSettings("9600,E,7,2")); // kept until the open
    ASSERT_TRUE(port.open()) << port.lastError();
    // A pseudo-terminal keeps only some of the bits (it forces 8 data bits without parity).
    termios t{};
    ASSERT_EQ(tcgetattr(port.fd(), &t), 0);
    // Two stop bits are the part of "7,2" that survives on a pseudo-terminal, so this bit shows
    // that the settings kept before the open were applied.
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    // cfgetospeed gives a speed code, not a number of bauds, hence the comparison with B9600.
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_FALSE(t.c_lflag & ICANON); // raw: no line editing, no echo
    EXPECT_FALSE(t.c_lflag & ECHO);

    // 28800 and 76800 have no B constant, so the speed is read back as a plain number. 115200
    // comes last because the checks below rely on it still being set.
    for (unsigned baud : {28800u, 76800u, 115200u}) {
        ASSERT_TRUE(port.setSettings(std::to_string(baud) + ",N,8,1")) << port.lastError();
        EXPECT_EQ(readSpeed(port.fd()), baud);
    }
    // t is only a snapshot from before the loop and must be fetched again to see the change to one
    // stop bit.
    ASSERT_EQ(tcgetattr(port.fd(), &t), 0);
    EXPECT_FALSE(t.c_cflag & CSTOPB);

    // A bad text changes nothing.
    EXPECT_FALSE(port.setSettings("115200,Q,8,1"));
    // The text, the line speed and the error are all checked: the last accepted settings stay in
    // force, while the error quotes the refused text.
    EXPECT_EQ(port.settings(), "115200,N,8,1");
    EXPECT_NE(port.lastError().find("115200,Q,8,1"), std::string::npos);
    EXPECT_EQ(readSpeed(port.fd()), 115200u);
}

TEST(SerialPort, LineTermiosCarriesBitsParityAndStopBits) {
    struct Case {
        const char* text;
        tcflag_t size;
        // Mark and space parity both need CMSPAR; PARODD then tells them apart, set for mark and
        // clear for space.
        tcflag_t parityBits; // of PARENB | PARODD | CMSPAR
        // termios has a single stop-bit flag, so 1.5 sets it just as 2 does.
        bool twoStop;
        // The expected return value of makeLineTermios: false means that the speed has no B
        // constant and has to be set by another way.
        bool standardSpeed;
    };
    const Case cases[] = {
        {"115200,N,8,1", CS8, 0, false, true},
        {"9600,E,7,2", CS7, PARENB, true, true},
        {"4800,O,6,1", CS6, PARENB | PARODD, false, true},
        {"2400,M,5,1.5", CS5, PARENB | PARODD | CMSPAR, true, true},
        {"1200,S,8,1", CS8, PARENB | CMSPAR, false, true},
        {"28800,N,8,1", CS8, 0, false, false},
        {"76800,E,8,1", CS8, PARENB, false, false},
    };
    for (const Case& c : cases) {
        SerialSettings s;
        ASSERT_TRUE(parseSerialSettings(c.text, s));
        termios t{};
        // The new settings must replace these bits, not be added to them. A leftover PARODD would
        // turn the "9600,E,7,2" row from even into odd parity.
        t.c_cflag = CRTSCTS | PARODD | CS5; // leftovers of an earlier user
        t.c_iflag = IXON | IXOFF | ICRNL;
        t.c_lflag = ICANON | ECHO;
        EXPECT_EQ(makeLineTermios(s, t), c.standardSpeed) << c.text;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.text;
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parityBits) << c.text;
        EXPECT_EQ(bool(t.c_cflag & CSTOPB), c.twoStop) << c.text;
        EXPECT_FALSE(t.c_cflag & CRTSCTS) << c.text;
        EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL)) << c.text;
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO)) << c.text;
        EXPECT_TRUE(t.c_cflag & (CLOCAL | CREAD)) << c.text;
        // With both at zero a read returns at once with whatever is there, so waiting is left to
        // the caller.
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }
}

TEST(SerialPort, DtrOnAPseudoTerminalIsNoFaultAndDiscardEmptiesInput) {
    PtyPair pty;
    SerialPort port(pty.slavePath());
    // Set before there is a descriptor, so the wish must not fail or leave an error behind.
    port.setDtr(true);
    ASSERT_TRUE(port.open()) << port.lastError();
    // A pseudo-terminal has no modem lines to switch; that must not show up in lastError().
    port.setDtr(false);
    port.setDtr(true);
    EXPECT_TRUE(port.lastError().empty()) << port.lastError();

    pty.writeMaster("stale bytes");
    ASSERT_TRUE(port.waitReadable(2s));
    // waitReadable() returns on the first byte, so up to 100 × 5 ms are allowed for all 11 bytes
    // of "stale bytes" to arrive. Discarding earlier could let a late rest slip in behind it.
    for (int i = 0; i < 100 && port.inBufferCount() < 11; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(port.inBufferCount(), 11);
    port.discardInput();
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_EQ(port.input(), "");
    pty.writeMaster("new");
    // Had any stale byte survived, it would come first and the text would differ.
    EXPECT_EQ(readPort(port, 3), "new");
}

TEST(SerialPort, WaitingBlocksWithoutSpinning) {
    PtyPair pty;
    SerialPort port(pty.slavePath());
    ASSERT_TRUE(port.open());
    double cpu0 = cpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.waitReadable(400ms));
    auto waited = std::chrono::steady_clock::now() - t0;
    // The 20 ms below the requested 400 leave room for timer rounding; the upper bound is wide so
    // that a busy machine does not fail the test.
    EXPECT_GE(waited, 380ms);
    EXPECT_LT(waited, 2s);
    EXPECT_LT(cpuSeconds() - cpu0, 0.1); // a spinning wait would burn the whole 400 ms

    // Bytes that arrive during the wait end it early.
    std::thread peer([&] {
        // The delay lets the main thread enter its wait first, so that the bytes arrive during it.
        std::this_thread::sleep_for(50ms);
        pty.writeMaster("A");
    });
    t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(port.waitReadable(5s));
    // Far below the 5 s limit, so only an early wake-up can pass.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    peer.join();

    // This port is never opened, and waiting on it must simply answer false.
    SerialPort closed(pty.slavePath());
    EXPECT_FALSE(closed.waitReadable(10ms));
}

TEST(SerialPort, ReceiveHandlerRunsOnlyWhenBytesWait) {
    PtyPair pty;
    SerialPort port(pty.slavePath());
    ASSERT_TRUE(port.open());
    std::string got;
    int calls = 0;
    port.setReceiveHandler([&] {
        ++calls;
        got += port.input();
    });
    port.pollReceive();
    EXPECT_EQ(calls, 0);
    pty.writeMaster("hi");
    ASSERT_TRUE(port.waitReadable(2s));
    // Gives both bytes time to arrive, so that one poll delivers "hi" in one call.
    std::this_thread::sleep_for(20ms);
    port.pollReceive();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, "hi");
}

TEST(SerialPort, AHangUpIsToldFromAQuietLine) {
    PtyPair pty;
    SerialPort port(pty.slavePath());
    ASSERT_TRUE(port.open());
    int receives = 0;
    int hangUps = 0;
    port.setReceiveHandler([&] { ++receives; });
    port.setHangUpHandler([&] { ++hangUps; });
    port.pollReceive(); // quiet, nothing to read: no hang-up
    EXPECT_FALSE(port.lineLost());
    EXPECT_EQ(hangUps, 0);

    pty.hangUp();
    // A hung-up line can look readable although no byte is there, so the poll must tell the two
    // apart and call only the hang-up handler.
    port.pollReceive();
    EXPECT_EQ(receives, 0);
    EXPECT_EQ(hangUps, 1);
    EXPECT_EQ(port.lastError(), "The serial port " + pty.slavePath() + " was disconnected");
    EXPECT_TRUE(port.isOpen()); // its owner closes it
}

TEST(SerialPort, APortWhoseLineHungUpCountsAsClosedAndOpensAfresh) {
    kq::testing::DeviceAlias adapter;
    auto first = std::make_unique<PtyPair>();
    // The port knows only the alias path, so a later open follows the alias to whatever device it
    // then points to.
    adapter.pointTo(first->slavePath());
    SerialPort port(adapter.path());
    ASSERT_TRUE(port.open()) << port.lastError();
    EXPECT_TRUE(port.portOpen());
    const int fd = port.fd();
    // A live port must not be refused by its own hold on the device; the unchanged descriptor
    // shows that it was not closed and reopened.
    ASSERT_TRUE(port.open()); // open already: nothing changes
    EXPECT_EQ(port.fd(), fd);

    // The adapter is pulled: the port still holds the device, but counts as closed.
    first->hangUp();
    // isOpen() tells whether a descriptor is held, portOpen() whether the line behind it still
    // lives.
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(port.portOpen());
    PtyPair second; // plugged in again under its old name
    adapter.pointTo(second.slavePath());
    // No close() comes before this: open() itself must give up the dead descriptor instead of
    // taking the port for open already.
    ASSERT_TRUE(port.open()) << port.lastError();
    EXPECT_TRUE(port.portOpen());
    ASSERT_TRUE(port.output("hi"));
    EXPECT_EQ(second.readMaster(2, 2s), "hi");
    // It holds the new device as it held the first: no other user gets in until it lets go.
    SerialPort other(second.slavePath());
    // other uses the device's own path while port came in through the alias, so the exclusion
    // belongs to the device and not to the path text.
    EXPECT_FALSE(other.open());
    port.close();
    EXPECT_TRUE(other.open()) << other.lastError();
}

TEST(SerialPort, EnumerationListsRealDevicesInNaturalOrder) {
    // Both directories are handed to the enumeration, so the result does not depend on the
    // machine's own devices.
    TempDir dev, sys;
    for (const char* n :
         {"ttyS10", "ttyS2", "ttyS0", "ttyS3", "ttyUSB1", "ttyUSB0", "ttyACM0", "ttyUSBx", "tty1", "ttyS"})
        dev.write(n, "");
    // ttyS0 and ttyS10 have a UART; ttyS2 is a place-holder of the 8250 driver; ttyS3 has no
    // type file but a bound driver.
    sys.write("ttyS0/type", "4\n");
    sys.write("ttyS10/type", "4\n");
    sys.write("ttyS2/type", "0\n");
    sys.write("ttyS3/device/driver/x", "");
    // Stable names: one for a device already listed, one for a device of another family.
    dev.write("ttyXR0", "");
    fs::create_directories(dev / "serial/by-id");
    // A relative target is resolved from the link's own directory, so ../../ttyUSB0 leads back to
    // dev/ttyUSB0.
    fs::create_symlink("../../ttyUSB0", dev / "serial/by-id/usb-Maker_Cable_1234-if00-port0");
    fs::create_symlink("../../ttyXR0", dev / "serial/by-id/pci-Exar_0001");
    fs::create_symlink("../../gone", dev / "serial/by-id/usb-dangling");

    auto d = [&](const char* n) { return (dev / n).string(); };
    // Numbers are compared as numbers: plain text order would put ttyS10 before ttyS3. ttyS2, the
    // names without a number and tty1 are left out, and so are the second name of ttyUSB0 and the
    // dangling link.
    EXPECT_EQ(enumerateSerialDevices(dev.path().string(), sys.path().string()),
              (std::vector<std::string>{d("ttyS0"), d("ttyS3"), d("ttyS10"), d("ttyUSB0"), d("ttyUSB1"),
                                        d("ttyACM0"), d("serial/by-id/pci-Exar_0001")}));
    // A missing directory gives an empty list, not an exception.
    EXPECT_TRUE(enumerateSerialDevices((dev / "none").string(), sys.path().string()).empty());
}

TEST(SerialPort, PortIndexMapsThroughTheSettingsFirst) {
    TempDir dir;
    const std::string ini = (dir / "ports.ini").string();
    // The index counts from zero and the keys from one, so COM2 answers index 1.
    ASSERT_TRUE(writePrivateProfileString("Ports", "COM2", "/dev/ttyUSB7", ini));
    // A bare name is accepted as well and gets /dev/ put in front.
    ASSERT_TRUE(writePrivateProfileString("Ports", "COM3", "ttyACM4", ini));
    EXPECT_EQ(serialDevicePath(1, ini), "/dev/ttyUSB7");
    EXPECT_EQ(serialDevicePath(2, ini), "/dev/ttyACM4");
    EXPECT_EQ(serialDevicePath(-1, ini), "");
    // Without a setting, the n-th device found on this machine.
    std::vector<std::string> found = enumerateSerialDevices();
    // COM1 has no entry here, so index 0 falls through to the first device found, or to an empty
    // path on a machine without any.
    EXPECT_EQ(serialDevicePath(0, ini), found.empty() ? std::string() : found[0]);
    EXPECT_EQ(serialDevicePath(500, ini), "");
}
