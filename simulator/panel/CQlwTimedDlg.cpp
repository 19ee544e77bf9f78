// The timed notice of full-screen mode.
#include "simulator/panel/CQlwTimedDlg.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace kq {

CQlwTimedDlg::CQlwTimedDlg(QWidget* parent, const QString& text)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      static209_(new QLabel(this)) {
    // The notice frees itself on closing; whoever keeps a pointer to it must allow for that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    static209_->setTextFormat(Qt::PlainText);
    static209_->setAlignment(Qt::AlignCenter);
    static209_->setText(text);
    // Measured after the text is set, since the window is sized around it: a hint of 200 x 16
    // gives a window of 232 x 36, with margins of 16 and 10. Only the size is set here, not the
    // position.
    const QSize hint = static209_->sizeHint();
    static209_->setGeometry(16, 10, hint.width(), hint.height());
    resize(hint.width() + 32, hint.height() + 20);
    QTimer::singleShot(kDisplayMs, this, &QWidget::close);
}

QString CQlwTimedDlg::Text() const {
    return static209_->text();
}

void CQlwTimedDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 225));
    p.setPen(QColor(100, 100, 100));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace kq
