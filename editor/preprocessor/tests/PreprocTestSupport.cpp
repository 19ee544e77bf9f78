// What the preprocessor tests share.
#include "PreprocTestSupport.h"

#include "editor/preprocessor/Preprocess.h"

#include <iconv.h>
#include <map>
#include <stdexcept>

namespace kq::edt::test {

// Builds the inputs and expected results of the preprocessor tests, so that a test can compare a
// whole error record or a whole output file byte for byte. Program text is written with "\n" and
// gets its CR LF ends just before a run, while the messages are held in UTF-8 and converted to
// code page 949 when an expected record is put together. A program case passes through both paths:
// it is run in the fixture's folder, then checked against either the expected file or the expected
// record.
std::string src(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

// CR LF goes between the lines only, so the last one has no line end and an empty list gives an
// empty string.
std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    bool first = true;
    for (const auto& line : lines) {
        if (!first)
            out += "\r\n";
        out += line;
        first = false;
    }
    return out;
}

static std::string convert(const char* to, const char* from, std::string_view text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    // iconv takes a pointer to non-const input, hence the copy.
    std::string in(text);
    // Room for one call to convert everything: 10 input bytes get 56 output bytes.
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Closed before the result is tested, so the throw below does not leak the descriptor.
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        throw std::runtime_error("iconv");
    // outLeft counts the unused bytes at the end; cutting them removes the NUL filling.
    out.resize(out.size() - outLeft);
    return out;
}

std::string toCp949(std::string_view utf8) {
    return convert("CP949", "UTF-8", utf8);
}
std::string toCp932(std::string_view utf8) {
    return convert("CP932", "UTF-8", utf8);
}
std::string toUtf8FromCp949(std::string_view cp949) {
    return convert("UTF-8", "CP949", cp949);
}

// Changes only the bytes A to Z, whatever the locale, so bytes from 0x80 up keep their value.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

namespace {
// Built on the first call and kept until the process ends, so references into it stay valid.
// Numbers 17 and 19 have no entry, and at() throws std::out_of_range for them.
const std::map<int, std::pair<std::string, std::string>>& table() {
    static const std::map<int, std::pair<std::string, std::string>> t = {
        {1, {"'#include'문이 올바르지 않습니다.", "The '#include' statement is incorrect."}},
        {2, {"Preprocess 결과를 파일에 저장할 수 없습니다.", "Cannot save the preprocessed result to file."}},
        {3,
         {"다음 서브 파일을 디스크로부터 읽을 수 없습니다.\r\n<<SFHNLGFLPath>>",
          "Cannot read the following sub-file from disk.\r\n<<SFHNLGFLPath>>"}},
        {4, {"#include 무한 루프 오류가 발생했습니다.", "Error of #include unlimited loop."}},
        {5, {"#define 문이 잘못되었습니다.", "Incorrect #define statement."}},
        {6, {"#ifdef 문이 잘못되었습니다.", "Incorrect #ifdef statement."}},
        {7, {"불필요한 #endif 문이 발견되었습니다.", "Needless #endif statement was found."}},
        {8, {"#endif 문이 필요합니다.", "The #endif statement is needed."}},
        {9, {"불필요한 #else 문이 발견되었습니다.", "Needless #else statement was found."}},
        {10, {"#ifndef 문이 잘못되었습니다.", "Incorrect #ifndef statement."}},
        {11, {"#elseifdef 문이 잘못되었습니다.", "Incorrect #elseifdef statement."}},
        {12, {"#elseifndef 문이 잘못되었습니다.", "Incorrect #elseifndef statement."}},
        {13, {"불필요한 #elseifdef 문이 발견되었습니다.", "Needless #elseifdef statement was found."}},
        {14, {"불필요한 #elseifndef 문이 발견되었습니다.", "Needless #elseifndef statement was found."}},
        {15, {"#define 문이 중복 정의되었습니다.", "#define statement redefinition."}},
        {16, {"#if 문이 잘못되었습니다.", "Incorrect #if statement."}},
        {18, {"const 문이 중복 정의되었습니다.", "const statement redefinition."}},
        {20, {"#elseif 문이 잘못되었습니다.", "Incorrect #elseif statement."}},
        {21, {"System Library를 인식할 수 없습니다.", "Cannot recognize System Library."}},
        {22, {"포함된 파일이 너무 많습니다.", "Too many included files."}},
    };
    return t;
}
} // namespace

// Fields are number, Korean, English. Only the Korean one needs converting, as the English texts
// are plain ASCII.
std::string expectedError(int number) {
    const auto& [korean, english] = table().at(number);
    return std::to_string(number) + "|" + toCp949(korean) + "|" + english;
}

std::string expectedError(int number, std::string_view key, long line) {
    return expectedError(number) + "|" + std::string(key) + "|" + std::to_string(line);
}

std::string expectedSubFileError(std::string_view path, std::string_view key, long line) {
    std::string text = expectedError(3);
    const std::string placeholder = "<<SFHNLGFLPath>>";
    // Both language texts hold the placeholder, so one replacement is not enough. The path goes in
    // as given, so a non-ASCII one must already be in the code page.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder))
        text.replace(at, placeholder.size(), path);
    return text + "|" + std::string(key) + "|" + std::to_string(line);
}

std::string PreprocTest::run(std::string_view text, int codePage) {
    return RunPreprocessor(src(text), outputPath(), sysLibPath, library, codePage);
}

std::string PreprocTest::editorOnly(std::initializer_list<std::string> records) {
    return editorOnly(std::vector<std::string>(records));
}

// The section head keeps its CR LF even without records, while the last record has none.
std::string PreprocTest::editorOnly(const std::vector<std::string>& records) {
    std::string out = crlf({"%file alias", "F00=*", "%preprocessed source"}) + "\r\n";
    bool first = true;
    for (const auto& r : records) {
        if (!first)
            out += "\r\n";
        out += r;
        first = false;
    }
    return out;
}

// Needs a folder without earlier output, because a failing case also checks that no file exists.
void checkProgram(PreprocTest& fixture, const ProgramCase& c) {
    const std::string record = fixture.run(c.program);
    if (c.error == 0) {
        EXPECT_EQ(record, "");
        // Stops here when there is no file, before the next line tries to read it.
        ASSERT_TRUE(fixture.written());
        EXPECT_EQ(fixture.output(), PreprocTest::editorOnly(c.records));
    } else {
        EXPECT_EQ(record, c.line > 0 ? expectedError(c.error, "*", c.line) : expectedError(c.error));
        EXPECT_FALSE(fixture.written());
    }
}

} // namespace kq::edt::test
