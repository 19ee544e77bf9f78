// A simulated module on a pseudo-terminal: its boot monitor answers identification, fuse state,
// flash checksum, the program page handshake and the firmware loads, and address frames act on
// its RAM. It can be told to stay silent, answer late, answer wrong or short, or cut the line.
#pragma once

#include "testing/PtyPair.h"
#include "testing/simmodule/RelaySchedule.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kq::testing {

struct SimFaults {
    bool silent = false;    // receives everything, answers nothing
    int replyDelayMs = 0;   // every answer this much late
    int identifyLength = 8; // fewer bytes make a short identify reply
    bool wrongAccessAnswer = false;
    unsigned char downloadStartReply = 'K'; // 0: no answer at all
    unsigned char firmwareLoadReply = 'K';  // 0: no answer at all
    unsigned char pageCountReply = 'K';
    std::int32_t imageChecksumDelta = 0; // added to the image checksum it reports
    int cutAfterPages = -1;              // goes dead after this many program pages were written
    int cutAfterFirmwareBytes = -1;      // goes dead after this many firmware data bytes
    bool chartExtraByte = false;         // a time-chart answer carries a third byte
    std::vector<std::uint16_t> silentReads{}; // reads of these RAM addresses go unanswered
};

struct SimConfig {
    std::string modelCode = "520";
    int firmwareVersion = 0x50;
    std::uint16_t challenge = 0x3C5A;
    bool writeEnabled = true;
    std::int32_t flashChecksum = 0; // 0: the release value of the model that reports modelCode
    bool pace = false;              // bytes take their wire time at the baud rate
    int baud = 115200;
    int pageWriteMs = 0;     // flash write time of a program page
    bool chartPolls = false; // the running program answers the time chart's two-byte polls
    SimFaults faults;
};

class SimModule {
public:
    explicit SimModule(SimConfig config = {});
    ~SimModule();
    SimModule(const SimModule&) = delete;
    SimModule& operator=(const SimModule&) = delete;

    const std::string& portPath() const { return pty_.slavePath(); }

    // Changes take effect for the next byte the module handles.
    void setFaults(const SimFaults& f);
    void setWriteEnabled(bool on);
    void setFlashChecksum(std::int32_t v);

    // The running program prints: the bytes go out on the line (its DEBUG output).
    void print(const std::string& bytes);

    // What crossed the wire: bytes the module received and bytes it sent.
    std::string received() const;
    std::string sent() const;
    // Waits until the module has received at least `count` bytes in all.
    bool waitReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    void clearTranscript();

    unsigned char ram(std::uint16_t address) const;
    void setRam(std::uint16_t address, unsigned char value);
    // Program flash from 0xC000, as far as pages were written.
    std::vector<unsigned char> program() const;
    int pagesWritten() const;
    int softResets() const;
    bool writeEnabled() const;
    std::int32_t flashChecksum() const;
    // The last firmware load: plain main-area bytes as received (whole pages), the second area,
    // and whether it came in blocks.
    std::vector<unsigned char> firmwareMain() const;
    std::vector<unsigned char> firmwareSecond() const;
    bool firmwareBlockMode() const;
    int firmwareLoads() const;

    // Time-chart polls: relays that flip on a schedule counted from now, the schedule's origin,
    // and how many polls it answered.
    void setRelaySchedule(std::vector<RelayToggle> toggles);
    std::chrono::steady_clock::time_point relayScheduleOrigin() const;
    int chartPollCount() const;

    // Wire time of n bytes at the configured baud rate (ten bits a byte).
    static std::chrono::nanoseconds wireTime(std::size_t bytes, int baud);

private:
    enum class State {
        Idle,
        EscWord,
        ChecksumAddress,
        PageCount,
        WaitPageStart,
        PageData,
        PageWrite,
        WaitImageChecksum,
        FwPageCount,
        FwMain,
        FwMainPageEnd,
        FwSecond,
        FwSecondPageEnd,
        Dead
    };
    void run();
    void handle(unsigned char b);
    void handleFrame(unsigned char command);
    void reply(const std::string& bytes);
    void escWordDone(const std::string& word);
    void paceUntil(std::chrono::steady_clock::time_point t);
    void handleChartPoll(unsigned char b);

    PtyPair pty_;
    SimConfig cfg_;
    mutable std::mutex m_;
    std::thread thread_;
    std::atomic<bool> stop_{false};

    State state_ = State::Idle;
    std::string pending_; // bytes of the command or frame being collected
    std::string received_, sent_;
    std::vector<unsigned char> ram_ = std::vector<unsigned char>(0x10000, 0);
    std::vector<unsigned char> program_;
    std::vector<unsigned char> staging_; // the image of a download in progress
    std::uint32_t imageSum_ = 0;
    int pages_ = 0, pageIndex_ = 0, pagesWritten_ = 0, softResets_ = 0;
    bool blockMode_ = false;
    std::vector<unsigned char> fwMain_, fwSecond_;
    int fwBytes_ = 0, fwLoads_ = 0;
    std::chrono::steady_clock::time_point rxWire_{}, txWire_{}, lastByte_{};
    RelaySchedule relays_;
    int chartPolls_ = 0;
};

} // namespace kq::testing
