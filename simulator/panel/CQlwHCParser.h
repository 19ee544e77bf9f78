// CQlwHCParser: turns the panel command stream into commands one byte at a time: a name, its
// parameters, a raw copy of the command's bytes and a running 8-bit checksum.
#pragma once

#include "framework/CRevolver.h"
#include "platform/Clock.h"
#include "simulator/panel/PanelKeyword.h"

#include <memory>
#include <string>
#include <vector>

namespace kq {

// One parameter. Kind 100: quoted text ("Braced"), 101: bare token ("Naked"), 102: nothing
// between two commas ("Feeble").
class CQlwHCParam {
public:
    enum Kind : int { kBraced = 100, kNaked = 101, kFeeble = 102 };
    CQlwHCParam(int kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    virtual ~CQlwHCParam() = default;

    int GetKind() const { return kind_; }
    const std::string& GetText() const { return text_; }
    // "Naked[100]": how the last command's parameters are shown to a developer.
    std::string Describe() const;

private:
    int kind_;
    std::string text_;
};

// The parameters of the command being read, the reason of a parameter error, and the command id
// that the end-of-command step stores.
class CQlwHCParamArray {
public:
    virtual ~CQlwHCParamArray() = default;

    int GetParamCount() const { return static_cast<int>(params_.size()); }
    const CQlwHCParam& GetParam(int index) const { return *params_[static_cast<std::size_t>(index)]; }
    void AddParam(int kind, std::string text) {
        params_.push_back(std::make_unique<CQlwHCParam>(kind, std::move(text)));
    }
    void RemoveAllParams() { params_.clear(); }

    std::string errorDetail;
    int commandId = 999;

private:
    std::vector<std::unique_ptr<CQlwHCParam>> params_;
};

class CQlwHCParser : public CQlwHCParamArray {
public:
    enum State : int {
        kName = 100,
        kBetween = 101,
        kToken = 102,
        kString = 103,
        kAfterString = 104,
        kIdle = 106
    };
    // The longest name, the raw copy kept of one command, the longest token or quoted text, and
    // the quiet gap after which a half-received command is abandoned.
    static constexpr int kMaxNameLength = 32;
    static constexpr int kRawBufferBytes = 1000;
    static constexpr int kMaxTokenBytes = 1024;
    static constexpr std::int64_t kGapResetMs = 3500;

    explicit CQlwHCParser(platform::Clock& clock) : clock_(clock) {}
    ~CQlwHCParser() override = default;

    // Parses one byte; FALSE only for an empty token in the token state, which cannot happen.
    bool THCParseMBCS(unsigned char c, int execute);
    void HCPInitialize();
    static bool IsCommandTerminator(char c) { return c == ';' || c == '/'; }

    // Number and text reading of parameter `index` (Part of validation; see ParamReading.cpp).
    bool ExpandKeyword(int index, int* value, bool required, int defaultValue);
    bool ExpandText(int index, std::string* text, bool required, const std::string& defaultText,
                    bool substituteVariables);
    // The parameters' descriptions joined by "/".
    std::string GetRawCommandText() const;

    int GetState() const { return state_; }
    const std::string& GetName() const { return name_; }
    std::string GetRawBytes() const { return raw_.ToBytes(); }
    void ClearRawBuffer() { raw_.Clear(); }
    int GetRunningChecksum() const { return checksum_; }
    int checksumPending = 0;

protected:
    // The end of a command: the engine looks it up, checks and runs it, then resets the parser.
    virtual void AsHCPFinish(int reset, int execute) = 0;
    // The engine's variable of that lower-case name, or null.
    virtual const std::string* FindVariable(const std::string& name) const = 0;
    platform::Clock& clock_;

private:
    void finishParam(int kind, unsigned char c, int execute);
    void endCommand(int execute);
    bool appendToken(unsigned char c);

    int state_ = kIdle;
    std::string name_;
    std::string token_;
    CRevolver raw_;
    int checksum_ = 0;
    std::int64_t lastByteTick_ = 0;
    bool anyByteYet_ = false;
};

// The text of a finished token: "U::" followed by hexadecimal pairs is UTF-16 little-endian text
// turned into the code page; any other token is its bytes.
std::string HCTokenToText(const std::string& token);

} // namespace kq
