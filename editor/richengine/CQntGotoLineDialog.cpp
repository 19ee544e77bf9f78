// The go-to-line dialog.
#include "editor/richengine/CQntGotoLineDialog.h"

#include "platform/qt/TitleWidth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace kq::qnt {

// Asks for a line number in one text field; accept() stores it in m_number before the dialog ends,
// so a caller reads m_number once exec() reports acceptance. Cancel leaves it at -1.
CQntGotoLineDialog::CQntGotoLineDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Input a line number");
    QFont f("Arial");
    f.setPointSize(8);
    setFont(f);
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel("Go to line : "));
    m_edit = new QLineEdit;
    row->addWidget(m_edit);
    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    row->addWidget(ok);
    auto* cancel = new QPushButton("Cancel");
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    row->addWidget(cancel);
    setMinimumWidth(platform::titleFitWidth(windowTitle()));
}

// Empty text or text without a leading number gives 0. No range is checked here; the caller does
// that.
void CQntGotoLineDialog::accept() {
    m_number = std::atoi(m_edit->text().toLatin1().constData());
    QDialog::accept();
}

} // namespace kq::qnt
