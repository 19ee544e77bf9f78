// Applying the preference set to a rich edit: background, font and tab stops.
#include "editor/richengine/CQntNoteEnvironment.h"

#include "editor/richengine/CQntRichEditCtrl.h"
#include "editor/richengine/RichEditUtil.h"
#include "framework/qt/FxQtText.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QTextDocument>

#include <cmath>

namespace kq::qnt {

void CQntNoteEnvironment::EnvToRichEditCtrl(bool caretToStart, CQntRichEditCtrl* edit, bool freeze, int from,
                                            int to) {
    if (!edit)
        return;
    (void)from;
    (void)to;
    if (freeze)
        edit->SetRedraw(false);
    int s = 0, e = 0;
    edit->GetSel(s, e);

    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, FxQColor(static_cast<COLORREF>(GetInt(kEnvBackColor, 0x969696))));
    edit->setPalette(pal);

    // The size goes to whole display pixels and back, as the control shows it; the text has no
    // fonts of its own, so the document's font is every character's font.
    int points = GetInt(kEnvFontPixel, 0);
    if (points <= 0)
        points = 9;
    const int dpiY = edit->logicalDpiY() > 0 ? edit->logicalDpiY() : 96;
    QFont font(FxToQString(GetString(kEnvFontFace)));
    font.setPixelSize(std::max(1, static_cast<int>(-FxPointsToLogicalHeight(points, dpiY))));
    font.setBold(false);
    edit->setFont(font);
    edit->document()->setDefaultFont(font);

    m_charWidth = QFontMetricsF(font).horizontalAdvance(QLatin1Char('X'));
    edit->setTabStopDistance(std::max(1.0, GetInt(kEnvTabSize, 4) * m_charWidth));

    if (caretToStart)
        edit->SetSel(0, 0);
    else
        edit->SetSel(s, e);
    if (freeze)
        edit->SetRedraw(true);
}

} // namespace kq::qnt
