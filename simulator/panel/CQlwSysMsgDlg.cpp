// The system-message popup.
#include "simulator/panel/CQlwSysMsgDlg.h"

#include "framework/qt/FxQtText.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace kq {

namespace {
// 366 x 11 dialog units of Tahoma 10 points.
constexpr int kPopupWidth = 549;
constexpr int kPopupHeight = 22;
} // namespace

CQlwSysMsgDlg::CQlwSysMsgDlg(QWidget* parent, int colour, int timeMs, const std::string& text)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      textCtrl_(new QLabel(this)), backColor_(colour == -1 ? 0xFFC8C8 : colour), timeMs_(timeMs) {
    // Closing also deletes the object, so a plain pointer to the popup dangles once its time is
    // up.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QString shown = FxToQString(text);
    // The fallback replaces text and time together: a real text with time 0 still shows the error,
    // and DisplayTimeMs() then returns 1500.
    if (text.empty() || timeMs == 0) {
        shown = "Error 721";
        timeMs_ = 1500;
    }
    QFont font("Tahoma");
    font.setPointSize(10);
    textCtrl_->setFont(font);
    textCtrl_->setTextFormat(Qt::PlainText);
    textCtrl_->setAlignment(Qt::AlignCenter);
    textCtrl_->setText(shown);
    textCtrl_->setGeometry(6, 2, kPopupWidth - 12, kPopupHeight - 4);
    resize(kPopupWidth, kPopupHeight);
    // Takes the member, not the parameter, so that the fallback time counts. With the popup as
    // context, the timer is dropped if the popup is destroyed earlier.
    QTimer::singleShot(timeMs_, this, &QWidget::close);
}

QString CQlwSysMsgDlg::Text() const {
    return textCtrl_->text();
}

void CQlwSysMsgDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FxQColor(static_cast<COLORREF>(backColor_)));
    p.setPen(QColor(100, 100, 100));
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so without the -1 the
    // right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace kq
