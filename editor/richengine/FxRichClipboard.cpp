// Clipboard text through QClipboard.
#include "editor/richengine/FxRichClipboard.h"

#include "framework/qt/FxQtText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kq::qnt {

bool FxSetClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->clear();
    if (!text.empty())
        clipboard->setText(FxToQString(text));
    return true;
}

std::string FxGetClipboardText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {};
    // Other programs may end lines with LF alone; the engine counts a line end as CR or CR LF.
    const std::string text = FxFromQString(clipboard->text());
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

} // namespace kq::qnt
