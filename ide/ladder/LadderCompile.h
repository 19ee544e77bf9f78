// The ladder compiler: checks, rung tracing and emission, the three passes, instruction checking,
// relay operands, the assembler listing check, the HEX read-back and the Mnemonic view's text.
#pragma once

#include "ide/ladder/AliasAccess.h"
#include "ide/ladder/LadderGrid.h"
#include "ide/ladder/LadderHost.h"
#include "ide/ladder/RelayUsageTable.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace kq::ladder {

inline constexpr const char* kKlout1 = "KLOUT1.$$$";
inline constexpr const char* kKlout2 = "KLOUT2.$$$";
inline constexpr const char* kKlout3 = "KLOUT3.$$$";
inline constexpr const char* kListingFile = "klcore1.LST"; // as the assembler writes it
inline constexpr const char* kLadderHexFile = "QXOUT.HEX";
inline constexpr std::size_t kObjectImageCapacity = 0x40001;

// One element of a traced rung.
struct RungElement {
    int16_t kind = 0;
    std::string text;
    int inNet = 0;
    int outNet = 0; // 0: an output element
    int column = 0;
    int row = 0;
    int16_t output = 0;
    std::string block; // lines that follow the element's own load in the block it stands for
};

class LadderCompile {
public:
    LadderCompile(LadderGrid& grid, LadderViewState& view, RelayUsageTable& usage, const LadderTarget& target,
                  AliasTableAccess& aliases, LadderHost& host, const ProductTexts& product,
                  std::filesystem::path programFolder);

    // The folder that holds the instruction lists, the listing and the HEX file.
    void setProgramFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& programFolder() const { return folder_; }

    // Entry and whole-grid routines.
    void CompileLadder();
    int16_t FindLadderEnd();
    void UpdateColumnMode();
    int16_t IsCompactLayout() const;
    void ClearLadderGrid();

    // The three passes.
    int16_t TranslateLadder();

    // Rung tracing.
    int16_t TraceRung();
    int16_t TraceNet(int column, int row);
    int16_t TraceBranchBack(int column, int row, int upperRow);
    int16_t PropagateNetDown(int column, int row);
    int16_t FindUntracedCell(int firstRow, int lastRow);

    // Rung emission.
    int16_t EmitRung();
    int16_t CountNetEnds();
    int16_t CountNetInputs();
    std::string FormatPositionMarker(std::size_t k) const;
    int16_t ParseMcsLevel(const std::string& text);
    int16_t ParseMcsClearLevel(const std::string& text);

    // Instruction checking and relay operands.
    int16_t CheckInstructionLine();
    void NextListToken();
    std::string ParseRelayOperand();

    // After the assembler and linker.
    int16_t CheckAssemblerListing();
    int16_t LoadLadderHex(std::span<uint8_t> image, int32_t& size);

    // The Mnemonic view and build-file blanking.
    void ShowListingText(const std::filesystem::path& path);
    static void BlankBuildFile(const std::filesystem::path& path);

    // State the callers and the monitor read.
    int16_t LadderCompileFailed = 0;
    int16_t XBitLimit = 0;
    // The last error in both languages, in the ANSI code page; a user's token in it stays as typed.
    std::string LadderErrorEnglish;
    std::string LadderErrorKorean;
    int CellColumn = 0;
    int CellRow = 0;
    int NetCounter = 1;
    int RungEndRow = 0;
    int McsLevel = -1;
    int RungFirstLine = 0;
    int BranchTop = 0;
    int XBitCount = 0;
    std::string CounterText;
    std::string RungText;
    std::vector<RungElement> RungElementList;

    // Pass 2's current line.
    std::string InstructionLine;
    std::size_t ListReadPos = 0; // 0-based index of the next character to read
    std::size_t ListTokenStart = 0;
    std::string ListToken;

    static constexpr std::size_t kMaxRungElements = 501;
    static constexpr std::size_t kMaxQueuedCells = 255;
    static constexpr int kMaxNet = 32700;
    static constexpr int kBranchSlots = 8;

private:
    // `korean` is our UTF-8 literal; `quoted` is the user's text (ANSI bytes), put after either text
    // as it is, so that no conversion touches it.
    int16_t fail(int column, int row, const std::string& english, const std::string& korean);
    int16_t failHere(const std::string& english, const std::string& korean, const std::string& quoted = {});
    void showErrorCell(int column, int row);
    void message(const std::string& english, const std::string& korean, const std::string& title);
    std::filesystem::path inFolder(const char* name) const { return folder_ / name; }

    // Tracing helpers.
    LadderCell& cell(int row, int column) { return grid_.at(row, column); }
    int nodeNet(int row, int column) const { return grid_.peek(row, column).Net; }
    bool traced(int row, int column) const;
    void setTraced(int row, int column);
    int16_t record(int row, int column, int inNet, int outNet);
    int16_t newNet(int row, int column);

    // Emission helpers.
    void RemoveElement(std::size_t k);
    bool PushBranch(int net);
    int PopBranch();
    void AppendMcsContacts();

    // Pass helpers.
    int16_t pass1();
    int16_t pass2();
    int16_t pass3();
    void fillWatchComments();
    void roundColumnForLayout();

    // Checking helpers.
    void writeList(const std::string& text);
    std::string restOfLine() const;
    bool markUsage(char area, int n);
    void setMonitor(int address, int bit, int area);
    void setMonitorAddress(int address);
    void setMonitorArea(int area);
    int16_t takeXBit(std::string& x, bool saveBuffer);
    int16_t checkTimerOperand(char letter, bool digitCheck = true);
    int16_t wordDestination(const std::string& operand, bool doubleWord);
    int16_t doubleWordConstant(const std::string& operand);
    int16_t notPointer(const std::string& operand);

    LadderGrid& grid_;
    LadderViewState& view_;
    RelayUsageTable& usage_;
    const LadderTarget& target_;
    AliasTableAccess& aliases_;
    LadderHost& host_;
    const ProductTexts& product_;
    std::filesystem::path folder_;

    std::vector<int8_t> tracedFlag_;
    std::vector<int8_t> queuedFlag_;
    std::vector<std::pair<int, int>> workStack_; // (column, row)
    std::vector<int> netEndCount_, netInputCount_, netUseCount_;
    int branchStack_[kBranchSlots + 1] = {};
    int openBranches_ = 0;
    std::ofstream klout2_;
};

} // namespace kq::ladder
