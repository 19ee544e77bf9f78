// The driver bound to the real preprocessor, as the editor control binds it.
#include "ide/compiler/tests/lang/LangFixture.h"

#include "editor/preprocessor/Preprocess.h"
#include "editor/preprocessor/PreprocessMessage.h"
#include "testing/ScopedCodePage.h"

#include <cctype>
#include <filesystem>

namespace kq::testing {
namespace {

// The editor control's Preprocess: the engine runs the preprocessor on the editor's text and the
// record becomes the message of the user's language.
class PreprocessingHost : public RecordingHost {
public:
    std::string editorText;
    bool korean = false;
    std::string preprocess(const std::string& outputPath, const std::string& sysLibPath) override {
        preprocessCalls.emplace_back(outputPath, sysLibPath);
        return edt::PreprocessMessage(edt::Preprocess(editorText, outputPath, sysLibPath), korean);
    }
};

class PreprocessorBindingTest : public LangTest {
protected:
    PreprocessorBindingTest() { st.setHost(&editor); }
    PreprocessingHost editor;
};

TEST_F(PreprocessorBindingTest, IncludesAndDefinesReachTheCompiler) {
    writeFile(dir.path() / "defs.bas", "#define LIMIT 10\r\ndim b as byte");
    editor.editorText = "#include \"defs.bas\"\r\n\r\ndim a as integer ' counter\r\na = LIMIT + b\r\nend";
    ASSERT_EQ(Compile::CompileProgram(st), 0) << (editor.messages.empty() ? "" : editor.messages.back().text);
    const std::string b = var("B"), a = var("A");
    EXPECT_NE(file("vzcbpasm.txt").find("+ !0000,b0A," + b + "\r\n= " + a + ",!0000\r\n"), std::string::npos)
        << file("vzcbpasm.txt");
    EXPECT_EQ(st.names[st.names.find("A")].NTSPELLING, "a");
}

TEST_F(PreprocessorBindingTest, ErrorsOfIncludedFilesNameTheFile) {
    writeFile(dir.path() / "defs.bas", "dim b as byte\r\nb = q");
    editor.editorText = "#include \"defs.bas\"\r\nend";
    EXPECT_EQ(Compile::CompileProgram(st), -1);
    ASSERT_EQ(editor.messages.size(), 1u);
    EXPECT_EQ(editor.messages[0].title, "BASIC Compile Error !");
    EXPECT_NE(editor.messages[0].text.find(" At Line 2\r\nb = q\r\n\r\nFile Name : "), std::string::npos)
        << editor.messages[0].text;
    EXPECT_NE(editor.messages[0].text.find("defs.bas"), std::string::npos);
    EXPECT_TRUE(editor.gotoLines.empty());

    editor.messages.clear();
    editor.editorText = "#include \"defs.bas\r\nend";
    EXPECT_EQ(Compile::CompileProgram(st), -1);
    ASSERT_EQ(editor.messages.size(), 1u);
    EXPECT_EQ(editor.messages[0].title, "Keldar Studio  Error !");
    EXPECT_EQ(editor.messages[0].text, "The '#include' statement is incorrect.\r\n\r\nLine Number : 1");
}

// A project in a Korean folder including a Korean-named file (code page 949): the file is found,
// and an error in it names the file as the user named it.
TEST_F(PreprocessorBindingTest, KoreanNamedIncludeInAKoreanFolder) {
    const ScopedCodePage korean(949);
    const std::filesystem::path folder = dir.path() / "프로젝트";
    std::filesystem::create_directories(folder);
    st.projectPath = (folder / "prog.KQb").string();
    writeFile(folder / "한글.bas", "dim b as byte\r\nb = q");
    editor.editorText = "#include \"\xC7\xD1\xB1\xDB.bas\"\r\nend";
    EXPECT_EQ(Compile::CompileProgram(st), -1);
    ASSERT_EQ(editor.messages.size(), 1u);
    std::string shown = dir.path().string();
    for (char& c : shown)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    shown += "/\xC7\xC1\xB7\xCE\xC1\xA7\xC6\xAE/\xC7\xD1\xB1\xDB.bas";
    EXPECT_NE(editor.messages[0].text.find(" At Line 2\r\nb = q\r\n\r\nFile Name : " + shown),
              std::string::npos)
        << editor.messages[0].text;
}

} // namespace
} // namespace kq::testing
