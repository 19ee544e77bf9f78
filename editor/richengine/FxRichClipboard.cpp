// Clipboard text through QClipboard.
#include "editor/richengine/FxRichClipboard.h"

#include "editor/richengine/RichText.h"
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
    return FxConvertLineBreaks(FxFromQString(clipboard->text()), FxLineBreakMode::kLoneLfToCrLf);
}

} // namespace kq::qnt
