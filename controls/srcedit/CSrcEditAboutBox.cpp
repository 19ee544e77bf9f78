// The control's about box.
#include "controls/srcedit/CSrcEditAboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kq {

// Builds a one-row dialog of icon, text and button; the dialog owns them all through Qt parenting,
// so nothing is deleted by hand.
CSrcEditAboutBox::CSrcEditAboutBox(QWidget* parent)
    : QDialog(parent), m_ok(new QPushButton(QStringLiteral("OK"), this)) {
    setWindowTitle(QStringLiteral("About SrcEdit Control"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* text = new QLabel(QStringLiteral("SrcEdit Control, Version 1.0"), this);
    m_ok->setDefault(true);
    // Accepting ends the exec() call in which CSrcEditCtrl::AboutBox waits.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(text, 1);
    row->addWidget(m_ok, 0, Qt::AlignTop);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    // Comes last because the hint is computed from the filled layout.
    setFixedSize(sizeHint());
}

} // namespace kq
