// The help texts as the editor's help table receives them, and the line form of every text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ide/texts/HelpPhraseTable.h"
#include "ide/texts/SupportCode.h"
#include "ide/texts/tests/RecordingSinks.h"
#include "platform/CodePage.h"

namespace kq::testing {
namespace {

constexpr int kKorean = -1;
constexpr int kEnglish = 0;

std::string utf8(const std::string& korean949) {
    return platform::toUtf8(949, korean949);
}

TEST(EditorHelpTexts, EachSetFillsTheTableWithItsDistinctPhrases) {
    struct Case {
        std::vector<int> languages;
        std::size_t rows;
        std::size_t phrases;
    };
    const Case cases[] = {{{kKorean}, 180, 179},
                          {{kEnglish}, 171, 170},
                          {{kKorean, kEnglish}, 351, 180},
                          {{kEnglish, kKorean}, 351, 180},
                          {{kEnglish, kEnglish}, 342, 170}};
    for (const Case& c : cases) {
        RecordingEditor editor;
        for (int language : c.languages) {
            const auto set = language == kKorean ? HelpPhraseTable::Korean() : HelpPhraseTable::English();
            EXPECT_EQ(SupportCode::SetEditorHelpTexts(language, editor), static_cast<int>(set.size()));
        }
        EXPECT_EQ(editor.calls.size(), c.rows);
        EXPECT_EQ(editor.table.size(), c.phrases) << c.languages.size() << " sets, first " << c.languages[0];
    }
}

TEST(EditorHelpTexts, RowsArriveInTheOrderOfTheSetAndKoreanInItsCodePage) {
    RecordingEditor editor;
    SupportCode::SetEditorHelpTexts(kKorean, editor);
    const auto set = HelpPhraseTable::Korean();
    ASSERT_EQ(editor.calls.size(), set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        EXPECT_EQ(utf8(editor.calls[i].first), set[i].phrase) << i;
        EXPECT_EQ(utf8(editor.calls[i].second), set[i].help) << set[i].phrase;
    }
    // The Hangul of the first row reaches the control as double-byte 949 text, not as UTF-8.
    const std::string adin = editor.table.at("adin(");
    EXPECT_NE(adin.find(platform::fromUtf8(949, "채널번호")), std::string::npos);
    EXPECT_EQ(adin.find("채널번호"), std::string::npos);

    RecordingEditor english;
    SupportCode::SetEditorHelpTexts(kEnglish, english);
    EXPECT_EQ(english.calls.front().first, "Framread(");
    EXPECT_EQ(english.calls.back().first, "GetNtcTemp(");
}

TEST(EditorHelpTexts, TheLaterOnRowStandsAndCaseVariantsAreOneEntry) {
    RecordingEditor korean;
    SupportCode::SetEditorHelpTexts(kKorean, korean);
    const auto koSet = HelpPhraseTable::Korean();
    EXPECT_EQ(std::string(koSet[50].phrase), "On ");
    EXPECT_EQ(std::string(koSet[165].phrase), "On ");
    // The first Korean row carries the English text; the second, Korean one stands.
    EXPECT_EQ(std::string(koSet[50].help), HelpPhraseTable::English()[52].help);
    EXPECT_EQ(utf8(korean.table.at("on ")), koSet[165].help);
    EXPECT_NE(utf8(korean.table.at("on ")).find("인터럽트"), std::string::npos);

    RecordingEditor english;
    SupportCode::SetEditorHelpTexts(kEnglish, english);
    EXPECT_EQ(std::string(HelpPhraseTable::English()[52].help), HelpPhraseTable::English()[155].help);

    // "Set Spi " (Korean) and "Set spi " (English) are one entry; the later set's text stands.
    SupportCode::SetEditorHelpTexts(kEnglish, korean);
    EXPECT_EQ(korean.table.count("set spi "), 1u);
    EXPECT_EQ(korean.table.at("set spi "), english.table.at("set spi "));
    // The Korean-only phrases keep their Korean texts after a switch to English.
    EXPECT_NE(utf8(korean.table.at("qv28beep ")).find("컴파일러"), std::string::npos);
    EXPECT_EQ(english.table.count("qv28beep "), 0u);
    EXPECT_EQ(korean.table.count("set display"), 1u);
    EXPECT_EQ(korean.table.count("set display "), 1u);
}

TEST(EditorHelpTexts, ARefusedRegistrationEndsTheRunAtThatRow) {
    RecordingEditor editor;
    editor.refuseAt = 10;
    EXPECT_EQ(SupportCode::SetEditorHelpTexts(kEnglish, editor), 10);
    EXPECT_EQ(editor.calls.size(), 10u);
    EXPECT_EQ(editor.calls.back().first, HelpPhraseTable::English()[9].phrase);
}

// The command word of the phrase, as the syntax line begins with it.
std::string commandOf(std::string phrase) {
    while (!phrase.empty() && (phrase.back() == ' ' || phrase.back() == '('))
        phrase.pop_back();
    return platform::lowerAnsi(1252, phrase);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(EditorHelpTexts, EveryTextFollowsTheLineForm) {
    struct Set {
        std::span<const HelpPhraseRow> rows;
        std::string otherExample;
        int syntaxOnly;
    };
    const Set sets[] = {{HelpPhraseTable::English(), "예) ", 34}, {HelpPhraseTable::Korean(), "ex) ", 24}};
    for (const Set& set : sets) {
        int syntaxOnly = 0;
        for (const HelpPhraseRow& row : set.rows) {
            const std::string help = row.help;
            const auto lines = linesOf(help);
            SCOPED_TRACE(row.phrase);
            // No stray line ends: CR and LF only ever come as a pair.
            EXPECT_EQ(occurrences(help, "\r\n"), occurrences(help, "\n"));
            EXPECT_EQ(occurrences(help, "\r"), occurrences(help, "\n"));
            EXPECT_EQ(platform::lowerAnsi(1252, lines[0]).rfind(commandOf(row.phrase), 0), 0u) << lines[0];
            if (lines.size() == 1)
                ++syntaxOnly;
            // An example is marked in the language of its set.
            EXPECT_EQ(help.find(set.otherExample), std::string::npos);
        }
        EXPECT_EQ(syntaxOnly, set.syntaxOnly);
    }
    for (const HelpPhraseRow& row : HelpPhraseTable::English())
        for (const char* p = row.help; *p; ++p)
            ASSERT_LT(static_cast<unsigned char>(*p), 0x80) << row.phrase;
}

} // namespace
} // namespace kq::testing
