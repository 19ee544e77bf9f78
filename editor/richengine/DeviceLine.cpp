// Rewriting or inserting the device line.
#include "editor/richengine/DeviceLine.h"

#include "editor/richengine/RichEditUtil.h"
#include "platform/CodePage.h"

namespace kq::qnt {

namespace {

// Counts tabs up to the first other character, so a line of nothing but tabs gives all of them and
// a leading blank gives none.
std::string leadingTabs(const std::string& line) {
    const std::size_t n = line.find_first_not_of('\t');
    return std::string(n == std::string::npos ? line.size() : n, '\t');
}

// The amendment is applied while this function still owns it, since Push takes the pointer over.
// The removed text is stored along with the inserted text.
void pushAndApply(FxRichEditText& edit, CFxTextAmendActionGroup& undo, int position,
                  const std::string& removed, const std::string& inserted) {
    auto action = std::make_unique<CFxTextAmendAction>();
    action->kind = kAmendTypeOver;
    action->position = position;
    action->removed = removed;
    action->inserted = inserted;
    action->Apply(edit, false);
    undo.Push(std::move(action));
}

} // namespace

void SetDeviceLine(FxRichEditText& edit, CFxTextAmendActionGroup& undo, const std::string& name,
                   const std::function<void(int line)>& recolour) {
    const std::string newLine = "Const Device = " + name;
    bool matched = false;
    for (int i = 0; i < edit.GetLineCount(); ++i) {
        std::string text;
        FxRichEditGetLineText(edit, i, text);
        std::string squeezed;
        for (char c : text)
            if (c != ' ' && c != '\t')
                squeezed.push_back(c);
        // rfind with position 0 tests the beginning only. "\tCONST  Device = A" squeezes to
        // "CONSTDevice=A", which matches once in lower case.
        if (platform::lowerAnsi(squeezed).rfind("constdevice=", 0) != 0)
            continue;
        matched = true;
        // The whole line gives way, including whatever followed the old name; its leading tabs
        // stay. The loop then goes on, so later device lines are rewritten too.
        pushAndApply(edit, undo, edit.LineIndex(i), text, leadingTabs(text) + newLine);
        recolour(i);
    }
    if (!matched) {
        std::string first;
        FxRichEditGetLineText(edit, 0, first);
        pushAndApply(edit, undo, 0, "", leadingTabs(first) + newLine + "\r");
        recolour(0);
    }
}

} // namespace kq::qnt
