// The one rule for line ends: CR LF or a lone LF ends a line, a lone CR stays.
#include "platform/TextLines.h"

#include <gtest/gtest.h>

using namespace kq::platform;

TEST(TextLines, CrLfOrALoneLfEndsALineAndTheLinesGiveTheTextBack) {
    struct Case {
        std::string text;
        std::vector<std::string> texts;
        std::vector<std::string> ends;
    };
    const Case cases[] = {
        {"", {""}, {""}},
        {"a", {"a"}, {""}},
        {"a\r\nb\r\n", {"a", "b", ""}, {"\r\n", "\r\n", ""}},
        {"a\nb\n", {"a", "b", ""}, {"\n", "\n", ""}},
        {"a\r\nb\nc", {"a", "b", "c"}, {"\r\n", "\n", ""}},
        {"a\rb\r\n", {"a\rb", ""}, {"\r\n", ""}}, // a lone CR is a character
        {"a\r\r\nb", {"a\r", "b"}, {"\r\n", ""}}, // only the CR right before LF belongs to the end
        {"\n\r\n\n", {"", "", "", ""}, {"\n", "\r\n", "\n", ""}},
        {"\xB0\n\xB0\r\n", {"\xB0", "\xB0", ""}, {"\n", "\r\n", ""}}, // a lead byte never takes the end
    };
    for (const Case& c : cases) {
        const auto lines = splitTextLines(c.text);
        ASSERT_EQ(lines.size(), c.texts.size()) << c.text;
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.texts[i]) << i;
            EXPECT_EQ(lines[i].end, c.ends[i]) << i;
            joined += std::string(lines[i].text) + std::string(lines[i].end);
        }
        EXPECT_EQ(joined, c.text);
        EXPECT_EQ(splitLineTexts(c.text), c.texts);
    }
}
