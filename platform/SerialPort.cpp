// The termios serial port: exclusive open, line settings, DTR, reads, writes and enumeration.
#include "platform/SerialPort.h"

#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/SerialSettings.h"
#include "platform/SerialTermios.h"
#include "platform/TermiosSpeed.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kq::platform {

namespace fs = std::filesystem;

namespace {

// Runs a termios serial port on one descriptor, fd_, and finds which serial devices exist. Opening
// checks and locks the device, then puts the stored settings text and DTR state on the line; both
// can be set before the port is open and are applied again at each open. Reads and writes are
// non-blocking, and waiting is done with poll. Failures leave a text in error_, which callers read
// through lastError(). The second half turns a port index into a device path, from the user's
// mapping or from an enumeration of the device folder.
std::string errnoText(int err) {
    return std::strerror(err);
}

} // namespace

SerialPort::~SerialPort() {
    close();
}

// A live port is left alone. A hung-up one fails portOpen(), so close() drops its dead descriptor
// before the path is opened again; on a port that was never open close() does nothing.
bool SerialPort::open() {
    if (portOpen())
        return true;
    close();
    error_.clear();
    if (path_.empty()) {
        error_ = "No serial device is set for this port";
        return false;
    }
    // O_NONBLOCK keeps the open from waiting for a carrier and lets input() and output() get
    // EAGAIN instead of blocking. O_NOCTTY keeps the line from becoming the process's controlling
    // terminal, and O_CLOEXEC keeps the descriptor out of programs it starts.
    int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because later calls may change errno.
        int err = errno;
        if (err == EACCES || err == EPERM)
            error_ = "Permission denied opening " + path_ + ": add your user to the \"dialout\" group (" +
                     "sudo usermod -aG dialout $USER) and log in again";
        else if (err == ENOENT || err == ENODEV || err == ENXIO)
            error_ = "The serial port " + path_ + " does not exist";
        else if (err == EBUSY)
            error_ = "The serial port " + path_ + " is in use by another program";
        else
            error_ = "Cannot open " + path_ + ": " + errnoText(err);
        return false;
    }
    // A regular file or another non-terminal device opens without complaint, so it is turned away
    // here, before any terminal call.
    if (!isatty(fd)) {
        ::close(fd);
        error_ = path_ + " is not a serial port";
        return false;
    }
    // The lock keeps out every other user, root included, which TIOCEXCL alone does not.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        error_ = err == EWOULDBLOCK ? "The serial port " + path_ + " is in use by another program"
                                    : "Cannot lock " + path_ + ": " + errnoText(err);
        return false;
    }
    ioctl(fd, TIOCEXCL);
    // Set before applySettings() and applyDtr(), which both work on fd_. If the settings are
    // refused, close() resets it, so a failed open leaves isOpen() false.
    fd_ = fd;
    if (!applySettings()) {
        std::string why = error_;
        close();
        error_ = why;
        return false;
    }
    applyDtr();
    return true;
}

void SerialPort::close() {
    if (fd_ < 0)
        return;
    // Exclusive mode belongs to the terminal, not to our descriptor: give it back.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    // Marks the port closed, which makes a second close(), such as the destructor's, do nothing.
    fd_ = -1;
}

// The text is parsed before anything changes, so a malformed one never reaches settings_ or the
// line.
bool SerialPort::setSettings(const std::string& settings) {
    SerialSettings parsed;
    if (!parseSerialSettings(settings, parsed)) {
        error_ = "Invalid port settings \"" + settings + "\"";
        return false;
    }
    std::string old = settings_;
    // applySettings() reads the member, so the new text has to be stored first. If the line
    // refuses it, the old text returns and is applied again, since the refused attempt may have
    // changed part of the line's state.
    settings_ = settings;
    if (fd_ >= 0 && !applySettings()) {
        settings_ = old;
        applySettings();
        return false;
    }
    return true;
}

// Needs an open fd_. Starts from the terminal's current attributes and lets makeLineTermios()
// change them for the parsed settings.
bool SerialPort::applySettings() {
    SerialSettings s;
    if (!parseSerialSettings(settings_, s)) {
        error_ = "Invalid port settings \"" + settings_ + "\"";
        return false;
    }
    termios t{};
    if (tcgetattr(fd_, &t) != 0) {
        error_ = "Cannot read the line settings of " + path_ + ": " + errnoText(errno);
        return false;
    }
    bool standard = makeLineTermios(s, t);
    // When makeLineTermios() returns false, the speed is set in a second step through
    // setArbitrarySpeed(), after tcsetattr() so that the attributes written there do not replace
    // it.
    if (tcsetattr(fd_, TCSANOW, &t) != 0 || (!standard && !setArbitrarySpeed(fd_, s.baud))) {
        error_ = "The serial port " + path_ + " does not accept the settings \"" + settings_ +
                 "\": " + errnoText(errno);
        return false;
    }
    // Updated only once the line has accepted the speed, because output() computes its time limit
    // from it.
    baud_ = s.baud;
    return true;
}

void SerialPort::setDtr(bool on) {
    dtr_ = on;
    applyDtr();
}

void SerialPort::applyDtr() {
    if (fd_ < 0)
        return;
    int bit = TIOCM_DTR;
    // A pseudo-terminal has no modem lines and refuses; that is no fault of the line.
    ioctl(fd_, dtr_ ? TIOCMBIS : TIOCMBIC, &bit);
}

int SerialPort::inBufferCount() {
    if (fd_ < 0)
        return -1;
    int n = 0;
    if (ioctl(fd_, FIONREAD, &n) != 0) {
        error_ = "Cannot read from " + path_ + ": " + errnoText(errno);
        return -1;
    }
    return n;
}

// Reads in blocks of up to 4096 bytes until the line has no more. EAGAIN is the normal end, and a
// read of 0 bytes ends the loop without an error. On a failure error_ is set, but the bytes
// gathered before it are still returned.
std::string SerialPort::input() {
    std::string out;
    if (fd_ < 0)
        return out;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            error_ = "Cannot read from " + path_ + ": " + errnoText(errno);
        break;
    }
    return out;
}

// Repeats partial writes until all bytes are handed over. On false, some of them may already have
// gone out.
bool SerialPort::output(const std::string& bytes) {
    if (fd_ < 0) {
        error_ = "The serial port is not open";
        return false;
    }
    // Time enough to send the bytes at the line speed (ten bits a byte), and two seconds more.
    const auto budget = std::chrono::milliseconds(2000 + bytes.size() * 10000 / std::max(baud_, 1u));
    // One deadline covers the whole call and is not extended by progress. For 960 bytes at 9600
    // baud it is 2000 + 960 * 10000 / 9600 = 3000 ms away.
    const auto end = std::chrono::steady_clock::now() + budget;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            error_ = "Cannot write to " + path_ + ": " + errnoText(errno);
            return false;
        }
        const auto left = pollMsUntil(end);
        if (left.count() <= 0) {
            error_ = "Writing to " + path_ + " timed out";
            return false;
        }
        pollfd p{fd_, POLLOUT, 0};
        // The result is not needed: whether the line became writable, failed or timed out, the
        // next write() or deadline check finds out.
        poll(&p, 1, static_cast<int>(left.count()));
    }
    return true;
}

void SerialPort::discardInput() {
    if (fd_ >= 0)
        tcflush(fd_, TCIFLUSH);
}

bool SerialPort::waitReadable(std::chrono::milliseconds timeout) {
    if (fd_ < 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Worked out anew on each pass, so signals that interrupt poll() do not lengthen the wait.
        // It is clamped to 0 below because poll() takes a negative timeout as endless.
        const auto left = pollMsUntil(end);
        pollfd p{fd_, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (r > 0) {
            // Tested before the hang-up case, so bytes that arrived before a disconnection can
            // still be read.
            if (p.revents & POLLIN)
                return true;
            error_ = "The serial port " + path_ + " was disconnected";
            return false;
        }
        if (r < 0 && errno == EINTR && left.count() > 0)
            continue;
        return false;
    }
}

// A count of 0 and a failed count of -1 both go on to the hang-up check. Each handler is optional,
// and at most one is called per pass.
void SerialPort::pollReceive() {
    // Waiting bytes are read first; a wake-up with nothing to read may be a hang-up.
    if (inBufferCount() > 0) {
        if (onReceive_)
            onReceive_();
        return;
    }
    if (onHangUp_ && lineLost())
        onHangUp_();
}

bool SerialPort::lineLost() {
    if (fd_ < 0)
        return false;
    // A quiet line polls as nothing; a hung-up one as a hang-up or an error (a vanished device also
    // as readable, whose read then ends at once).
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return false;
    error_ = "The serial port " + path_ + " was disconnected";
    return true;
}

// ---- Enumeration

namespace {

struct Family {
    const char* prefix;
    bool checkReal; // ttyS* exist for every possible port; only some are wired
};

const Family kFamilies[] = {{"ttyS", true}, {"ttyUSB", false}, {"ttyACM", false}};

// The rest after the prefix must be all digits: "ttyS10" gives 10, while "ttyS" alone and
// "ttySAC0" are refused.
bool isNumberedName(const std::string& name, const std::string& prefix, unsigned& number) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return parseSerialNumber(name.substr(prefix.size()), number);
}

// Tries three sources in turn: the sysfs type, the driver's answer to TIOCGSERIAL, and last
// whether a driver is bound. Each is used only when the one before gives no answer.
bool isRealUart(const fs::path& device, const fs::path& sysTty) {
    std::error_code ec;
    // The 8250 driver says the port's type in sysfs, readable by everyone: 0 is "unknown", a
    // place-holder with no UART behind it.
    std::ifstream typeFile(sysTty / "type");
    int type = -1;
    if (typeFile >> type)
        return type != 0;
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        serial_struct ss{};
        int r = ioctl(fd, TIOCGSERIAL, &ss);
        ::close(fd);
        if (r == 0)
            return ss.type != PORT_UNKNOWN;
    }
    return fs::exists(sysTty / "device" / "driver", ec);
}

} // namespace

// A folder that cannot be opened gives an empty iteration, so missing devices or a missing by-id
// folder simply add nothing.
std::vector<std::string> enumerateSerialDevices(const std::string& devDir,
                                                const std::string& sysClassTtyDir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const Family& fam : kFamilies) {
        std::vector<std::pair<unsigned, std::string>> found;
        for (const auto& entry : fs::directory_iterator(devDir, ec)) {
            std::string name = entry.path().filename().string();
            unsigned number = 0;
            if (!isNumberedName(name, fam.prefix, number))
                continue;
            if (fam.checkReal && !isRealUart(entry.path(), fs::path(sysClassTtyDir) / name))
                continue;
            found.emplace_back(number, entry.path().string());
        }
        // Pairs sort by number first, which puts ttyS2 before ttyS10; sorting the paths as text
        // would reverse them.
        std::sort(found.begin(), found.end());
        for (auto& f : found)
            out.push_back(std::move(f.second));
    }
    // Stable names of devices the families above did not cover (other drivers).
    std::vector<std::string> known;
    // by-id entries are links, so both sides are compared as resolved paths. A link to a ttyUSB0
    // already listed is dropped, and one whose target cannot be resolved is skipped.
    for (const std::string& p : out)
        known.push_back(fs::weakly_canonical(p, ec).string());
    std::vector<std::string> byId;
    for (const auto& entry : fs::directory_iterator(fs::path(devDir) / "serial" / "by-id", ec)) {
        std::error_code ec2;
        fs::path target = fs::canonical(entry.path(), ec2);
        if (ec2)
            continue;
        if (std::find(known.begin(), known.end(), target.string()) == known.end())
            byId.push_back(entry.path().string());
    }
    std::sort(byId.begin(), byId.end());
    out.insert(out.end(), byId.begin(), byId.end());
    return out;
}

std::vector<std::string> enumerateSerialDevices() {
    return enumerateSerialDevices("/dev", "/sys/class/tty");
}

// Index 0 looks up "COM1". A mapped name is returned without checking that it exists, so an absent
// device shows up only when the port is opened.
std::string serialDevicePath(int portIndex, const std::string& settingsFile) {
    if (portIndex < 0)
        return {};
    std::string file = settingsFile.empty() ? std::string(kPortSettingsFile) : settingsFile;
    std::string mapped =
        getPrivateProfileString("Ports", "COM" + std::to_string(portIndex + 1), "", 4096, file);
    if (!mapped.empty())
        return mapped.front() == '/' ? mapped : "/dev/" + mapped;
    std::vector<std::string> devices = enumerateSerialDevices();
    if (static_cast<std::size_t>(portIndex) < devices.size())
        return devices[static_cast<std::size_t>(portIndex)];
    return {};
}

} // namespace kq::platform
