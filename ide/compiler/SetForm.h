// The forms of the SET statement as rows: the keyword, the register its line sets, its operands
// with their kinds and the values each refuses. SetStatement reads every form by the same steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// The operands of one SET line as far as they are read, for the checks of later ones.
struct SetOperands {
    CompilerState& st;
    std::vector<std::string> token;
    std::vector<double> value; // the token's value, as the declaring statements read a number

    double last() const { return value.back(); }
};

// The operand (or the line) is refused with the message pair when `when` holds. With `namesToken`
// the English text ends with the token and the Korean text starts with it.
struct SetRefusal {
    bool (*when)(const SetOperands&);
    const char* english;
    const char* korean;
    bool namesToken = false;
};

// How an operand's token becomes the text of the line.
enum class SetRead : std::uint8_t {
    Constant,         // a literal operand
    Expression,       // the token compiled alone; a failure is named by the operand's message pair
    ConstantOrQuoted, // a literal operand, or one character between quotes (its code)
    OnOff,            // ON or OFF, written b01 or b00
    NumberOnly,       // only its value counts; nothing is written
};

// Whether the operand may be left out, and how its absence is told.
enum class SetEnds : std::uint8_t {
    Never,        // it must stand, after a comma
    AtLineEnd,    // the line may end before its comma: `absent` is written and no end check follows
    WithoutComma, // anything but a comma ends the operands: `absent` is written
};

constexpr const char* kSetCommaEnglish = "Syntax Error at SET command. Can't find comma";
constexpr const char* kSetCommaKorean = "문법에러입니다. 코머를 찾을 수 없습니다.";

struct SetOperand {
    SetRead read = SetRead::Constant;
    std::vector<SetRefusal> refusals = {};
    // The refusals (and the note) look at the token before it is taken as an operand, so that they
    // speak first; otherwise after.
    bool checkFirst = false;
    // What the operand sets in the compiler state besides the line, when its checks pass.
    void (*note)(CompilerState&, const std::string& token) = nullptr;
    const char* english = nullptr; // Expression: the pair that names a token that is no operand
    const char* korean = nullptr;
    const char* commaEnglish = kSetCommaEnglish; // the pair for a missing comma in front of it
    const char* commaKorean = kSetCommaKorean;
    SetEnds ends = SetEnds::Never;
    const char* absent = nullptr;
};

struct SetForm {
    const char* word;
    const char* code; // the register that "SET code,operands" sets; null: the form writes no SET line
    std::vector<SetOperand> operands;
    // Before the operands; -1 (with the pair set) ends the statement.
    std::int16_t (*start)(CompilerState&) = nullptr;
    // After the operands: the text of one more operand (a buffer the form reserves), or nothing
    // with the pair set.
    std::optional<std::string> (*finish)(SetOperands&) = nullptr;
    // Checks made once the line is written: they fail the statement all the same.
    std::vector<SetRefusal> afterWrite = {};
};

// The form of a SET keyword; null when there is none.
const SetForm* FindSetForm(const std::string& word);

} // namespace kq::Compile
