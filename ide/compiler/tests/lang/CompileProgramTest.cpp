// Whole programs through the driver: intermediate files, image and object file, and what the
// driver shows around a compile.
#include "ide/compiler/tests/lang/LangFixture.h"

#include <map>

#include "ide/compiler/Builtins.h"
#include "ide/compiler/NameListing.h"
#include "ide/compiler/ObjectFile.h"

namespace kq::testing {
namespace {

// The end every program's intermediate assembly and hex text have in common.
const std::string kAsmEnd = "_PROGRAM_REAL_END:\r\nNOP\r\nGOTO _PROGRAM_REAL_END\r\n";
// The hex counterpart of kAsmEnd, line for line: NOP becomes 14 and GOTO becomes F1 followed by a
// reference line, which is a semicolon and the label's name. A reference holds no digits because
// the address is known only after linking.
const std::string kHexEnd = "_PROGRAM_REAL_END:\r\n14\r\nF1\r\n;_PROGRAM_REAL_END\r\n";
// Stands between the main routine and the procedures, as the SUB case below shows. The jump to
// itself keeps a main routine that reaches its end from running on into the code of the first
// procedure.
const std::string kMainEnd = "_PROGRAM_END:\r\nGOTO _PROGRAM_END\r\n";
const std::string kMainEndHex = "_PROGRAM_END:\r\nF1\r\n;_PROGRAM_END\r\n";

// Ends every line with CR LF, the last one too, so that the results can be joined directly with
// kMainEnd, kAsmEnd and their hex forms.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// The image as the linker's rules make it from a hex text: labels from 0x0100C010 at offset 16,
// three low address bytes per reference, an odd size made even, "BRANDEL" at 9.
std::vector<std::uint8_t> linkByHand(const std::string& hexText) {
    // The lines are kept because two passes need them: a reference may name a label that is
    // defined further down, so every address must be known before the first byte is written.
    std::vector<std::string> lines;
    std::istringstream in(hexText);
    for (std::string l; std::getline(in, l);) {
        // getline splits at LF only. A CR left at the end would hide the colon that marks a label
        // and would become part of the names in references.
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        lines.push_back(l);
    }
    std::map<std::string, std::uint32_t> labels;
    // This is the address of the first byte after the 16-byte header, so a label's offset in the
    // image is its address less 0x0100C000.
    std::uint32_t address = 0x0100C010;
    for (const std::string& l : lines) {
        // A label takes no space and names the address of whatever follows it. In the first
        // program 5 + 5 + 6 bytes come before _PROGRAM_END, which therefore lies at 0x0100C020.
        if (!l.empty() && l.back() == ':')
            labels.emplace(l.substr(0, l.size() - 1), address);
        else if (l.rfind("<line", 0) == 0)
            continue;
        else if (l.rfind(";", 0) == 0)
            address += 3;
        else
            address += static_cast<std::uint32_t>(l.size() / 2);
    }
    // The header is 16 bytes: nine zeros, then the seven letters at 9 to 15. Code is appended
    // directly behind it, which is what makes the start address above right.
    std::vector<std::uint8_t> image(16, 0);
    const char brand[] = "BRANDEL";
    for (int i = 0; i < 7; ++i)
        image[static_cast<std::size_t>(9 + i)] = static_cast<std::uint8_t>(brand[i]);
    // The second pass must skip the same lines and emit the same number of bytes as the first one
    // counted, or the addresses in the references would no longer match their places.
    for (const std::string& l : lines) {
        if ((!l.empty() && l.back() == ':') || l.rfind("<line", 0) == 0)
            continue;
        if (l.rfind(";", 0) == 0) {
            // at() throws on a name without a label, so a mistake in an expected hex text fails
            // the test instead of yielding a wrong address. For 0x0100C020 the bytes written are
            // 20 C0 00, low byte first.
            std::uint32_t a = labels.at(l.substr(1));
            for (int b = 0; b < 3; ++b)
                image.push_back(static_cast<std::uint8_t>(a >> (8 * b)));
            continue;
        }
        // Two hex digits make one byte, in the order of the text: "D0C1210100" gives the five
        // bytes D0 C1 21 01 00.
        for (std::size_t i = 0; i + 1 < l.size() + 1; i += 2)
            image.push_back(static_cast<std::uint8_t>(std::stoul(l.substr(i, 2), nullptr, 16)));
    }
    // The first program comes to 16 + 16 + 4 + 5 = 41 bytes, so one zero is added and the image
    // has 42.
    if (image.size() % 2)
        image.push_back(0);
    return image;
}

// One program with the exact text expected in both intermediate files. The expected image is not
// stored but derived from hexText by linkByHand, so that a change in the generated code needs only
// the texts updated.
struct WholeProgram {
    const char* what;
    std::vector<std::string> source;
    std::string asmText; // vzcbpasm.txt
    std::string hexText; // vzcbpobj.txt
};

class CompileProgramTest : public LangTest {};

// Follows each program through all its outputs: assembly text, hex text, linked image and object
// file. The line markers count from 0 and appear in both texts, while the quoted remarks around a
// SUB call appear only in the assembly. The first two hex lines have no assembly line of their
// own. Byte order depends on the instruction: the constant 1000 is stored as E803 in an assignment
// but as 03E8 after ON.
TEST_F(CompileProgramTest, SmallProgramsGiveTheirFilesImageAndObject) {
    const WholeProgram programs[] = {
        {"a DIM and an assignment",
         {"DIM A AS BYTE", "A = 5", "END"},
         crlf({"<line> 00000", "<line> 00001", "= @0166,b05", "<line> 00002"}) + kMainEnd + kAsmEnd,
         crlf({"D0C1210100", "D0C5210800", "<line> 00000", "<line> 00001", "D00000002005", "<line> 00002"}) +
             kMainEndHex + kHexEnd},
        {"an expression",
         {"DIM A AS LONG, B AS INTEGER", "A = (A + 2) * B", "END"},
         crlf({"<line> 00000", "<line> 00001", "+ !0000,@0166,b02", "* !0001,!0000,@0167", "= @0166,!0001",
               "<line> 00002"}) +
             kMainEnd + kAsmEnd,
         crlf({"D0C1210600", "D0C5211000", "<line> 00000", "<line> 00001", "D74300000300002002",
               "D3430400430000010400", "D0030000430400", "<line> 00002"}) +
             kMainEndHex + kHexEnd},
        {"a SUB call",
         {"DIM X AS BYTE", "S X", "END", "SUB S(A AS BYTE)", "A = A + 1", "END SUB"},
         crlf({"<line> 00000", "<line> 00001", "'------------- SUB CALL : S ---------------",
               "= &!0000~b04~3,_RETURN_0", "= &!0000~b07~2,$SEG", "= &!0000~@0000,@0168",
               "+ $SEG,$SEG,&!0000~a", "GOTO _S", "_RETURN_0:", "'------------- SUB CALL END ---------------",
               "<line> 00002"}) +
             kMainEnd +
             crlf({"<line> 00003", "'------------- FUNCTION or SUB : S -------------", "_S:", "<line> 00004",
                   "+ !0001,@0000,b01", "= @0000,!0001", "<line> 00005", "_S_END:", "RETURN"}) +
             kAsmEnd,
         crlf({"D0C1210100", "D0C5211600", "<line> 00000", "<line> 00001", "D042040022", ";_RETURN_0",
               "D0410700C1", "D0400900000000", "D7C1C1210000", "F1", ";_S", "_RETURN_0:", "<line> 00002"}) +
             kMainEndHex +
             crlf({"<line> 00003", "_S:", "<line> 00004", "D7430A004009002001", "D0400900430A00",
                   "<line> 00005", "_S_END:", "F2"}) +
             kHexEnd},
        {"an ON event",
         {"ON TIMER(1000) GOSUB Tick", "Tick: RETURN", "END"},
         crlf({"<line> 00000", "ON 7 1000 TICK", "<line> 00001", "TICK:", "GOSUBRETURN", "<line> 00002"}) +
             kMainEnd + kAsmEnd,
         crlf({"D0C1210000", "D0C5210800", "<line> 00000", "F607", "03E8", ";TICK", "<line> 00001",
               "TICK:", "F4", "<line> 00002"}) +
             kMainEndHex + kHexEnd},
        {"a constant",
         {"CONST LIMIT = 1000", "DIM A AS INTEGER", "A = LIMIT", "END"},
         crlf({"<line> 00000", "<line> 00001", "<line> 00002", "= @0167,w03E8", "<line> 00003"}) + kMainEnd +
             kAsmEnd,
         crlf({"D0C1210200", "D0C5210800", "<line> 00000", "<line> 00001", "<line> 00002", "D001000021E803",
               "<line> 00003"}) +
             kMainEndHex + kHexEnd},
        {"an alias",
         {"ALIAS M0 = Motor", "DIM A AS BYTE", "A = 1", "END"},
         crlf({"<line> 00000", "<line> 00001", "<line> 00002", "= @0166,b01", "<line> 00003"}) + kMainEnd +
             kAsmEnd,
         crlf({"D0C1210100", "D0C5210800", "<line> 00000", "<line> 00001", "<line> 00002", "D00000002001",
               "<line> 00003"}) +
             kMainEndHex + kHexEnd},
    };
    // All programs share one compiler state, so each must also give its exact text after the ones
    // before it. The constant program has A as @0167 because CONST takes a name entry first; in
    // the alias program A stays @0166, since an alias goes into a table of its own.
    for (const WholeProgram& p : programs) {
        SCOPED_TRACE(p.what);
        host.messages.clear();
        ASSERT_EQ(compile(p.source), 0) << lastMessage();
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(file("vzcbpasm.txt"), p.asmText);
        EXPECT_EQ(file("vzcbpobj.txt"), p.hexText);

        const std::vector<std::uint8_t> image = linkByHand(p.hexText);
        // The size is asserted first because the next check cuts that many bytes out of the image
        // buffer, which is larger than the image.
        ASSERT_EQ(st.image.size, static_cast<std::int32_t>(image.size()));
        EXPECT_EQ(std::vector<std::uint8_t>(st.image.bytes.begin(), st.image.bytes.begin() + st.image.size),
                  image);

        const std::string obj = (dir.path() / "prog.obj").string();
        ASSERT_EQ(QXPworks::WriteObjectFile(st, obj), 0);
        // The object file starts with a fixed six-character mark, then the image size in three
        // bytes, low byte first, then the model name filled up with a space to six characters. A
        // 42-byte image has the size bytes 2A 00 00. None of the programs names a device, so the
        // model is the one the state has without CONST DEVICE.
        std::string want = "QM3000";
        for (int b = 0; b < 3; ++b)
            want += static_cast<char>((image.size() >> (8 * b)) & 0xFF);
        want += "QM520 ";
        // The loop runs one step past the end on purpose: the file holds one byte more than the
        // image size, and that byte is taken from the buffer behind the image. A 42-byte image
        // thus makes a file of 6 + 3 + 6 + 43 = 58 bytes.
        for (std::size_t i = 0; i <= image.size(); ++i)
            want += static_cast<char>(i < image.size() ? image[i] : st.image.bytes[i]);
        EXPECT_EQ(readFile(obj), want);
    }
    // Only the last program declares an alias, and the table still holds it after the compile,
    // with the name in capitals.
    EXPECT_EQ(st.aliases.count(), 1);
    EXPECT_EQ(st.aliases.name(0), "MOTOR");
}

// The program uses a model, a constant, an array, a label, an event, a FUNCTION and a SUB with a
// local, so that a counter or table not reset between compiles would change a temporary, a label
// number or an address in the second output.
TEST_F(CompileProgramTest, CompilingTwiceGivesTheSameOutput) {
    const std::vector<std::string> program = {"CONST DEVICE = QM520",
                                              "CONST K = 3",
                                              "DIM A AS LONG, S AS STRING * 8, M(4) AS BYTE",
                                              "Top:",
                                              "A = F(A, S) + M(2) * K",
                                              "P A",
                                              "ON PAD GOSUB Top",
                                              "END",
                                              "FUNCTION F(X AS LONG, T AS STRING) AS LONG",
                                              "F = X + LEN(T)",
                                              "END FUNCTION",
                                              "SUB P(Y AS LONG)",
                                              "DIM Z AS BYTE",
                                              "Z = Y",
                                              "END SUB"};
    ASSERT_EQ(compile(program), 0) << lastMessage();
    const std::string asm1 = file("vzcbpasm.txt"), hex1 = file("vzcbpobj.txt");
    // Copies are needed here, since the second compile writes to the same state and the same
    // files.
    const std::vector<std::uint8_t> image1(st.image.bytes.begin(), st.image.bytes.begin() + st.image.size);
    const auto words1 = host.userWords;
    // Emptied so that the comparison below can pass only if the second compile hands the words
    // over again.
    host.userWords.clear();

    ASSERT_EQ(compile(program), 0) << lastMessage();
    EXPECT_EQ(file("vzcbpasm.txt"), asm1);
    EXPECT_EQ(file("vzcbpobj.txt"), hex1);
    EXPECT_EQ(std::vector<std::uint8_t>(st.image.bytes.begin(), st.image.bytes.begin() + st.image.size),
              image1);
    EXPECT_EQ(host.userWords, words1);
    // The program has one label and one FUNCTION. A count of 2 would mean that the second compile
    // added its entries to those of the first.
    EXPECT_EQ(st.gotos[GotoKind::Label].count(), 1);
    EXPECT_EQ(st.gotos[GotoKind::Function].count(), 1);
}

// The earlier program fills columns for dimensions, parameters and locals; the later one puts
// entries of other kinds in their place. Its tables must equal those of a state that never saw the
// earlier program.
TEST_F(CompileProgramTest, NothingOfAnEarlierProgramShowsInTheTables) {
    const std::vector<std::string> earlier = {
        "DIM Q(3, 4) AS INTEGER", "END",       "FUNCTION F(A AS BYTE, B AS LONG) AS SINGLE",
        "DIM L AS LONG",          "F = A + B", "END FUNCTION"};
    const std::vector<std::string> later = {"CONST K = \"s\"",  "DIM A AS BYTE, B AS STRING * 4",
                                            "A = K = B",        "END",
                                            "SUB P(X AS BYTE)", "END SUB"};
    ASSERT_EQ(compile(earlier), 0) << lastMessage();
    ASSERT_EQ(compile(later), 0) << lastMessage();

    // The second state has its own host and directory, so neither its files nor its tables can mix
    // with those of the fixture.
    TempDir other;
    RecordingHost otherHost;
    CompilerState fresh(&otherHost, other.path());
    fresh.resetAtIdeStart();
    fresh.projectPath = (other.path() / "prog.KQb").string();
    // Copying the preprocessed source of the later program makes both states compile the same
    // text.
    std::filesystem::copy_file(dir.path() / "prog.$$$", other.path() / "prog.$$$");
    ASSERT_EQ(Compile::CompileProgram(fresh), 0);

    // The listing prints every column of both tables; the lines of the program's own entries and
    // of its temporaries must not differ (the built-ins set only their own columns).
    auto tables = [](const CompilerState& s) {
        // The built-ins form one unbroken run of kBuiltinCount entries that begins with IN, so a
        // range of indexes is enough to recognise them.
        const int firstBuiltin = s.names.find("IN");
        std::istringstream in(Compile::NameListingText(s));
        std::string kept;
        // Reading stops at the heading of the link label table, so the comparison covers only what
        // the listing prints before it.
        for (std::string line; std::getline(in, line) && line.find("LinkLabelTable") == std::string::npos;) {
            const std::size_t dots = line.find("...");
            if (dots != std::string::npos && line.find(':') != std::string::npos &&
                line.find(" use") != std::string::npos) {
                // An entry's line begins with its index, followed by three dots. The tests above
                // make sure of that form, because stoi throws on text that is not a number.
                const int index = std::stoi(line.substr(0, dots));
                if (index >= firstBuiltin && index < firstBuiltin + Compile::kBuiltinCount)
                    continue;
            }
            kept += line + "\n";
        }
        return kept;
    };
    EXPECT_EQ(tables(st), tables(fresh));
}

TEST_F(CompileProgramTest, PreprocessorErrorIsShownUnchanged) {
    // A non-empty result from the host's preprocessor is the error text itself. The compile must
    // stop there, whatever the source contains.
    host.preprocessResult = "The '#include' statement is incorrect.\r\n\r\nLine Number : 3";
    EXPECT_EQ(compile({"DIM A AS BYTE"}), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, host.preprocessResult);
    EXPECT_EQ(host.messages[0].title, "Keldar Studio  Error !");
    EXPECT_TRUE(host.gotoLines.empty());
    EXPECT_FALSE(host.gotoBoxesShown);
    ASSERT_EQ(host.preprocessCalls.size(), 1u);
    EXPECT_EQ(host.preprocessCalls[0].first, (dir.path() / "prog.$$$").string());
    EXPECT_EQ(std::filesystem::path(host.preprocessCalls[0].second).filename(), "vzcbslib.bas");
}

TEST_F(CompileProgramTest, SuccessHandsOverWordsListingAndGotoBoxes) {
    host.boardLeft = 100;
    host.boardWidth = 9000;
    host.boardHeight = 6000;
    host.cellUnit = 40; // a window of 18,000 twips
    // Constants and variables are handed over in the order of their declaration and with the case
    // of the source. The SUB's name and the byte view that belongs to the string Vs are left out.
    ASSERT_EQ(compile({"CONST K1 = 1", "CONST K2 = 2", "DIM Va AS BYTE, Vb AS BYTE, Vs AS STRING", "END",
                       "SUB Go()", "END SUB"}),
              0)
        << lastMessage();
    EXPECT_EQ(host.userWords, (std::vector<std::string>{"K1", "K2", "Va", "Vb", "Vs"}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "vzcnametable.txt"));

    // The channel buffers' names are the compiler's own, never the user's words.
    host.userWords.clear();
    ASSERT_EQ(compile({"DIM Va AS BYTE", "OPENCOM 1,19200,3,100,50", "SET PAD 0,4,30", "END"}), 0)
        << lastMessage();
    EXPECT_EQ(host.userWords, (std::vector<std::string>{"Va"}));
    EXPECT_TRUE(host.gotoBoxesShown);
    // The boxes take their room from the editor: its left edge and width are those of the board,
    // and its height is 6000 - 300 = 5700.
    EXPECT_EQ(host.editorTop, 1280);
    EXPECT_EQ(host.editorLeft, 100);
    EXPECT_EQ(host.editorWidth, 9000);
    EXPECT_EQ(host.editorHeight, 5700);

    // On the LADDER tab, and with a wide window, nothing is moved and no listing is written.
    std::filesystem::remove(dir.path() / "vzcnametable.txt");
    host.gotoBoxesShown = false;
    host.editorMoves = 0;
    host.tab = 2;
    host.cellUnit = 42;
    ASSERT_EQ(compile({"DIM A AS BYTE", "END", "SUB Go()", "END SUB"}), 0);
    EXPECT_FALSE(host.gotoBoxesShown);
    EXPECT_EQ(host.editorMoves, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "vzcnametable.txt"));
}

// Each case fails in its own way, and the driver must show exactly one message with the source
// line below it. Lines count from 1 here, unlike the markers in the intermediate files. The
// overflow and the link error belong to no single line, so they carry no line number and leave the
// cursor alone. The link error quotes the name with the semicolon that references have in the hex
// text.
TEST_F(CompileProgramTest, ErrorTableShowsMessageTitleLineAndPanel) {
    struct Case {
        std::vector<std::string> source;
        bool korean;
        std::string message; // UTF-8
        int line;            // 0: the editor is not moved
    } cases[] = {
        {{"DIM A AS BYTE", "A = B"},
         false,
         "\"B\" is invalid constant or undefined variable. At Line 2\r\nA = B",
         2},
        {{"DIM A AS BYTE", "A = B"},
         true,
         "\"B\"는 잘못된 상수이거나 정의되지 않은 변수입니다. At Line 2\r\nA = B",
         2},
        {{"X = 1"}, false, "Unknown Command or undefined variable ! \"X\" At Line 1\r\nX = 1", 1},
        {{"X = 1"}, true, "알수없는 명령이거나 정의되지 않은 변수명입니다.\"X\" At Line 1\r\nX = 1", 1},
        {{"END", "SUB S(A AS BYTE) AS BYTE"},
         true,
         "문법에러 : SUB형에서는 변수선언을 할 수 없습니다. At Line 2\r\nSUB S(A AS BYTE) AS BYTE",
         2},
        {{"DIM A(2000) AS BYTE"}, false, "System Variable Size Overflow :68 Bytes", 0},
        {{"GOTO Nowhere", "END"}, false, "Link Error! Can't found ;NOWHERE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.messages.clear();
        host.gotoLines.clear();
        host.statusPanels.clear();
        // Set for every case, because the state is shared and would otherwise keep the language of
        // the case before.
        st.korean = c.korean;
        EXPECT_EQ(compile(c.source), -1);
        ASSERT_EQ(host.messages.size(), 1u);
        // The table is written in UTF-8, and koreanText brings the expected text into the form in
        // which the host receives it.
        EXPECT_EQ(host.messages[0].text, koreanText(c.message));
        EXPECT_EQ(host.messages[0].title, "BASIC Compile Error !");
        if (c.line) {
            EXPECT_EQ(host.gotoLines, std::vector<int>{c.line});
            ASSERT_EQ(host.statusPanels.size(), 1u);
            EXPECT_EQ(host.statusPanels[0], std::make_pair(3, "Line : " + std::to_string(c.line)));
        } else {
            EXPECT_TRUE(host.gotoLines.empty());
        }
        EXPECT_FALSE(host.gotoBoxesShown);
    }
}

} // namespace
} // namespace kq::testing
