// The ".kql" ladder file: round trips, old versions, damaged files, import and the model define.
#include "LadderFixture.h"

#include "ide/ladder/LadderFile.h"
#include "platform/WholeFile.h"
#include "testing/FullDisk.h"
#include "testing/ScopedCodePage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kq::ladder::test {
namespace {

// One cell record as the format lays it out.
std::string rec(int kind, int link = 0, int address = 0, int bit = 0, int area = 0,
                const std::string& text = "") {
    std::string out;
    for (int v :
         {kind, link, address & 0xFF, (address >> 8) & 0xFF, bit, area, static_cast<int>(text.size())}) {
        out += static_cast<char>(v);
    }
    return out + text;
}
std::string emptyRecs(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += rec(0);
    }
    return out;
}
std::string trailer(int code, std::array<int, 8> options = {1, 0, 1, 0, 0, 1, 1, 1}, int endMark = 0) {
    std::string out(1, static_cast<char>(code));
    out.append(3, '\0');
    for (int o : options) {
        out += static_cast<char>(o);
    }
    return out + static_cast<char>(endMark);
}

// What the user edits of every row in use (kind, link, text), one line per row, to compare boards.
std::string edited(const LadderGrid& grid) {
    std::string out;
    for (int r = 0; r <= lastUsedRow(grid); ++r) {
        out += std::to_string(r) + ":";
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            const LadderCell& cell = grid.at(r, c);
            out += " " + std::to_string(cell.Kind) + "/" + std::to_string(cell.Link) + "/" + cell.Text;
        }
        out += "\n";
    }
    return out;
}

class LadderFileTest : public ::testing::Test {
protected:
    LadderBench b;
    LadderOptions options = kDefaultLadderOptions;
    LadderFile file{b.grid, b.view, *b.compile, b.target, options, b.host, b.product};
    UndoRing undo;
    std::filesystem::path path = b.folder / "proj.kql";

    std::string sample() const {
        // Row 0: a contact with monitor fields, a wire with a link, a Korean comment; row 1: END.
        return "VRLD3000" + rec(1, 0, 0x1234, 5, 6, "P3") + rec(3, 1) +
               rec(0, 0, 0, 0, 0, "'\xB0\xA1\xB3\xAA") + emptyRecs(13) + rec(6, 0, 0, 0, 0, "END") +
               trailer(5, {9, 8, 7, 6, 5, 4, 3, 2});
    }
};

TEST_F(LadderFileTest, RoundTripsByteForByte) {
    b.folder.write("proj.kql", sample());
    ASSERT_TRUE(file.ReadLadderFile(path));
    EXPECT_EQ(b.cell(0, 0).Address, 0x1234);
    EXPECT_EQ(b.cell(0, 2).Text, "'\xB0\xA1\xB3\xAA");
    EXPECT_EQ(b.view.EndRow, 1);
    EXPECT_EQ(b.target.DeviceCode, 5);
    EXPECT_EQ(b.target.ModelName, "QM620");
    EXPECT_EQ(options, (LadderOptions{9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(b.host.ramMapRebuilds, 1);

    std::filesystem::remove(path);
    ASSERT_TRUE(file.SaveProject(path));
    EXPECT_EQ(b.folder.read("proj.kql"), sample());
}

TEST_F(LadderFileTest, ALadderSavedBeforeAnyBuildKeepsTheStartingModel) {
    b.draw("|P0| - (M0)\n[END]");
    ASSERT_TRUE(file.SaveProject(path));
    b.target.ModelName = "QM705";
    b.target.DeviceCode = 23;
    ASSERT_TRUE(file.ReadLadderFile(path));
    EXPECT_EQ(b.target.ModelName, LadderTarget{}.ModelName);
    EXPECT_EQ(deviceCodeForModel(LadderTarget{}.ModelName), std::optional<int>(b.target.DeviceCode));
}

TEST_F(LadderFileTest, SaveWritesBothFilesOfTheProject) {
    std::filesystem::path basic;
    int saved = 0;
    file.saveBasicText = [&](const std::filesystem::path& p, const std::filesystem::path& writeTo) {
        basic = p;
        return platform::writeFileAtomic(writeTo, "PRINT 1\r\n");
    };
    file.projectSaved = [&] { ++saved; };
    b.draw("|P0| - (M0)\n[END]", 1);
    ASSERT_TRUE(file.SaveProject(path));
    EXPECT_EQ(basic, b.folder / "proj.KQb");
    EXPECT_EQ(b.folder.read("proj.KQb"), "PRINT 1\r\n");
    EXPECT_EQ(saved, 1);
    const std::string bytes = b.folder.read("proj.kql");
    EXPECT_EQ(bytes.substr(0, 8), "VRLD3000");
    // Empty row 0, row 1 (contact, wire, coil, 13 empty cells), the END record of row 2, the trailer.
    EXPECT_EQ(bytes.size(), 8 + 16 * 7 + (7 + 2) + 7 + (7 + 2) + 13 * 7 + (7 + 3) + 13);
}

TEST_F(LadderFileTest, BasicTextThatCannotBeSavedLeavesTheProjectUnsaved) {
    int saved = 0;
    file.saveBasicText = [](const std::filesystem::path&, const std::filesystem::path&) { return false; };
    file.projectSaved = [&] { ++saved; };
    b.draw("|P0| - (M0)\n[END]", 1);
    EXPECT_FALSE(file.SaveProject(path));
    EXPECT_EQ(saved, 0);
}

// The two files of a project come from one save: when either cannot be written, here because the disk
// is full before the save or fills up between the ladder and the BASIC text, neither old file is
// replaced and no temporary stays behind.
TEST_F(LadderFileTest, AFailedWriteLeavesBothOldFiles) {
    for (const bool fullAfterLadder : {false, true}) {
        SCOPED_TRACE(fullAfterLadder);
        kq::testing::FullDisk disk;
        const std::filesystem::path project = disk.folder() / "proj.kql";
        const std::filesystem::path basic = disk.folder() / "proj.KQb";
        ASSERT_TRUE(platform::writeFileAtomic(project, "old ladder"));
        ASSERT_TRUE(platform::writeFileAtomic(basic, "old text"));
        int saved = 0, basicWrites = 0;
        file.projectSaved = [&] { ++saved; };
        file.saveBasicText = [&](const std::filesystem::path&, const std::filesystem::path& writeTo) {
            ++basicWrites;
            disk.fill();
            return platform::writeFileAtomic(writeTo, std::string(1000, 'b'));
        };
        if (!fullAfterLadder)
            disk.fill();
        b.host.messages.clear();
        b.draw("|P0| - (M0)\n[END]", 1);
        EXPECT_FALSE(file.SaveProject(project));
        disk.free();
        EXPECT_EQ(saved, 0);
        if (fullAfterLadder) {
            // The shell has reported the BASIC text under its own name.
            EXPECT_TRUE(b.host.messages.empty());
        } else {
            EXPECT_EQ(basicWrites, 0);
            ASSERT_EQ(b.host.messages.size(), 1u);
            EXPECT_EQ(b.host.messages[0].text, "File Save Error :" + project.string());
        }
        std::string bytes;
        ASSERT_TRUE(platform::readFile(project, bytes));
        EXPECT_EQ(bytes, "old ladder");
        ASSERT_TRUE(platform::readFile(basic, bytes));
        EXPECT_EQ(bytes, "old text");
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(disk.folder()))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"proj.KQb", "proj.kql"}));
    }
}

// A save killed at any moment leaves the two files of one save; the new ladder may stand beside the text
// of the save before only when the kill came after the new text was written in full, between the renames.
TEST_F(LadderFileTest, AKilledSaveLeavesTheFilesOfOneSave) {
    long current = 0;
    int written = -1; // where the saver reports each BASIC text it has written in full
    file.saveBasicText = [&](const std::filesystem::path&, const std::filesystem::path& writeTo) {
        // A long text: the time its write takes is where a kill lands most often.
        ::usleep(2000);
        if (!platform::writeFileAtomic(writeTo, "S" + std::to_string(current)))
            return false;
        if (written >= 0)
            (void)!::write(written, &current, sizeof current);
        return true;
    };
    const auto saveNumber = [](const std::string& bytes) {
        const std::size_t at = bytes.find('S');
        return at == std::string::npos ? -1L : std::atol(bytes.c_str() + at + 1);
    };
    b.draw("|P0| - (M0)\n[END]");
    std::mt19937 random(7);
    for (long round = 1; round <= 20; ++round) {
        const long first = round * 1000000;
        current = first;
        b.cell(0, 0).Text = "S" + std::to_string(first);
        ASSERT_TRUE(file.SaveProject(path));
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            ::close(reports[0]);
            written = reports[1];
            for (current = first + 1;; ++current) {
                b.cell(0, 0).Text = "S" + std::to_string(current);
                file.SaveProject(path);
            }
        }
        ::close(reports[1]);
        ::usleep(std::uniform_int_distribution<useconds_t>(5000, 50000)(random));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        std::set<long> texts;
        long n = 0;
        while (::read(reports[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
            texts.insert(n);
        ::close(reports[0]);
        const long ladder = saveNumber(b.folder.read("proj.kql"));
        const long text = saveNumber(b.folder.read("proj.KQb"));
        SCOPED_TRACE("ladder of save " + std::to_string(ladder) + ", text of save " + std::to_string(text));
        ASSERT_GE(ladder, first);
        EXPECT_TRUE(text == ladder || (text == ladder - 1 && texts.count(ladder) == 1));
    }
}

TEST_F(LadderFileTest, EmptyLadderIsTheSingleX) {
    b.draw("[END]", 1);
    ASSERT_TRUE(file.SaveProject(path));
    EXPECT_EQ(b.folder.read("proj.kql"), "X");

    b.target.ModelName = "QXP41A";
    b.target.DeviceCode = 20;
    options[0] = 42;
    b.draw("|P0|");
    ASSERT_TRUE(file.ReadLadderFile(path));
    EXPECT_EQ(b.cell(0, 0).Kind, Empty);
    EXPECT_EQ(b.target.ModelName, "QXP41A");
    EXPECT_EQ(options[0], 42);
}

// Row 0 can hold cells even with END in row 1; they are written, not lost to the "X" form.
TEST_F(LadderFileTest, CellsBeforeAnEndInRowOneAreKept) {
    b.draw("\"'note\"\n[END]");
    ASSERT_TRUE(file.SaveProject(path));
    ASSERT_NE(b.folder.read("proj.kql"), "X");
    ASSERT_TRUE(file.ReadLadderFile(path));
    EXPECT_EQ(b.cell(0, 0).Text, "'note");
}

TEST_F(LadderFileTest, VersionTwoReadsElevenColumnsAndSavesAsThree) {
    std::string v2 = "VRLD2000" + rec(1, 0, 0, 0, 0, "P1") + emptyRecs(9) + rec(5, 0, 0, 0, 0, "M1") +
                     rec(6, 0, 0, 0, 0, "END") + trailer(0);
    b.folder.write("proj.kql", v2);
    b.cell(0, 12).Kind = Coil;
    ASSERT_TRUE(file.ReadLadderFile(path));
    EXPECT_EQ(b.cell(0, 10).Text, "M1");
    EXPECT_EQ(b.cell(0, 12).Kind, Empty);
    EXPECT_EQ(b.cell(1, 0).Text, "END");
    ASSERT_TRUE(file.SaveProject(path));
    const std::string v3 = b.folder.read("proj.kql");
    EXPECT_EQ(v3, "VRLD3000" + rec(1, 0, 0, 0, 0, "P1") + emptyRecs(9) + rec(5, 0, 0, 0, 0, "M1") +
                      emptyRecs(5) + rec(6, 0, 0, 0, 0, "END") + trailer(0));
}

TEST_F(LadderFileTest, DamagedFilesAreRefused) {
    struct Case {
        std::string bytes, english;
    };
    const Case cases[] = {
        {"VRLX3000", "File Format Error :"},
        {"VRLD1000", "This is old version File Format :"},
        {"VRLD3000" + rec(1, 0, 0, 0, 0, "P1") + "\x01\x00", "File Format Error :"}, // cut inside a record
        {"VRLD3000" + rec(6, 0, 0, 0, 0, "END") + trailer(0, {1, 0, 1, 0, 0, 1, 1, 1}, 1),
         "File Format Error :"},
        {"", "File Format Error :"},
    };
    for (const Case& c : cases) {
        b.host.messages.clear();
        b.folder.write("proj.kql", c.bytes);
        EXPECT_FALSE(file.ReadLadderFile(path)) << c.english;
        ASSERT_EQ(b.host.messages.size(), 1u);
        EXPECT_EQ(b.host.messages[0].text, c.english + path.string());
        EXPECT_EQ(b.host.messages[0].title, "Keldar Studio  Error !");
    }
    // The end-mark case still read its cells.
    EXPECT_EQ(b.cell(0, 0).Text, "");
    b.folder.write("proj.kql",
                   "VRLD3000" + rec(1, 0, 0, 0, 0, "P7") + rec(6, 0, 0, 0, 0, "END") + trailer(0, {}, 1));
    EXPECT_FALSE(file.ReadLadderFile(path));
    EXPECT_EQ(b.cell(0, 0).Text, "P7");

    b.host.messages.clear();
    b.product.LanguageFlag = -1;
    EXPECT_FALSE(file.ReadLadderFile(b.folder / "none.kql"));
    EXPECT_EQ(utf8FromKorean(b.host.messages[0].text),
              "Ladder 파일 오픈 에러 :" + (b.folder / "none.kql").string());
    EXPECT_FALSE(b.folder.exists("none.kql"));
}

// A line break in a cell would split a line of the instruction list: such a file is refused where it
// comes in, by reading and by importing, and names the cell.
TEST_F(LadderFileTest, CellTextWithALineBreakIsRefused) {
    b.draw("|M0| - (M1)\n[END]");
    for (const char* text : {"\nP1", "P1\r", "P\r\n1"}) {
        SCOPED_TRACE(text);
        const std::string bytes = "VRLD3000" + emptyRecs(2) + rec(1, 0, 0, 0, 0, text) + emptyRecs(13) +
                                  rec(6, 0, 0, 0, 0, "END") + trailer(5);
        b.folder.write("part.kql", bytes);
        b.host.messages.clear();
        EXPECT_FALSE(file.ImportLadderFile(b.folder / "part.kql", undo));
        ASSERT_EQ(b.host.messages.size(), 1u);
        EXPECT_EQ(b.host.messages[0].text, std::string(kCellLineBreakEnglish) +
                                               " (column 2, row 0) : " + (b.folder / "part.kql").string());
        EXPECT_EQ(b.cell(0, 0).Text, "M0");
        EXPECT_EQ(b.cell(1, 0).Text, "END");

        b.folder.write("proj.kql", bytes);
        b.host.messages.clear();
        EXPECT_FALSE(file.ReadLadderFile(path));
        ASSERT_EQ(b.host.messages.size(), 1u);
        EXPECT_EQ(b.host.messages[0].text.rfind(kCellLineBreakEnglish, 0), 0u);
        EXPECT_TRUE(b.cell(0, 2).Text.empty());
        b.draw("|M0| - (M1)\n[END]");
    }
    b.product.LanguageFlag = -1;
    b.host.messages.clear();
    EXPECT_FALSE(file.ReadLadderFile(path));
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(utf8FromKorean(b.host.messages[0].text).rfind(kCellLineBreakKorean, 0), 0u);
}

// The ladder file's path is held in the disk's form; every box that names it shows it as the user
// named it, in the code page of the message.
TEST_F(LadderFileTest, BoxesNameAKoreanPathAsNamed) {
    const testing::ScopedCodePage codePage(949);
    const std::filesystem::path korean = b.folder / "프로젝트" / "a.kql";
    const std::string shown = b.folder.path().string() + "/\xC7\xC1\xB7\xCE\xC1\xA7\xC6\xAE/a.kql";
    const std::string lineBreak = "VRLD3000" + emptyRecs(2) + rec(1, 0, 0, 0, 0, "P\n1") + emptyRecs(13) +
                                  rec(6, 0, 0, 0, 0, "END") + trailer(5);
    struct Case {
        const char* name;
        std::string bytes; // the file's content, or none
        std::function<void()> act;
        std::string english;
    };
    const Case cases[] = {
        {"open", "", [&] { file.ReadLadderFile(korean); }, "Ladder File Open Error :"},
        {"format", "VRLX3000", [&] { file.ReadLadderFile(korean); }, "File Format Error :"},
        {"import", "VXLD3000", [&] { file.ImportLadderFile(korean, undo); }, "File Format Error :"},
        {"line break", lineBreak, [&] { file.ImportLadderFile(korean, undo); },
         std::string(kCellLineBreakEnglish) + " (column 2, row 0) : "},
        {"save", "",
         [&] {
             b.draw("|P0| - (M0)\n[END]");
             b.cell(0, 0).Text = std::string(256, 'x');
             file.SaveProject(korean);
         },
         "File Save Error :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(korean.parent_path());
        if (!c.bytes.empty())
            b.folder.write("프로젝트/a.kql", c.bytes);
        b.host.messages.clear();
        c.act();
        ASSERT_EQ(b.host.messages.size(), 1u);
        EXPECT_EQ(b.host.messages[0].text.rfind(c.english + shown, 0), 0u) << b.host.messages[0].text;
    }
    b.product.LanguageFlag = -1;
    b.host.messages.clear();
    file.ReadLadderFile(b.folder / "프로젝트" / "none.kql");
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(utf8FromKorean(b.host.messages[0].text),
              "Ladder 파일 오픈 에러 :" + korean.parent_path().string() + "/none.kql");
}

// A save replaces the file in one step through the platform's save path: the file keeps its permissions,
// a link to it stays a link, and nothing is left beside it.
TEST_F(LadderFileTest, SaveReplacesTheFileInOneStep) {
    b.folder.write("real.kql", "old");
    ASSERT_EQ(::chmod((b.folder / "real.kql").c_str(), 0640), 0);
    std::filesystem::create_symlink("real.kql", path);
    b.draw("|P0| - (M0)\n[END]");
    ASSERT_TRUE(file.SaveProject(path));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(b.folder.read("real.kql").substr(0, 8), "VRLD3000");
    EXPECT_EQ(std::filesystem::status(b.folder / "real.kql").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(b.folder.path())) {
        entries += e.path().extension() == ".kql" ? 1 : 0;
    }
    EXPECT_EQ(entries, 2);
}

TEST_F(LadderFileTest, UnknownDeviceCodeKeepsTheModelAndIsWrittenBack) {
    b.folder.write("proj.kql", "VRLD3000" + rec(6, 0, 0, 0, 0, "END") + trailer(9));
    b.target.ModelName = "QM590";
    ASSERT_TRUE(file.ReadLadderFile(path));
    EXPECT_EQ(b.target.ModelName, "QM590");
    EXPECT_EQ(b.target.DeviceCode, 9);
    EXPECT_EQ(b.host.ramMapRebuilds, 1);
    b.cell(0, 0).Kind = Box; // END stays in row 0, so the full form is written
    ASSERT_TRUE(file.SaveProject(path));
    EXPECT_EQ(b.folder.read("proj.kql"), "VRLD3000" + rec(6, 0, 0, 0, 0, "END") + trailer(9));
}

TEST_F(LadderFileTest, RefusesWhatItCouldNotReadBack) {
    b.folder.write("proj.kql", "old");
    b.draw("|P0| - (M0)\n[END]");
    b.cell(0, 0).Text = std::string(256, 'x');
    EXPECT_FALSE(file.SaveProject(path));
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(b.host.messages[0].text.rfind("File Save Error :" + path.string(), 0), 0u);
    EXPECT_EQ(b.folder.read("proj.kql"), "old");

    b.cell(0, 0).Text = std::string(255, 'x');
    EXPECT_TRUE(file.SaveProject(path));
    ASSERT_TRUE(file.ReadLadderFile(path));
    EXPECT_EQ(b.cell(0, 0).Text, std::string(255, 'x'));

    // Every save looks for the END cell itself, Save As included: a stale END row cuts nothing.
    b.host.messages.clear();
    b.cell(1, 0) = LadderCell{};
    b.view.EndRow = 0;
    EXPECT_FALSE(file.SaveProject(path));
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(b.host.messages[0].text, "END Command Not Found !");
    EXPECT_NE(b.folder.read("proj.kql"), "X");
}

// The file ends at END: a save that would leave out what the board holds after it asks first, with
// the rows from the first to the last one left out; refused, it writes nothing.
TEST_F(LadderFileTest, ASaveThatLeavesOutRowsAfterEndAsksFirst) {
    struct Case {
        const char* board;
        std::optional<std::pair<int, int>> asked;
    };
    const Case cases[] = {
        {"|P0| - (M0)\n[END]", std::nullopt},
        {"|P0| - (M0)\n[END]\n\n|P1| - (M1)\n\n\"note\"", std::pair{3, 5}},
        {"|P0| - (M0)\n[END]\n.+", std::pair{2, 2}},                 // a link alone
        {"|P0| - (M0)\n[END] . (M1)\n|P2| - (M2)", std::pair{1, 2}}, // a cell after END in its row
        {"@3\n\"note\"", std::pair{3, 3}},                           // no element: the file is "X"
        {"[END]\n\n|P1| - (M1)", std::pair{2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        b.grid = LadderGrid();
        b.draw(c.board);
        b.folder.write("proj.kql", "old");
        std::optional<std::pair<int, int>> asked;
        file.saveWithoutRows = [&](const RowSpan& span) {
            asked = std::pair{span.first, span.last};
            return false;
        };
        EXPECT_EQ(file.SaveProject(path), !c.asked);
        EXPECT_EQ(asked, c.asked);
        if (c.asked) {
            EXPECT_EQ(b.folder.read("proj.kql"), "old");
            file.saveWithoutRows = [](const RowSpan&) { return true; };
            ASSERT_TRUE(file.SaveProject(path));
        }
        EXPECT_NE(b.folder.read("proj.kql"), "old");
    }
    EXPECT_TRUE(b.host.messages.empty());
}

TEST_F(LadderFileTest, ImportInsertsRowsAtTheCursor) {
    // The file's END cell is in its row 4: rows 0..3 and one empty row go in.
    std::string imported = "VRLD3000";
    for (int r = 0; r < 4; ++r) {
        imported += rec(1, 0, 0, 0, 0, "P" + std::to_string(r)) + emptyRecs(15);
    }
    imported += rec(0) + rec(6, 0, 0, 0, 0, "END") + trailer(3);
    b.folder.write("part.kql", imported);
    b.draw("|M0| - (M1)\n|M2| - (M3)\n[END]");
    b.view.CursorRow = 1;
    b.target.ModelName = "QM520";
    ASSERT_TRUE(file.ImportLadderFile(b.folder / "part.kql", undo));
    EXPECT_EQ(b.cell(0, 0).Text, "M0");
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(b.cell(1 + r, 0).Text, "P" + std::to_string(r));
    }
    EXPECT_EQ(b.cell(5, 0).Kind, Empty);
    EXPECT_EQ(b.cell(5, 1).Kind, Empty);
    EXPECT_EQ(b.cell(6, 0).Text, "M2");
    EXPECT_EQ(b.cell(7, 0).Text, "END");
    EXPECT_EQ(b.view.EndRow, 5);
    EXPECT_EQ(b.target.ModelName, "QM520"); // the trailer is not read
}

// One undo takes an import back whole: the rows it moved down, those below END included, go back
// up and nothing of the import stays; an older edit is left for the next undo.
TEST_F(LadderFileTest, OneUndoTakesAnImportBack) {
    b.folder.write("part.kql", "VRLD3000" + rec(1, 0, 0, 0, 0, "P9") + emptyRecs(15) + rec(0) +
                                   rec(6, 0, 0, 0, 0, "END") + trailer(0));
    b.draw("|M0| - (M1)\n[END]\n\n\"note\"");
    const std::string before = edited(b.grid);
    undo.save(b.grid, 2); // an older edit
    b.view.CursorRow = 1;
    ASSERT_TRUE(file.ImportLadderFile(b.folder / "part.kql", undo));
    EXPECT_EQ(b.cell(1, 0).Text, "P9");
    EXPECT_EQ(b.cell(3, 0).Text, "END");
    EXPECT_EQ(b.cell(5, 0).Text, "note");
    ASSERT_TRUE(undo.undo(b.grid));
    EXPECT_EQ(edited(b.grid), before);
    ASSERT_TRUE(undo.undo(b.grid));
    EXPECT_TRUE(undo.empty());

    // Into an empty grid, and at a row below everything in use.
    for (const int cursor : {0, 7}) {
        SCOPED_TRACE(cursor);
        b.grid = LadderGrid();
        if (cursor > 0)
            b.draw("[END]");
        const std::string empty = edited(b.grid);
        b.view.CursorRow = static_cast<int16_t>(cursor);
        ASSERT_TRUE(file.ImportLadderFile(b.folder / "part.kql", undo));
        EXPECT_EQ(b.cell(cursor, 0).Text, "P9");
        ASSERT_TRUE(undo.undo(b.grid));
        EXPECT_EQ(edited(b.grid), empty);
        EXPECT_TRUE(undo.empty());
    }
}

TEST_F(LadderFileTest, ImportRefusals) {
    struct Case {
        std::string bytes, english;
    };
    const Case cases[] = {
        {"XRLD3000", "File Format Error or No Ladder file :"},
        {"VXLD3000", "File Format Error :"},
        {"VRLD1000", "This is old version File Format :"},
        {"VRLD2000" + rec(6, 0, 0, 0, 0, "END"), "File Format Version Unmatch Error :"},
        {"VRLD3000" + rec(1, 0, 0, 0, 0, "P1"), "File Format Error :"},
    };
    b.draw("|M0| - (M1)\n[END]");
    for (const Case& c : cases) {
        b.host.messages.clear();
        b.folder.write("part.kql", c.bytes);
        EXPECT_FALSE(file.ImportLadderFile(b.folder / "part.kql", undo)) << c.english;
        ASSERT_EQ(b.host.messages.size(), 1u) << c.english;
        EXPECT_EQ(b.host.messages[0].text, c.english + (b.folder / "part.kql").string());
    }
    EXPECT_EQ(b.cell(0, 0).Text, "M0");
    EXPECT_EQ(b.cell(1, 0).Text, "END");
    EXPECT_TRUE(undo.empty()); // a refused import leaves nothing to undo

    // Rows holding a program are never pushed off the bottom of the grid.
    b.host.messages.clear();
    b.folder.write("part.kql",
                   "VRLD3000" + rec(1, 0, 0, 0, 0, "P1") + emptyRecs(15) + rec(6, 0, 0, 0, 0, "END"));
    b.cell(kLastProgramRow, 3).Kind = Wire;
    b.view.CursorRow = 0;
    EXPECT_FALSE(file.ImportLadderFile(b.folder / "part.kql", undo));
    EXPECT_EQ(b.cell(kLastProgramRow, 3).Kind, Wire);
    EXPECT_EQ(b.cell(0, 0).Text, "M0");
}

TEST_F(LadderFileTest, DeviceModelDefine) {
    b.target.ModelName = "QXPGXX";
    file.WriteDeviceModelFile(b.folder.path());
    EXPECT_EQ(b.folder.read(kDeviceModelFile), "#define DEVICEMODEL 23\r\n");
    EXPECT_EQ(b.target.DeviceCode, 23);

    b.target.ModelName = "QM520";
    file.WriteDeviceModelFile(b.folder.path());
    EXPECT_EQ(b.folder.read(kDeviceModelFile), "#define DEVICEMODEL 0\r\n");

    b.target.ModelName = "QV2720";
    file.WriteDeviceModelFile(b.folder.path());
    EXPECT_EQ(b.folder.read(kDeviceModelFile), "");
    EXPECT_EQ(b.target.DeviceCode, 0);
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(b.host.messages[0].text, "Device Name Error !");
    EXPECT_EQ(b.host.messages[0].icon, MessageIcon::None);
}

} // namespace
} // namespace kq::ladder::test
