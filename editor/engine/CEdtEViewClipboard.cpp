// The view's whole-text selection and the clipboard.
#include "editor/engine/CEdtEView.h"

#include "editor/engine/EngineUtil.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace kq::edt {

void CEdtEView::FChooseAll() {
    m_caret.SetNPosition(0, 0);
    if (GetLineCount() > 0)
        GetLastNPosition(m_anchor);
    ICMove_(1, 1, kScrollNow, 0, 0);
    EVDrawAll();
}

void CEdtEView::QCLoad() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    const std::string text = platform::fromUtf8(data->text().toStdString());
    // The clipboard's text ends at its first NUL, as a C string does.
    const std::string bytes = text.substr(0, text.find('\0'));
    if (bytes.empty())
        return;
    // Other programs end lines in LF, some in CR: on the clipboard a lone CR ends a line too,
    // where the text's loader would keep it as a character.
    FCTReplace(FxToTextLineEnds(bytes), 1, 1, 0);
}

bool CEdtEView::QCSave(int wholeLine) {
    std::string text;
    if (IsEmpty()) {
        if (!wholeLine)
            return false;
        const CEdtXJChar* line = m_caret.m_line >= 0 ? XJCIndexToXJChar_(m_caret.m_line) : nullptr;
        if (!line)
            return false;
        text = line->GUJCPressXJCharWhole();
    } else {
        text = GetSFCText();
    }
    QApplication::clipboard()->setText(QString::fromUtf8(platform::toUtf8(FxToPlatformLineEnds(text))));
    return true;
}

} // namespace kq::edt
