// The progress dialog of a long load.
#include "editor/richengine/CQntProgressDialog.h"

#include "framework/qt/FxQtText.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace kq::qnt {

// Shows a frameless box with a text, a bar and a Stop button during a load. Stop only clears the
// caller's flag; the box stays open, and SetRange and SetPos move the bar from outside. The flag
// is not owned, so it must outlive the dialog unless it is null.
CQntProgressDialog::CQntProgressDialog(QWidget* parent, std::atomic<int>* stopFlag, const std::string& text)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_stopFlag(stopFlag) {
    QFont f("Arial");
    f.setPointSize(8);
    setFont(f);
    setFixedSize(183 * 3 / 2, 38 * 2);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    m_text = new QLabel(FxToQString(text));
    grid->addWidget(m_text, 0, 0);
    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(12);
    grid->addWidget(m_progress, 1, 0);
    m_stop = new QPushButton("Stop");
    m_stop->setDefault(true);
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
    grid->addWidget(m_stop, 1, 1);
    setStyleSheet("QDialog { border: 1px solid gray; }");
}

void CQntProgressDialog::SetRange(int low, int high) {
    m_progress->setRange(low, high);
}

void CQntProgressDialog::SetPos(int pos) {
    m_progress->setValue(pos);
}

void CQntProgressDialog::OnStop() {
    if (m_stopFlag)
        m_stopFlag->store(0);
}

// QDialog would turn Enter into a click on the default button, here Stop, and Esc into reject().
// Both end here, so a key meant for the editor does not stop the load.
void CQntProgressDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace kq::qnt
