// Puts the user's language into the IDE: menu captions, drop-down tooltips and the editor's help.
#include "ide/texts/SupportCode.h"

#include "ide/texts/HelpPhraseTable.h"
#include "ide/texts/UiTexts.h"
#include "platform/CodePage.h"

namespace kq::SupportCode {

namespace {

// Turns a language flag and a product profile into calls on three sinks. One path fills the
// editor's help table and stops at the first refusal; the other sets menu captions, shows one menu
// item and registers tooltips, passing over refusals and counting them. Both take the Korean
// tables for -1 and the English ones for any other value. Encoding follows the destination: menus
// get UTF-8, while Korean text for the editor and the tooltips goes through koreanAnsi first.
// Nothing is remembered between calls, so a change of language is another run over the other
// tables.
constexpr int kKoreanCodePage = 949;

// Edits text in place. The mark must not be empty: find would then match at every position and,
// with a non-empty replacement, the loop would never reach npos.
void replaceAll(std::string& text, const std::string& mark, const std::string& by) {
    // The search resumes behind the inserted text, so a replacement that contains its own mark is
    // not expanded again. With "{short}fl" and "KELDAR ", the hit is at 0 and the next search
    // starts at 7, the length of the replacement.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

// Works on a copy of the row's text, so the table keeps its marks and each run can fill in another
// profile. The profile strings are converted because they arrive in the ANSI code page while the
// caption around them is UTF-8; joined unconverted, any non-ASCII title would mix two encodings in
// one string.
std::string caption(const MenuCaptionRow& row, const CaptionProfile& profile) {
    std::string text = row.caption;
    // The title goes in first, so a "{short}" inside the title itself would be filled in by the
    // next step; a "{title}" inside the short name would stay as it is. Blanks at the end of the
    // profile strings are kept: "clear {short}fl&ash memory" has none of its own and relies on the
    // one in "KELDAR ".
    replaceAll(text, "{title}", platform::toUtf8(profile.Title));
    replaceAll(text, "{short}", platform::toUtf8(profile.ShortName));
    return text;
}

} // namespace

std::string koreanAnsi(const char* utf8) {
    // The code page is named explicitly, so the conversion does not depend on the ANSI code page
    // the machine is set to.
    return platform::fromUtf8(kKoreanCodePage, utf8);
}

// Rows registered before a refusal stay registered, as nothing is rolled back. A caller that wants
// to know whether the set is complete has to compare the result with the size of the table for the
// same language.
int SetEditorHelpTexts(int languageFlag, HelpTooltipSink& editor) {
    const bool korean = languageFlag == -1;
    const auto rows = korean ? HelpPhraseTable::Korean() : HelpPhraseTable::English();
    int registered = 0;
    for (const HelpPhraseRow& row : rows) {
        // Phrase and help are converted together, so the editor holds both in the same encoding as
        // Korean source text in code page 949. The English strings are passed on byte for byte.
        const bool taken = korean ? editor.SetHelpTooltip(koreanAnsi(row.phrase), koreanAnsi(row.help))
                                  : editor.SetHelpTooltip(row.phrase, row.help);
        // If the third row is refused, the loop ends with registered at 2 and the remaining rows
        // are not tried. A missing control therefore costs one call and gives 0.
        if (!taken)
            break;
        ++registered;
    }
    return registered;
}

// The steps do not depend on each other's success, so a menu item missing from the form does not
// keep the tooltips from being registered.
int SetUiCaptions(const CaptionProfile& profile, MenuCaptionSink& menus, DrlistTooltipSink& dropList) {
    const bool korean = profile.LanguageFlag == -1;
    int skipped = 0;
    // Both arms yield a span of the same type over a static table, so the rows stay valid
    // throughout the loop. The caption goes out as UTF-8 in both languages, without koreanAnsi.
    for (const MenuCaptionRow& row : korean ? UiTexts::KoreanMenuCaptions() : UiTexts::EnglishMenuCaptions())
        if (!menus.setMenuCaption(row.item, caption(row, profile)))
            ++skipped;
    // This item's caption was already set by the loop above. If the form lacks the item, it counts
    // twice in skipped: once for the caption and once here.
    if (!menus.setMenuVisible("mnuUpgradeHistory", true))
        ++skipped;
    for (const DrlistTooltipRow& row :
         korean ? UiTexts::KoreanDrlistTooltips() : UiTexts::EnglishDrlistTooltips()) {
        // Only the text is converted. The keys are plain ASCII instruction names, which have the
        // same bytes in UTF-8 and in code page 949, so a lookup by key works alike in both
        // languages.
        const bool taken = korean ? dropList.bnhDrlistSetTooltip(row.key, koreanAnsi(row.text))
                                  : dropList.bnhDrlistSetTooltip(row.key, row.text);
        if (!taken)
            ++skipped;
    }
    // 0 means that every caption, the visibility change and every tooltip were accepted. A higher
    // number does not tell which steps failed.
    return skipped;
}

} // namespace kq::SupportCode
