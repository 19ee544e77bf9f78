// The cursor bar: a one-row report of cursor times and the way out to the host.
#include "chart/CTctCursorBar.h"

#include "chart/ChartFrame.h"
#include "chart/ChartGeometry.h"
#include "framework/qt/CFxMLEventWnd.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace kq {

CTctCursorBar::CTctCursorBar(ChartFrame& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {
    // A child dialog of the chart, not a window of its own (QDialog makes itself one by default).
    setWindowFlags(Qt::Widget);
    setFont(QFont("Arial", 8));
    m_lstTimes = new QTreeWidget(this);
    m_lstTimes->setGeometry(ChartDluRect(0, 0, 141, 22));
    m_lstTimes->setRootIsDecorated(false);
    m_lstTimes->setHeaderLabels({"A-B", "A-S", "B-S"});
    m_lstTimes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstTimes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < 3; ++c)
        m_lstTimes->setColumnWidth(c, m_lstTimes->width() / 3 - 1);
    m_lstTimes->addTopLevelItem(new QTreeWidgetItem(QStringList{"", "", ""}));
    m_btnExit = new QPushButton("Exit", this);
    m_btnExit->setGeometry(ChartDluRect(240, 5, 55, 14));
    QObject::connect(m_btnExit, &QPushButton::clicked, this, [this] { OnExit(); });
}

QSize CTctCursorBar::sizeHint() const {
    return {ChartDluX(300), ChartDluY(23)};
}

void CTctCursorBar::SetTimes(int ab, int as, int bs) {
    QTreeWidgetItem* item = m_lstTimes->topLevelItem(0);
    const int values[3] = {ab, as, bs};
    for (int c = 0; c < 3; ++c)
        item->setText(c, QString::number(values[c]) + " ms");
}

QString CTctCursorBar::TimeText(int column) const {
    return m_lstTimes->topLevelItem(0)->text(column);
}

void CTctCursorBar::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_btnExit->move(width() - 1 - m_btnExit->width(), height() - 1 - m_btnExit->height());
}

void CTctCursorBar::OnExit() {
    if (QObject* host = m_owner.HostWindow()) {
        QCoreApplication::postEvent(host, new FxWindowMessageEvent(WM_TCT_EXIT, 0, 0));
        return;
    }
    // No host listens: the window that holds the chart closes, as the application's main window.
    if (QWidget* top = m_owner.FrameWidget().window())
        QMetaObject::invokeMethod(top, &QWidget::close, Qt::QueuedConnection);
}

} // namespace kq
