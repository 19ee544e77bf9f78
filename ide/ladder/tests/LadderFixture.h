// Shared fixture of the ladder tests: a recording host, a seeded alias table, a grid and a compiler.
#pragma once

#include "ide/ladder/LadderCompile.h"
#include "ide/ladder/LadderNotation.h"
#include "testing/TempDir.h"

#include <iconv.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kq::ladder::test {

struct RecordedMessage {
    std::string text, title;
    MessageIcon icon;
};

class RecordingHost : public LadderHost {
public:
    void messageBox(const std::string& text, const std::string& title, MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }
    void selectLadderTab() override { ++ladderTabSelected; }
    void setScrollMax(int row) override { scrollMax = row; }
    void setScrollValue(int topRow) override { scrollValue = topRow; }
    void redrawLadder() override { ++redraws; }
    void printErrorMark(int x, int y) override { errorMarks.push_back({x, y}); }
    void drawCursor() override { ++cursorDraws; }
    void setMnemonicText(const std::string& text) override {
        mnemonicText = text;
        ++mnemonicSets;
    }
    void rebuildRamMap() override { ++ramMapRebuilds; }

    std::vector<RecordedMessage> messages;
    int ladderTabSelected = 0, redraws = 0, cursorDraws = 0, mnemonicSets = 0, ramMapRebuilds = 0;
    // Both start at -1 because 0 is a valid row; a test can tell a call with row 0 from no call at
    // all.
    int scrollMax = -1, scrollValue = -1;
    std::vector<std::pair<int, int>> errorMarks;
    std::string mnemonicText = "untouched";
};

// Aliases as the compiler's table holds them: upper-case names in order, first match wins.
class FakeAliasTable : public AliasTableAccess {
public:
    // Only the query is upper-cased, so an entry must be stored in upper case to be found:
    // "f_0.1sec" matches "F_0.1SEC".
    std::optional<std::string> FindAlias(std::string_view name) const override {
        std::string upper(name);
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The search stops at count, not at the vector's size, so entries left behind by a lowered
        // count stay invisible.
        for (int i = 0; i < count; ++i) {
            if (entries[static_cast<std::size_t>(i)].first == upper) {
                return entries[static_cast<std::size_t>(i)].second;
            }
        }
        return std::nullopt;
    }
    // Reverse lookup from relay to name. The comparison is case-sensitive here, and with two names
    // for one relay the lower index wins.
    std::optional<std::string> FindAliasTarget(std::string_view relay) const override {
        for (int i = 0; i < count; ++i) {
            if (entries[static_cast<std::size_t>(i)].second == relay) {
                return entries[static_cast<std::size_t>(i)].first;
            }
        }
        return std::nullopt;
    }
    int savedUserAliasCount() const override { return savedCount; }
    int aliasCapacity() const override { return static_cast<int>(entries.size()); }
    // Writing an entry does not move count; the caller has to raise it with setAliasCount before
    // the lookups see the entry. An index outside the table throws from at().
    void setAliasEntry(int index, const std::string& name, const std::string& target) override {
        entries.at(static_cast<std::size_t>(index)) = {name, target};
    }
    void setAliasCount(int c) override { count = c; }
    int aliasCount() const override { return count; }
    std::string aliasName(int index) const override {
        return entries.at(static_cast<std::size_t>(index)).first;
    }
    std::string aliasTarget(int index) const override {
        return entries.at(static_cast<std::size_t>(index)).second;
    }

    // Appends at count and marks everything up to there as user aliases, so call it before system
    // aliases are added, or those count as saved too.
    void addUser(const std::string& name, const std::string& target) {
        entries.at(static_cast<std::size_t>(count)) = {name, target};
        savedCount = ++count;
    }

    // The table has a fixed size of 1001, indexes 0 to 1000, and its size is what aliasCapacity
    // reports.
    std::vector<std::pair<std::string, std::string>> entries =
        std::vector<std::pair<std::string, std::string>>(1001);
    int count = 0;
    int savedCount = 0;
};

struct LadderBench {
    LadderGrid grid;
    LadderViewState view;
    RelayUsageTable usage;
    LadderTarget target;
    FakeAliasTable aliases;
    RecordingHost host;
    ProductTexts product;
    kq::testing::TempDir folder;
    // Must stay the last member: members are initialised in declaration order, and this one is
    // built from all those above. It is also destroyed first, while they still exist.
    std::unique_ptr<LadderCompile> compile =
        std::make_unique<LadderCompile>(grid, view, usage, target, aliases, host, product, folder.path());

    void draw(std::string_view notation, int firstRow = 0) { parseLadderNotation(grid, notation, firstRow); }
    std::string file(const char* name) const { return folder.read(name); }
    LadderCell& cell(int row, int column) { return grid.at(row, column); }
};

// Code page 949 bytes back to UTF-8 through iconv, to read the host's Korean messages.
inline std::string utf8FromKorean(const std::string& ansi) {
    iconv_t cd = iconv_open("UTF-8", "CP949");
    // Three output bytes for each input byte are enough, as a two-byte Hangul syllable becomes
    // three bytes in UTF-8.
    std::string in = ansi, out(ansi.size() * 3 + 8, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // iconv lowers outLeft by what it wrote. Two syllables are 4 bytes in, 20 reserved, 6 written,
    // so 14 are cut off.
    out.resize(out.size() - outLeft);
    return out;
}

// Joins lines with CR LF after each, the way the instruction lists end their lines.
inline std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& line : lines) {
        // An empty item becomes a bare CR LF, which is how expected lists spell a blank line.
        out += line + "\r\n";
    }
    return out;
}

} // namespace kq::ladder::test
