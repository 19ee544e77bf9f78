// Every example of a help text compiles with the project's own preprocessor and compiler.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ide/compiler/CompileProgram.h"
#include "ide/compiler/CompilerState.h"
#include "ide/compiler/tests/PreprocessingHost.h"
#include "ide/texts/HelpPhraseTable.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

namespace kq::testing {
namespace {

using EditorHost = PreprocessingHost;

struct Example {
    std::string phrase;
    std::string lines; // program lines joined by CR LF
};

// The example of a help text: the line after "ex) " (or "예) ") and the lines indented by nine
// blanks that go on with it.
std::vector<Example> examplesOf(std::span<const HelpPhraseRow> rows, const std::string& mark) {
    std::vector<Example> out;
    for (const HelpPhraseRow& row : rows) {
        const std::string help = row.help;
        const std::size_t at = help.find(mark);
        if (at == std::string::npos)
            continue;
        Example e{row.phrase, {}};
        std::size_t start = at + mark.size();
        for (;;) {
            std::size_t end = help.find("\r\n", start);
            e.lines += help.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (end == std::string::npos || help.compare(end + 2, 9, std::string(9, ' ')) != 0)
                break;
            e.lines += "\r\n";
            start = end + 2 + 9;
        }
        out.push_back(e);
    }
    return out;
}

// The program around an example: the variables the examples use, and channel 1 opened for the
// statements that need it, unless the example opens a channel itself.
std::string programAround(const std::string& example) {
    std::string upper = platform::upperAnsi(1252, example);
    std::string text = "DIM A AS INTEGER\r\nDIM B AS INTEGER\r\nDIM RESULT AS INTEGER\r\n"
                       "DIM L AS LONG\r\nDIM F AS SINGLE\r\nDIM S AS STRING\r\n";
    if (upper.find("OPENCOM") == std::string::npos)
        text += "OPENCOM 1,19200,3,30,30\r\n";
    return text + example + "\r\nEND";
}

class HelpExamples : public ::testing::TestWithParam<int> {};

TEST_P(HelpExamples, CompileWithTheProjectsCompiler) {
    const bool korean = GetParam() == -1;
    const auto rows = korean ? HelpPhraseTable::Korean() : HelpPhraseTable::English();
    const auto examples = examplesOf(rows, korean ? "    예) " : "    ex) ");
    // Most commands show an example; those without one are checked by the line-form test.
    EXPECT_GT(examples.size(), rows.size() / 2);

    TempDir dir;
    EditorHost host;
    CompilerState st(&host, dir.path());
    st.resetAtIdeStart();
    st.projectPath = (dir.path() / "example.KQb").string();
    for (const Example& e : examples) {
        SCOPED_TRACE(e.phrase);
        std::smatch include;
        if (std::regex_search(e.lines, include, std::regex("#include \"([^\"]+)\"")))
            writeFile(dir.path() / include[1].str(), "");
        // The editor holds the text in the code page of the Korean texts.
        host.editorText = platform::fromUtf8(949, programAround(e.lines));
        host.messages.clear();
        EXPECT_EQ(Compile::CompileProgram(st), 0)
            << e.lines << "\n"
            << (host.messages.empty() ? "" : platform::toUtf8(949, host.messages.back().text));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HelpExamples, ::testing::Values(0, -1),
                         [](const auto& info) { return info.param == -1 ? "Korean" : "English"; });

// The fixture itself must fail a wrong example, or the test above proves nothing.
TEST(HelpExamplesFixture, RejectsAnExampleTheCompilerRejects) {
    TempDir dir;
    EditorHost host;
    CompilerState st(&host, dir.path());
    st.resetAtIdeStart();
    st.projectPath = (dir.path() / "example.KQb").string();
    host.editorText = programAround("Wsgnput 0,&h41");
    EXPECT_EQ(Compile::CompileProgram(st), -1);
    host.editorText = programAround("Framread 1");
    EXPECT_EQ(Compile::CompileProgram(st), -1);
}

} // namespace
} // namespace kq::testing
