// What a preprocessor run knows about defines, constants, the device and its open conditional
// blocks, and the conditional directives that update the blocks.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kq::edt {

class CEdtPreprocState {
public:
    // Values of a block's entry in ZCVList.
    static constexpr long kActive = 1;   // the current branch passes
    static constexpr long kWaiting = 2;  // no branch has passed yet
    static constexpr long kFinished = 3; // a branch has passed; the rest are dropped

    explicit CEdtPreprocState(int codePage) : codePage_(codePage) {}
    virtual ~CEdtPreprocState();

    // #ifdef, #ifndef, #else, #elseifdef, #elseifndef, #endif: true when the line is one of them
    // (names as written, before defines are replaced); `error` gets the three-field error or "".
    bool HandleBlockDirective(const std::string& line, std::string& error);
    // #if and #elseif, whose conditions see defines replaced.
    bool HandleIfDirective(const std::string& line, std::string& error);
    bool EvaluateIfCondition(const std::string& condition, bool& error) const;

    // Every open block is in its passing branch.
    bool IsActive() const;

    std::vector<std::string> defineNames;
    std::vector<std::string> defineValues;
    std::unordered_set<std::string> defineMap;                     // lower-cased, with or without value
    std::unordered_map<std::string, long> mapLoNEKDWordToNIKDWord; // lower-cased constant -> value
    std::vector<long> ZCVList;
    std::vector<bool> elseSeen;
    std::string deviceName;

protected:
    std::string Lower(std::string_view text) const;
    int codePage_;

private:
    bool IsDefined(const std::string& name) const { return defineMap.count(Lower(name)) != 0; }
    bool InnermostElseSeen() const { return !elseSeen.empty() && elseSeen.back(); }
    void OpenBlock(long value);
    // Moves the innermost block to its next branch; `passes` says whether that branch may pass.
    void NextBranch(bool passes);

    std::size_t inactiveBlocks_ = 0; // entries of ZCVList that are not kActive
};

} // namespace kq::edt
