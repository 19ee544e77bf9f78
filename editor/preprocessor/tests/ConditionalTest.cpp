// Conditional blocks: which branches pass, how conditions compare, and every directive error.
#include "PreprocTestSupport.h"

namespace kq::edt::test {
namespace {

class Conditional : public PreprocTest, public ::testing::WithParamInterface<ProgramCase> {};

// One body serves both tables below. GoogleTest builds the full test name from the table's prefix
// and the case name, so case names must be unique within a table and free of spaces and
// punctuation.
TEST_P(Conditional, WholeFileOrRecord) {
    checkProgram(*this, GetParam());
}

// These programs succeed. Names match in either case, so "#ifndef debug" fails once DEBUG is
// defined, and a const does not count as a define. A number alone passes when its value is not
// zero: 007 passes, 000 does not. After one branch has passed, the later ones are dropped even if
// their condition holds, and a block inside a dropped branch stays dropped whatever its own
// condition says.
INSTANTIATE_TEST_SUITE_P(
    Branches, Conditional,
    ::testing::Values(
        ProgramCase{"IfdefAndIfndef",
                    "#define DEBUG\n#ifdef DEBUG\na\n#endif\n#ifndef debug\nb\n#endif",
                    {"F00000003a"}},
        ProgramCase{"IfdefOfDefineWithValue", "#define DEBUG 1\n#ifdef DEBUG\na\n#endif", {"F00000003a"}},
        ProgramCase{"ConstantIsNotADefine",
                    "const DEBUG = 1\n#ifdef DEBUG\na\n#else\nb\n#endif",
                    {"F00000001const DEBUG = 1", "F00000005b"}},
        ProgramCase{"NumbersAlone",
                    "#if 1\na\n#endif\n#if 0\nb\n#endif\n#if 007\nc\n#endif\n#if 000\nd\n#endif",
                    {"F00000002a", "F00000008c"}},
        ProgramCase{
            "ConstantComparisons",
            "const LEVEL = 3\n#if LEVEL >= 2\na\n#endif\n#if LEVEL = 2\nb\n#endif\n#if 2 < level\nc\n#endif"
            "\n#if LEVEL <> 3\nd\n#endif\n#if LEVEL <= 3\ne\n#endif\n#if LEVEL > 3\nf\n#endif",
            {"F00000001const LEVEL = 3", "F00000003a", "F00000009c", "F00000015e"}},
        ProgramCase{"DefineSeenByIf", "#define LEVEL 3\n#if LEVEL = 3\na\n#endif", {"F00000003a"}},
        ProgramCase{"EmptySideIsZero", "#if = 0\na\n#endif", {"F00000002a"}},
        ProgramCase{
            "Device",
            "const device = QM520\n#if device = QM520\na\n#endif\n#if device = 520\nb\n#endif\n"
            "#if DEVICE = qm520\nc\n#endif\n#if device = QM580\nd\n#endif\n#if device <> QM520\ne\n#endif",
            {"F00000001const device = QM520", "F00000003a", "F00000006b", "F00000009c", "F00000015e"}},
        ProgramCase{"FirstPassingBranchOnly",
                    "#if 0\na\n#elseif 1\nb\n#elseif 1\nc\n#else\nd\n#endif",
                    {"F00000004b"}},
        ProgramCase{"ElseAfterNoBranchPassed", "#if 0\na\n#elseif 0\nb\n#else\nc\n#endif", {"F00000006c"}},
        ProgramCase{
            "ElseifdefAndElseifndef",
            "#define A\n#if 0\n#elseifdef A\na\n#endif\n#if 0\n#elseifndef A\nb\n#elseifndef B\nc\n#endif",
            {"F00000004a", "F00000010c"}},
        ProgramCase{"NestedElses", "#if 1\n#if 0\na\n#else\nb\n#endif\n#else\nc\n#endif", {"F00000005b"}},
        ProgramCase{
            "InnerBlockOfDroppedBranchStaysDropped", "#if 0\n#if 1\na\n#endif\n#endif\nz", {"F00000006z"}},
        ProgramCase{"ElseWithRemarkIsElse", "#if 0\na\n#else ' other\nb\n#endif", {"F00000004b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// These cases fix which error wins. A bad #ifdef name is reported even inside a dropped block. A
// top-level #elseif has its condition evaluated before its position is checked, so "#elseif x"
// gives 16 and "#elseif 1" gives 20. #elseifdef gives 13 with no open block but 11 after #else,
// while #else gives 9 in both situations. A block left open is noticed only after the whole text,
// so it has no line and expects 0.
INSTANTIATE_TEST_SUITE_P(
    Errors, Conditional,
    ::testing::Values(
        ProgramCase{"IfdefBadName", "#ifdef 9x\n#endif", {}, 6, 1},
        ProgramCase{"IfdefBadNameInDroppedBlock", "#if 0\n#ifdef 9x\n#endif\n#endif", {}, 6, 2},
        ProgramCase{"NeedlessEndif", "a\n#endif", {}, 7, 2},
        ProgramCase{"BlockLeftOpen", "#if 1\na", {}, 8, 0}, ProgramCase{"NeedlessElse", "#else", {}, 9, 1},
        ProgramCase{"SecondElse", "#if 1\n#else\n#else\n#endif", {}, 9, 3},
        ProgramCase{"IfndefBadName", "#ifndef a-b", {}, 10, 1},
        ProgramCase{"ElseifdefAfterElse", "#if 1\n#else\n#elseifdef X\n#endif", {}, 11, 3},
        ProgramCase{"ElseifdefBadName", "#if 1\n#elseifdef 1x\n#endif", {}, 11, 2},
        ProgramCase{"ElseifndefAfterElse", "#if 1\n#else\n#elseifndef X\n#endif", {}, 12, 3},
        ProgramCase{"ElseifndefBadName", "#if 1\n#elseifndef 1x\n#endif", {}, 12, 2},
        ProgramCase{"NeedlessElseifdef", "#elseifdef X", {}, 13, 1},
        ProgramCase{"NeedlessElseifndef", "#elseifndef X", {}, 14, 1},
        ProgramCase{"IfUnknownName", "#if x\n#endif", {}, 16, 1},
        ProgramCase{"IfWrongOperator", "const LEVEL = 3\n#if LEVEL => 2\n#endif", {}, 16, 2},
        ProgramCase{"IfParenthesised", "const LEVEL = 3\n#if (LEVEL = 3)\n#endif", {}, 16, 2},
        ProgramCase{"IfTwoComparisons",
                    "const LEVEL = 3\nconst MODE = 1\n#if LEVEL = 3 and MODE = 1\n#endif",
                    {},
                    16,
                    3},
        ProgramCase{"DeviceWithoutConstant", "#if device = QM520\n#endif", {}, 16, 1},
        ProgramCase{
            "DeviceLeftUnsetByBadValue", "const device = QM-520\n#if device = QM520\n#endif", {}, 16, 2},
        ProgramCase{"BadElseifCondition", "#if 1\n#elseif x\n#endif", {}, 16, 2},
        ProgramCase{"TopLevelElseifEvaluatesFirst", "#elseif x", {}, 16, 1},
        ProgramCase{"TopLevelElseif", "#elseif 1", {}, 20, 1},
        ProgramCase{"ElseifAfterElse", "#if 1\n#else\n#elseif 1\n#endif", {}, 20, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kq::edt::test
