// Whole runs: the file format, include expansion and lookup, and what a failed run leaves.
#include "PreprocTestSupport.h"

#include "editor/preprocessor/Preprocess.h"
#include "editor/preprocessor/PreprocessRecord.h"

#include <algorithm>
#include <filesystem>

namespace kq::edt::test {
namespace {

class PreprocessRun : public PreprocTest {};

// The worked example of the file format: an include, a blank line, a device constant, a remark
// and a define used in the editor's text.
TEST_F(PreprocessRun, WorkedExample) {
    file("proj/defs.bas", "#define LIMIT 10\ndim b as byte");
    ASSERT_EQ(run("#include \"defs.bas\"\n\nconst device = QM520\ndim a as integer    ' counter\na = LIMIT"),
              "");
    EXPECT_EQ(output(), crlf({"%file alias", "F00=*", "F01=" + key("proj/defs.bas"), "%preprocessed source",
                              "F01000002dim b as byte", "F00000003const device = QM520",
                              "F00000004dim a as integer", "F00000005a = 10"}));
}

TEST_F(PreprocessRun, ProgramWithoutEmittedLinesEndsWithTheSectionHead) {
    ASSERT_EQ(run("\n' remark\n#define X\n#ifdef X\n#endif\n   "), "");
    EXPECT_EQ(output(), "%file alias\r\nF00=*\r\n%preprocessed source\r\n");
}

TEST_F(PreprocessRun, CrLfOrALoneLfEndsALineALoneCrStays) {
    CEdtSystemLibrary lib;
    ASSERT_EQ(RunPreprocessor("a = 1\nb = 2\rc\r\nd\n", outputPath(), "", lib, 949), "");
    EXPECT_EQ(output(), editorOnly({"F00000001a = 1", "F00000002b = 2\rc", "F00000003d"}));
}

// An include written by a Linux editor ends its lines with LF alone: the run must be the one that
// the same file with CR LF ends gives, its lines numbered alike.
TEST_F(PreprocessRun, IncludeWithLfEndsRunsAsWithCrLf) {
    const struct {
        const char* name;
        std::string include;
        std::string record; // of the CR LF run
    } cases[] = {
        {"plain", "dim a as integer\na = 5\n", ""},
        {"errorOnSecondLine", "a = 5\n#endif\n", expectedError(7, key("proj/inc.bas"), 2)},
        {"remarkFirst", "' set a\na = 5\n", ""},
        // A remark in UTF-8 whose last byte is a lead byte of 949: the line end is still one.
        {"leadByteBeforeTheLineEnd", "' \xED\x91\x9C\na = 5\n", ""},
    };
    for (const auto& c : cases) {
        std::string records[2];
        std::string outputs[2];
        for (int lf = 0; lf < 2; ++lf) {
            std::filesystem::remove(outputPath());
            dir.write("proj/inc.bas", lf ? c.include : src(c.include));
            records[lf] = run("dim b as byte\n#include \"inc.bas\"\nb = 1");
            outputs[lf] = written() ? output() : "";
        }
        EXPECT_EQ(records[0], c.record) << c.name;
        EXPECT_EQ(records[1], records[0]) << c.name;
        EXPECT_EQ(outputs[1], outputs[0]) << c.name;
    }
}

TEST_F(PreprocessRun, EditorTextEndsAtNulByte) {
    CEdtSystemLibrary lib;
    ASSERT_EQ(RunPreprocessor(std::string("a = 1\r\nb\0c\r\nd", 13), outputPath(), "", lib, 949), "");
    EXPECT_EQ(output(), editorOnly({"F00000001a = 1", "F00000002b"}));
}

TEST_F(PreprocessRun, FileIncludedTwiceKeepsItsNumber) {
    file("proj/a.bas", "a1\na2");
    file("proj/sub/b.bas", "#include \"../a.bas\"\nb2");
    ASSERT_EQ(run("#include \"a.bas\"\n#include \"sub/b.bas\"\n#INCLUDE \"a.bas\"\nz"), "");
    EXPECT_EQ(output(),
              crlf({"%file alias", "F00=*", "F01=" + key("proj/a.bas"), "F02=" + key("proj/sub/b.bas"),
                    "%preprocessed source", "F01000001a1", "F01000002a2", "F01000001a1", "F01000002a2",
                    "F02000002b2", "F01000001a1", "F01000002a2", "F00000004z"}));
}

TEST_F(PreprocessRun, SlashAndBackslashNameTheSameFile) {
    file("proj/sub/defs.bas", "d");
    ASSERT_EQ(run("#include \"sub/defs.bas\"\n#include \"sub\\defs.bas\" ' same"), "");
    EXPECT_EQ(output(), crlf({"%file alias", "F00=*", "F01=" + key("proj/sub/defs.bas"),
                              "%preprocessed source", "F01000001d", "F01000001d"}));
}

// Relative names: the including file's folder (the output folder for the editor's text) first,
// then the system library's folder.
TEST_F(PreprocessRun, RelativeIncludeLookup) {
    sysLibPath = path("lib/vzcbslib.bas");
    file("lib/vzcbslib.bas", "");
    file("lib/common.bas", "lib common");
    file("lib/only.bas", "lib only");
    file("proj/common.bas", "proj common");
    file("other/inc.bas", "#include \"common.bas\"\n#include \"local.bas\"");
    file("other/local.bas", "other local");
    ASSERT_EQ(
        run("#include \"common.bas\"\n#include \"only.bas\"\n#include \"" + path("other/inc.bas") + "\""),
        "");
    EXPECT_EQ(output(),
              crlf({"%file alias", "F00=*", "F01=" + key("proj/common.bas"), "F02=" + key("lib/only.bas"),
                    "F03=" + key("other/inc.bas"), "F04=" + key("lib/common.bas"),
                    "F05=" + key("other/local.bas"), "%preprocessed source", "F01000001proj common",
                    "F02000001lib only", "F04000001lib common", "F05000001other local"}));
}

TEST_F(PreprocessRun, BlockMaySpanFiles) {
    file("proj/open.bas", "#ifdef NOTSET\nhidden");
    ASSERT_EQ(run("#include \"open.bas\"\nalso hidden\n#else\nshown\n#endif"), "");
    EXPECT_EQ(output(), crlf({"%file alias", "F00=*", "F01=" + key("proj/open.bas"), "%preprocessed source",
                              "F00000004shown"}));
}

TEST_F(PreprocessRun, IncludeLikeLinesThatAreNotIncludes) {
    ASSERT_EQ(run("#include  \"defs.bas\"\n#include defs.bas"), "");
    EXPECT_EQ(output(), editorOnly({"F00000001#include  \"defs.bas\"", "F00000002#include defs.bas"}));
}

TEST_F(PreprocessRun, OutputFolderIsCreated) {
    const std::string out = path("new/deeper/prog.$$$");
    CEdtSystemLibrary lib;
    ASSERT_EQ(RunPreprocessor(src("x"), out, "", lib, 949), "");
    EXPECT_EQ(kq::testing::readFile(out), editorOnly({"F00000001x"}));
}

// Files whose names differ only in case share one key, so on Linux they share a number and the
// loop check; each include still reads the file it names.
TEST_F(PreprocessRun, NamesDifferingInCaseShareOneKey) {
    file("proj/Defs.bas", "upper");
    file("proj/defs.bas", "lower");
    file("proj/A.bas", "#include \"a.bas\"");
    file("proj/a.bas", "x");
    ASSERT_EQ(run("#include \"Defs.bas\"\n#include \"defs.bas\""), "");
    EXPECT_EQ(output(), crlf({"%file alias", "F00=*", "F01=" + key("proj/defs.bas"), "%preprocessed source",
                              "F01000001upper", "F01000001lower"}));
    EXPECT_EQ(run("#include \"A.bas\""), expectedError(4, key("proj/a.bas"), 1));
}

// An include names its file in the code page, the disk in UTF-8: the file is found under the name
// as written, even where a trail byte is 0x5C, and its key is code-page text lower-cased in ASCII
// only, so names differing in case still share one key.
TEST_F(PreprocessRun, IncludeNamesInTheCodePage) {
    file("proj/한글.bas", "k");
    file("proj/한A.bas", "upper");
    file("proj/한a.bas", "lower");
    ASSERT_EQ(run(toCp949("#include \"한글.bas\"\n#include \"한A.bas\"\n#include \"한a.bas\"")), "");
    EXPECT_EQ(output(), crlf({"%file alias", "F00=*", "F01=" + lowerAscii(toCp949(path("proj/한글.bas"))),
                              "F02=" + lowerAscii(toCp949(path("proj/한a.bas"))), "%preprocessed source",
                              "F01000001k", "F02000001upper", "F02000001lower"}));
}

TEST_F(PreprocessRun, IncludeNameWithTrailByte5C) {
    file("proj/表.bas", "t"); // 95 5C in code page 932
    file("proj/sub/表.bas", "s");
    ASSERT_EQ(run(toCp932("#include \"表.bas\"\n#include \"sub\\表.bas\""), 932), "");
    EXPECT_EQ(output(), crlf({"%file alias", "F00=*", "F01=" + lowerAscii(toCp932(path("proj/表.bas"))),
                              "F02=" + lowerAscii(toCp932(path("proj/sub/表.bas"))), "%preprocessed source",
                              "F01000001t", "F02000001s"}));
}

// An ASCII include beside a project in a Korean folder: found, keyed and named in messages as the
// code page writes the folder.
TEST_F(PreprocessRun, IncludesOfAProjectInAKoreanFolder) {
    file("프로젝트/Defs.bas", "d");
    const std::string out = path("프로젝트/prog.$$$");
    ASSERT_EQ(RunPreprocessor(src("#include \"Defs.bas\""), out, "", library, 949), "");
    EXPECT_EQ(kq::testing::readFile(out),
              crlf({"%file alias", "F00=*", "F01=" + lowerAscii(toCp949(path("프로젝트/Defs.bas"))),
                    "%preprocessed source", "F01000001d"}));
    EXPECT_EQ(RunPreprocessor(src(toCp949("#include \"없음.bas\"")), out, "", library, 949),
              expectedSubFileError(toCp949(path("프로젝트/없음.bas")), "*", 1));
}

// A failed run writes nothing: an earlier output stays byte for byte.
TEST_F(PreprocessRun, FailedRunLeavesEarlierFile) {
    ASSERT_EQ(run("first"), "");
    const std::string before = output();
    EXPECT_EQ(run("#if 1\nsecond"), expectedError(8));
    EXPECT_EQ(output(), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("proj")), {}), 1); // no stray file
}

struct IncludeErrorCase {
    const char* name;
    std::string program;
    std::vector<std::pair<std::string, std::string>> files;
    int error;
    std::string keyFile; // "" for the editor's text
    long line;
};
std::ostream& operator<<(std::ostream& os, const IncludeErrorCase& c) {
    return os << c.name;
}

class IncludeErrors : public PreprocTest, public ::testing::WithParamInterface<IncludeErrorCase> {};

TEST_P(IncludeErrors, WholeRecordAndNoFile) {
    const auto& c = GetParam();
    for (const auto& [name, text] : c.files)
        file(name, text);
    EXPECT_EQ(run(c.program), expectedError(c.error, c.keyFile.empty() ? "*" : key(c.keyFile), c.line));
    EXPECT_FALSE(written());
}

INSTANTIATE_TEST_SUITE_P(
    Includes, IncludeErrors,
    ::testing::Values(
        IncludeErrorCase{"NoClosingQuote", "x\n#include \"defs.bas", {}, 1, "", 2},
        IncludeErrorCase{"QuoteInName", "#include \"it's.bas\"", {{"proj/it's.bas", "x"}}, 1, "", 1},
        IncludeErrorCase{"EmptyAfterQuote", "#include \"", {}, 1, "", 1},
        IncludeErrorCase{"Loop",
                         "#include \"a.bas\"",
                         {{"proj/a.bas", "#include \"b.bas\""}, {"proj/b.bas", "\n#include \"a.bas\""}},
                         4,
                         "proj/b.bas",
                         2},
        IncludeErrorCase{"SelfInclude",
                         "#include \"a.bas\"",
                         {{"proj/a.bas", "ok\n#include \"a.bas\""}},
                         4,
                         "proj/a.bas",
                         2},
        IncludeErrorCase{"ErrorInIncludedFileNamesThatFile",
                         "#include \"sub/Defs.bas\"\nok",
                         {{"proj/sub/Defs.bas", "1\n2\n3\n4\n5\n6\n#endif"}},
                         7,
                         "proj/sub/defs.bas",
                         7},
        IncludeErrorCase{
            "ErrorAfterIncludeNamesTheEditor", "#include \"d.bas\"\n#else", {{"proj/d.bas", "d"}}, 9, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreprocessRun, MissingFileEvenInDroppedBranch) {
    EXPECT_EQ(run("#if 0\n#include \"gone.bas\"\n#endif"),
              expectedSubFileError(path("proj/gone.bas"), "*", 2));
    file("proj/inc.bas", "#include \"/nonexistent/x.bas\"");
    EXPECT_EQ(run("#include \"inc.bas\""),
              expectedSubFileError("/nonexistent/x.bas", key("proj/inc.bas"), 1));
    // A path too long to form has no full path: the message names none.
    EXPECT_EQ(run("\n#include \"" + std::string(5000, 'a') + ".bas\""), expectedSubFileError("", "*", 2));
    EXPECT_FALSE(written());
}

TEST_F(PreprocessRun, FolderIsNotAReadableInclude) {
    std::filesystem::create_directories(path("proj/dir.bas"));
    EXPECT_EQ(run("#include \"dir.bas\""), expectedSubFileError(path("proj/dir.bas"), "*", 1));
}

// File numbers are two digits and 99 is the library's: 98 included files fit, one more is refused.
TEST_F(PreprocessRun, NinetyNinthIncludedFileIsRefused) {
    std::string program;
    std::vector<std::string> expected = {"%file alias", "F00=*"};
    for (int n = 1; n <= 98; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = cat("proj/f", number, ".bas");
        file(name, cat("line", number));
        program += cat("#include \"f", number, ".bas\"\n");
        expected.push_back(cat("F", n < 10 ? "0" : "", number, "=", key(name)));
    }
    expected.push_back("%preprocessed source");
    for (int n = 1; n <= 98; ++n)
        expected.push_back(cat("F", n < 10 ? "0" : "", std::to_string(n), "000001line", std::to_string(n)));
    ASSERT_EQ(run(program), "");
    std::string whole;
    for (std::size_t i = 0; i < expected.size(); ++i)
        whole += (i ? "\r\n" : "") + expected[i];
    EXPECT_EQ(output(), whole);

    file("proj/f99.bas", "line99");
    EXPECT_EQ(run(program + "#include \"f1.bas\"\n#include \"f99.bas\""), expectedError(22, "*", 100));
}

TEST_F(PreprocessRun, UnwritableOutputIsError2) {
    std::filesystem::create_directories(outputPath()); // a folder where the file should go
    EXPECT_EQ(run("x"), expectedError(2));
    EXPECT_TRUE(std::filesystem::is_directory(outputPath()));
}

// Every message of the table, Korean in code page 949; errors 17 and 19 do not exist.
TEST(PreprocessRecord, MessageTable) {
    for (int n = 1; n <= 22; ++n) {
        if (n == 17 || n == 19)
            EXPECT_EQ(preprocessError(n), "") << n;
        else
            EXPECT_EQ(preprocessError(n), expectedError(n)) << n;
    }
    EXPECT_EQ(subFileError("/p/x.bas") + "|*|3", expectedSubFileError("/p/x.bas", "*", 3));
}

} // namespace
} // namespace kq::edt::test
