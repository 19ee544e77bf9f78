// Rewriting or inserting the device line.
#include "editor/engine/DeviceLine.h"

#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/EngineText.h"

namespace kq::edt {

// Drives the view's own selection and replace operations: caret and anchor are set around the text
// first, because the replacement works on what they enclose. An insertion uses the same path with
// an empty selection at the very start.
void SetDeviceLine(CEdtEViewCore& view, const std::string& deviceName) {
    const std::string newLine = "Const Device = " + deviceName;
    bool matched = false;
    for (int i = 0; i < view.GetLineCount(); ++i) {
        std::string text;
        view.GetTLText(i, text);
        std::string squeezed;
        for (char c : text)
            if (c != ' ' && c != '\t')
                squeezed.push_back(c);
        // "  Const  Device = X" squeezes to "constdevice=x" and matches, while a commented-out
        // line starts with its comment mark and does not.
        if (LowerAscii(squeezed).rfind("constdevice=", 0) != 0)
            continue;
        matched = true;
        view.m_caret.SetNPosition(i, 0);
        view.m_anchor.SetNPosition(i, view.XJCIndexToJCCount_(i, 0));
        view.FCTReplace(newLine, 1, 1, 0);
        view.Ops().ICMove_(1, 1, kScrollNow, 0, 0);
    }
    if (matched)
        return;
    view.m_caret.SetNPosition(0, 0);
    view.m_anchor.SetNPosition(0, 0);
    std::string tabs;
    if (const CEdtXJChar* first = view.GetFirstXJChar())
        for (int c = 0; c < first->GetCount() && first->CellAt(c).lead == 0 && first->CellAt(c).ch == '\t';
             ++c)
            tabs.push_back('\t');
    view.FCTReplace(tabs + newLine + "\r\n", 1, 1, 0);
}

} // namespace kq::edt
