// The simulated module: a thread that reads the master side of a pseudo-terminal and answers as
// a module's boot monitor and running firmware do.
#include "testing/simmodule/SimModule.h"

#include "ide/link/ModuleProtocol.h"

#include <algorithm>
#include <ctime>
#include <numeric>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kq::testing {

namespace proto = link::protocol;
using Clock = std::chrono::steady_clock;

namespace {

// Plays a module on the master side of a pseudo-terminal. A thread in run() reads bytes and gives
// them one by one to handle(), a state machine whose state_ and pending_ carry unfinished input
// from one read to the next. Idle input is a chart poll, an escape word or a command frame, and
// downloads go through states of their own. Answers leave through reply(), which applies the
// configured faults and line pacing. The mutex m_ guards the state shared with the test's thread
// and is released only while an answer or a page write is being waited out.
const unsigned char kAck = 0x06;

// The model whose firmware release a module reporting this code carries.
std::string_view releaseModelOf(const std::string& code) {
    static const std::pair<std::string_view, std::string_view> table[] = {
        {"510", "QM510"},  {"520", "QM520"},  {"580", "QM580"},  {"590", "QM590"},  {"59B", "QM590"},
        {"620", "QM620"},  {"680", "QM680"},  {"705", "QM705"},  {"43A", "QM700"},  {"41A", "QXP41A"},
        {"42A", "QXP42A"}, {"GXX", "QXPGXX"}, {"864", "QRB864"}, {"V27", "QV2700"}, {"V28", "QV2820"}};
    for (const auto& [c, model] : table)
        if (c == code)
            return model;
    return {};
}

std::int32_t releaseChecksum(const std::string& code) {
    const std::string_view model = releaseModelOf(code);
    for (const auto& r : proto::kFirmwareReleases)
        if (r.model == model)
            return r.checksum;
    return 3000000; // a module without a known release still reports a plausible checksum
}

// Low byte first: 0x00012345 becomes 45 23 01 00.
std::string le32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
}

} // namespace

// A byte takes ten bits on the line, with its start and stop bits, so one byte at 9600 baud lasts
// about 1.04 ms. The lower limit of 1 avoids a division by zero.
std::chrono::nanoseconds SimModule::wireTime(std::size_t bytes, int baud) {
    return std::chrono::nanoseconds(static_cast<std::int64_t>(bytes) * 10 * 1'000'000'000LL /
                                    std::max(baud, 1));
}

SimModule::SimModule(SimConfig config) : cfg_(std::move(config)) {
    // Zero in the configuration means that the checksum is chosen by the model code.
    if (cfg_.flashChecksum == 0)
        cfg_.flashChecksum = releaseChecksum(cfg_.modelCode);
    // Started last, because the thread uses the configuration as soon as it runs.
    thread_ = std::thread([this] { run(); });
}

SimModule::~SimModule() {
    // run() tests the flag between reads and its poll waits at most 20 ms. The join must finish
    // before the members the thread uses are destroyed.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void SimModule::print(const std::string& bytes) {
    // reply() may release and retake m_ while it waits, so it must be called with the lock held.
    std::lock_guard lock(m_);
    reply(bytes);
}

void SimModule::setFaults(const SimFaults& f) {
    std::lock_guard lock(m_);
    cfg_.faults = f;
}
void SimModule::setWriteEnabled(bool on) {
    std::lock_guard lock(m_);
    cfg_.writeEnabled = on;
}
// The value holds until a completed firmware load replaces it with the sum of the loaded bytes.
void SimModule::setFlashChecksum(std::int32_t v) {
    std::lock_guard lock(m_);
    cfg_.flashChecksum = v;
}

// Returns a copy, so the caller can examine it while the thread goes on appending. Bytes that the
// state machine ignores are included.
std::string SimModule::received() const {
    std::lock_guard lock(m_);
    return received_;
}
std::string SimModule::sent() const {
    std::lock_guard lock(m_);
    return sent_;
}
void SimModule::clearTranscript() {
    std::lock_guard lock(m_);
    received_.clear();
    sent_.clear();
}

// The count is the total since the transcript was last cleared, not the number of new bytes. Bytes
// are recorded before they are handled, so with pacing or a reply delay a true result does not
// mean the answer has been sent. The lock is dropped between checks so that run() can make
// progress, and a zero timeout still checks once.
bool SimModule::waitReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto end = Clock::now() + timeout;
    for (;;) {
        {
            std::lock_guard lock(m_);
            if (received_.size() >= count)
                return true;
        }
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Relay flips that are due but not yet applied do not show here, as they reach the RAM when a
// chart poll is answered.
unsigned char SimModule::ram(std::uint16_t address) const {
    std::lock_guard lock(m_);
    return ram_[address];
}
void SimModule::setRam(std::uint16_t address, unsigned char value) {
    std::lock_guard lock(m_);
    ram_[address] = value;
}
// Holds the last program whose pages all arrived; a download that was broken off leaves it
// unchanged.
std::vector<unsigned char> SimModule::program() const {
    std::lock_guard lock(m_);
    return program_;
}
// Counts pages over all downloads, so a test should compare the values before and after.
int SimModule::pagesWritten() const {
    std::lock_guard lock(m_);
    return pagesWritten_;
}
int SimModule::softResets() const {
    std::lock_guard lock(m_);
    return softResets_;
}
bool SimModule::writeEnabled() const {
    std::lock_guard lock(m_);
    return cfg_.writeEnabled;
}
std::int32_t SimModule::flashChecksum() const {
    std::lock_guard lock(m_);
    return cfg_.flashChecksum;
}
// Emptied when a new load announces its page count, so during a load this is the part received so
// far.
std::vector<unsigned char> SimModule::firmwareMain() const {
    std::lock_guard lock(m_);
    return fwMain_;
}
std::vector<unsigned char> SimModule::firmwareSecond() const {
    std::lock_guard lock(m_);
    return fwSecond_;
}
bool SimModule::firmwareBlockMode() const {
    std::lock_guard lock(m_);
    return blockMode_;
}
int SimModule::firmwareLoads() const {
    std::lock_guard lock(m_);
    return fwLoads_;
}

// The caller must hold m_. Other threads can take it during the sleep, so settings may have
// changed when this returns.
void SimModule::paceUntil(Clock::time_point t) {
    // Sleep without holding the lock, so the test can look at the module meanwhile.
    m_.unlock();
    // On Linux steady_clock counts on CLOCK_MONOTONIC, so its time point can serve as the absolute
    // deadline.
    timespec ts{};
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    // A signal can end the sleep early. The deadline is absolute, so starting again does not
    // lengthen the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
    m_.lock();
}

void SimModule::run() {
    // Pacing sleeps to deadlines of a few tens of microseconds; the default timer slack would add
    // 50 us to each of them.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    char buf[4096];
    while (!stop_) {
        pollfd p{pty_.masterFd(), POLLIN, 0};
        // The timeout makes the loop look at stop_ regularly even when nothing arrives.
        if (poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = read(pty_.masterFd(), buf, sizeof buf);
        // On Linux reading the master fails while no program has the other side open, and poll
        // returns at once in that state. The pause keeps the loop from spinning until someone
        // connects.
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::lock_guard lock(m_);
        // A frame goes out in one write; a partial one left from long ago is line noise.
        if (state_ == State::Idle && Clock::now() - lastByte_ > std::chrono::milliseconds(100))
            pending_.clear();
        if (cfg_.pace) {
            // The bytes arrive one after another at the line speed: the module handles them as
            // they come, and no answer leaves before the last of them has arrived.
            rxWire_ = std::max(rxWire_, Clock::now()) + wireTime(static_cast<std::size_t>(n), cfg_.baud);
        }
        received_.append(buf, static_cast<std::size_t>(n));
        for (ssize_t i = 0; i < n; ++i)
            handle(static_cast<unsigned char>(buf[i]));
        // Taken after handling, so the time spent on a slow answer does not count as silence and
        // make the next read drop a partial frame.
        lastByte_ = Clock::now();
    }
}

// Must be called with m_ held. A suppressed answer is not added to sent_ either.
void SimModule::reply(const std::string& bytes) {
    if (cfg_.faults.silent || state_ == State::Dead || bytes.empty())
        return;
    if (cfg_.faults.replyDelayMs > 0)
        paceUntil(Clock::now() + std::chrono::milliseconds(cfg_.faults.replyDelayMs));
    if (cfg_.pace) {
        // The answer starts after the previous answer has left and the request has fully arrived,
        // whichever is later. It is written in one piece when its last byte would be through: two
        // bytes at 9600 baud come about 2.08 ms after that start.
        txWire_ = std::max({txWire_, rxWire_, Clock::now()}) + wireTime(bytes.size(), cfg_.baud);
        paceUntil(txWire_);
    }
    std::size_t done = 0;
    // write() may accept only part of the answer, so the loop goes on from the first byte not yet
    // taken.
    while (done < bytes.size()) {
        const ssize_t n = write(pty_.masterFd(), bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sent_ += bytes;
}

void SimModule::escWordDone(const std::string& word) {
    // The default after any word; the branches that expect more input set their own state
    // afterwards.
    state_ = State::Idle;
    if (word == proto::kIdentifyWord) {
        const std::uint16_t ch = cfg_.challenge;
        std::uint16_t answer = proto::accessAnswer(ch);
        // Flips the lowest bit in both bytes of the answer, so each of them is wrong.
        if (cfg_.faults.wrongAccessAnswer)
            answer = static_cast<std::uint16_t>(answer ^ 0x0101);
        // Eight bytes: three of model code, the version, then the challenge and its answer, both
        // low byte first. identifyLength cuts this short to imitate a broken answer; 8 sends it
        // whole.
        std::string r = cfg_.modelCode.substr(0, 3);
        r += static_cast<char>(cfg_.firmwareVersion);
        r += static_cast<char>(ch & 0xFF);
        r += static_cast<char>(ch >> 8);
        r += static_cast<char>(answer & 0xFF);
        r += static_cast<char>(answer >> 8);
        reply(r.substr(0, static_cast<std::size_t>(std::clamp(cfg_.faults.identifyLength, 0, 8))));
    } else if (word == proto::kFuseStateWord) {
        reply(std::string(1, static_cast<char>(cfg_.writeEnabled ? 0x01 : proto::kFuseOffReply)));
    } else if (word == proto::kFuseOffWord) {
        cfg_.writeEnabled = false;
        reply(std::string(1, static_cast<char>(kAck)));
    } else if (word == proto::kSoftResetWord) {
        // A soft reset is only counted and gets no answer.
        ++softResets_;
    } else if (word == proto::kFlashChecksumWord) {
        state_ = State::ChecksumAddress;
        reply(std::string(1, static_cast<char>(kAck)));
    } else if (word == proto::kDownloadStartWord) {
        // With writing off the answer is N, whatever reply the faults ask for. Only the accepting
        // reply leads on to the page count, and a zero reply sends nothing.
        const unsigned char r = cfg_.writeEnabled ? cfg_.faults.downloadStartReply : 'N';
        if (r == proto::kAcceptReply)
            state_ = State::PageCount;
        if (r != 0)
            reply(std::string(1, static_cast<char>(r)));
    } else if (word == proto::kFirmwareBlockLoadWord || word == proto::kFirmwareByteLoadWord) {
        // Both load words lead through the same states; the mode only decides how often main area
        // bytes are acknowledged. The write setting is not checked here, since a finished load
        // turns writing on again.
        blockMode_ = word == proto::kFirmwareBlockLoadWord;
        if (cfg_.faults.firmwareLoadReply == proto::kAcceptReply)
            state_ = State::FwPageCount;
        if (cfg_.faults.firmwareLoadReply != 0)
            reply(std::string{static_cast<char>(cfg_.faults.firmwareLoadReply), '0'});
    }
}

// The command byte ends a frame, so its operands are already waiting in pending_ when it arrives.
void SimModule::handleFrame(unsigned char command) {
    std::vector<unsigned char> payload;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const auto b = static_cast<unsigned char>(pending_[i]);
        const int plain = proto::frameUnescape(b);
        // An escaped byte is sent as a substitute followed by the mark. A byte that could be a
        // substitute but has no mark after it is ordinary data.
        if (plain >= 0 && i + 1 < pending_.size() &&
            static_cast<unsigned char>(pending_[i + 1]) == proto::kFrameEscapeMark) {
            payload.push_back(static_cast<unsigned char>(plain));
            ++i;
        } else {
            payload.push_back(b);
        }
    }
    pending_.clear();
    const std::size_t need = command == proto::WriteWord                               ? 4
                             : (command == proto::AndBits || command == proto::OrBits) ? 3
                                                                                       : 2;
    // A frame with too few operands is dropped without an answer, and pending_ is already empty
    // for the next one.
    if (payload.size() < need)
        return;
    // Only the bytes next to the command count, so stray bytes before a frame do no harm: of five
    // bytes before a ReadWord, the first three are dropped.
    payload.erase(payload.begin(), payload.end() - static_cast<std::ptrdiff_t>(need));
    // High byte first, unlike the chart poll's address: 01 20 means 0x0120.
    const auto address = static_cast<std::uint16_t>(payload[0] << 8 | payload[1]);
    const std::string ack(1, static_cast<char>(kAck));
    const auto& quiet = cfg_.faults.silentReads;
    // Reads of the listed addresses get no answer, while writes to them still work.
    if ((command == proto::ReadWord || command == proto::ReadByte) &&
        std::find(quiet.begin(), quiet.end(), address) != quiet.end())
        return;
    switch (command) {
    case proto::WriteWord:
        // The value arrives high byte first but is stored low byte first: 12 34 written to 0x0100
        // puts 34 there and 12 at 0x0101. The cast makes the second address wrap from 0xFFFF to 0.
        ram_[address] = payload[3];
        ram_[static_cast<std::uint16_t>(address + 1)] = payload[2];
        reply(ack);
        break;
    case proto::ReadWord:
        // The word goes out low byte first, the reverse of the order in which WriteWord takes it.
        reply(std::string{static_cast<char>(ram_[address]),
                          static_cast<char>(ram_[static_cast<std::uint16_t>(address + 1)])});
        break;
    case proto::AndBits:
        ram_[address] &= payload[2];
        reply(ack);
        break;
    case proto::OrBits:
        ram_[address] |= payload[2];
        reply(ack);
        break;
    case proto::ReadByte:
        reply(std::string(1, static_cast<char>(ram_[address])));
        break;
    default:
        break;
    }
}

// Runs with m_ held, for one byte at a time, so a frame or page may be split over several reads in
// any way.
void SimModule::handle(unsigned char b) {
    const std::string ack(1, static_cast<char>(kAck));
    const auto& f = cfg_.faults;
    switch (state_) {
    case State::Dead:
        return;
    case State::Idle:
        // In chart mode every idle byte belongs to a poll, so escape words and command frames are
        // not recognised.
        if (cfg_.chartPolls) {
            handleChartPoll(b);
            return;
        }
        // ESC opens a word only when nothing is pending; after other bytes it may be an operand of
        // a frame. It is not stored, so pending_ holds just the word that follows.
        if (pending_.empty() && b == static_cast<unsigned char>(proto::kEsc)) {
            state_ = State::EscWord;
        } else if (proto::isFrameCommand(b)) {
            handleFrame(b);
        } else {
            pending_ += static_cast<char>(b);
            // Keeps the newest 16 bytes, enough for the four operands of a WriteWord even when
            // each is escaped and takes two.
            if (pending_.size() > 16)
                pending_.erase(0, pending_.size() - 16);
        }
        return;
    case State::EscWord: {
        pending_ += static_cast<char>(b);
        // The first letter picks the word and later bytes must match it, so no two words may begin
        // with the same letter.
        const auto word = std::find_if(proto::kEscWords.begin(), proto::kEscWords.end(),
                                       [&](std::string_view w) { return w.front() == pending_.front(); });
        if (word == proto::kEscWords.end() || word->substr(0, pending_.size()) != pending_) {
            pending_.clear();
            state_ = State::Idle;
            return;
        }
        if (pending_.size() == word->size()) {
            // Cleared before the word is carried out, because the states it may lead to collect
            // their own bytes here.
            pending_.clear();
            escWordDone(std::string(*word));
        }
        return;
    }
    case State::ChecksumAddress:
        pending_ += static_cast<char>(b);
        if (pending_.size() == 2) {
            // The two address bytes are awaited but not used: the checksum returned is the same
            // for any address.
            pending_.clear();
            state_ = State::Idle;
            reply(le32(static_cast<std::uint32_t>(cfg_.flashChecksum)));
        }
        return;
    case State::PageCount:
        pending_ += static_cast<char>(b);
        if (pending_.size() == 2) {
            // Low byte first: 02 01 announces 258 pages.
            pages_ = static_cast<unsigned char>(pending_[0]) | static_cast<unsigned char>(pending_[1]) << 8;
            pending_.clear();
            pageIndex_ = 0;
            imageSum_ = 0;
            staging_.assign(static_cast<std::size_t>(pages_) * proto::kPageSize, 0);
            // With no pages the image checksum is awaited at once, and the stored program stays as
            // it was.
            state_ = pages_ > 0 ? State::WaitPageStart : State::WaitImageChecksum;
        }
        return;
    case State::WaitPageStart:
        if (b != 'X')
            return;
        // With cutAfterPages at 2, two pages are written and the module goes silent when the third
        // is started. A negative value turns the cut off.
        if (f.cutAfterPages >= 0 && pageIndex_ >= f.cutAfterPages) {
            state_ = State::Dead;
            return;
        }
        state_ = State::PageData;
        reply(ack);
        return;
    case State::PageData:
        pending_ += static_cast<char>(b);
        // Page data is taken raw and by count alone, so any byte value may occur in it, command
        // bytes included.
        if (pending_.size() == proto::kPageSize) {
            std::copy(pending_.begin(), pending_.end(),
                      staging_.begin() + pageIndex_ * static_cast<int>(proto::kPageSize));
            for (char c : pending_)
                imageSum_ += static_cast<unsigned char>(c);
            pending_.clear();
            state_ = State::PageWrite;
        }
        return;
    case State::PageWrite:
        pending_ += static_cast<char>(b);
        // The write word is checked as it comes in. A wrong byte gives up the whole download, and
        // the staged pages never reach program_.
        if (std::string_view(proto::kPageWrite).substr(0, pending_.size()) != pending_) {
            pending_.clear();
            state_ = State::Idle;
            return;
        }
        if (pending_.size() == proto::kPageWrite.size()) {
            pending_.clear();
            if (cfg_.pageWriteMs > 0) {
                const auto writeTime = std::chrono::milliseconds(cfg_.pageWriteMs);
                // When pacing, the write time is added to the receive deadline and reply() does
                // the waiting before it acknowledges. Otherwise the thread waits here.
                if (cfg_.pace)
                    rxWire_ = std::max(rxWire_, Clock::now()) + writeTime; // busy until the page is in flash
                else
                    paceUntil(Clock::now() + writeTime);
            }
            ++pageIndex_;
            ++pagesWritten_;
            // The program is replaced only when its last page is in, so program() does not show a
            // half-loaded image.
            if (pageIndex_ == pages_)
                program_ = staging_;
            state_ = pageIndex_ == pages_ ? State::WaitImageChecksum : State::WaitPageStart;
            reply(ack);
        }
        return;
    case State::WaitImageChecksum:
        if (b != 'C')
            return;
        state_ = State::Idle;
        // The sum covers every byte of every page, padding included. A delta other than zero makes
        // the host see a wrong checksum.
        reply(le32(imageSum_ + static_cast<std::uint32_t>(f.imageChecksumDelta)));
        return;
    case State::FwPageCount:
        pending_ += static_cast<char>(b);
        if (pending_.size() == 2) {
            pages_ = static_cast<unsigned char>(pending_[0]) | static_cast<unsigned char>(pending_[1]) << 8;
            pending_.clear();
            pageIndex_ = 0;
            fwMain_.clear();
            fwSecond_.clear();
            fwBytes_ = 0;
            // A refused page count ends the load, but the previous firmware bytes have already
            // been cleared.
            state_ = f.pageCountReply == proto::kAcceptReply ? State::FwMain : State::Idle;
            reply(std::string(1, static_cast<char>(f.pageCountReply)));
        }
        return;
    case State::FwMain:
    case State::FwSecond: {
        // Counts the bytes of both areas together and is tested before the byte is taken: a limit
        // of 100 stores 100 bytes and goes dead on the next.
        if (f.cutAfterFirmwareBytes >= 0 && fwBytes_ >= f.cutAfterFirmwareBytes) {
            state_ = State::Dead;
            return;
        }
        ++fwBytes_;
        const auto plain = proto::scrambleWire(b); // the scramble is its own inverse
        const bool main = state_ == State::FwMain;
        auto& area = main ? fwMain_ : fwSecond_;
        area.push_back(plain);
        const bool pageDone = area.size() % proto::kPageSize == 0;
        // In block mode main area bytes are acknowledged once per block; in byte mode, and
        // throughout the second area, each byte gets its own.
        if (!main || !blockMode_ || area.size() % proto::kFirmwareBlockSize == 0)
            reply(ack);
        if (pageDone)
            state_ = main ? State::FwMainPageEnd : State::FwSecondPageEnd;
        return;
    }
    case State::FwMainPageEnd:
        if (b != 'P')
            return;
        ++pageIndex_;
        // After the last main page the second area begins, and the page index starts again from
        // zero to count its pages.
        state_ = pageIndex_ == pages_ ? State::FwSecond : State::FwMain;
        if (state_ == State::FwSecond)
            pageIndex_ = 0;
        reply(ack);
        return;
    case State::FwSecondPageEnd:
        if (b != 'P')
            return;
        ++pageIndex_;
        state_ = State::FwSecond;
        // The second area has a fixed number of pages, unlike the main area, whose count the host
        // announced.
        if (pageIndex_ == static_cast<int>(proto::kFirmwareSecondAreaPages)) {
            // The new firmware is in: its checksum is what the module reports from now on, and
            // a firmware download enables writing again.
            const std::int64_t sum = std::accumulate(fwMain_.begin(), fwMain_.end(), std::int64_t{0}) +
                                     std::accumulate(fwSecond_.begin(), fwSecond_.end(), std::int64_t{0});
            cfg_.flashChecksum = proto::clearBit15(sum);
            cfg_.writeEnabled = true;
            ++fwLoads_;
            state_ = State::Idle;
        }
        // Sent after the new checksum and write setting are in place, so a host that asks right
        // after this acknowledgement gets the new values.
        reply(ack);
        return;
    }
}

} // namespace kq::testing
