// The go-to-line dialog.
#include "editor/engine/CDlgGotoLine.h"

#include "editor/engine/DialogUnits.h"
#include "editor/engine/EngineServices.h"
#include "platform/qt/TitleWidth.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace kq::edt {

namespace {

// An edit field that refuses typed letters but takes whatever is pasted.
class DigitsEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString t = event->text();
        if (t.size() == 1 && t[0].isPrint() && !t[0].isDigit() && !(event->modifiers() & Qt::ControlModifier))
            return;
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

CDlgGotoLine::CDlgGotoLine(EngineServices* engine) : m_engine(engine), m_edit(new DigitsEdit(this)) {
    setWindowTitle(QStringLiteral("Input a line number"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    // Wide enough for the window manager to show the whole title; the controls stay centred.
    const QSize size = Dlu(0, 0, 130, 45).size();
    const int width = std::max(size.width(), platform::titleFitWidth(windowTitle()));
    const int dx = (width - size.width()) / 2;
    setFixedSize(width, size.height());
    const auto at = [dx](QRect r) { return r.translated(dx, 0); };
    auto* label = new QLabel(QStringLiteral("Go to line : "), this);
    label->setGeometry(at(Dlu(29, 7, 39, 8)));
    m_edit->setObjectName(QStringLiteral("14019"));
    m_edit->setGeometry(at(Dlu(69, 5, 30, 12)));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("14020"));
    ok->setGeometry(at(Dlu(30, 27, 33, 13)));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("14021"));
    cancel->setGeometry(at(Dlu(66, 27, 33, 13)));
    connect(ok, &QPushButton::clicked, this, &CDlgGotoLine::OnGo);
    connect(cancel, &QPushButton::clicked, this, &CDlgGotoLine::OnButtonCancel);
    m_edit->setFocus();
}

void CDlgGotoLine::OnGo() {
    // As the C run-time reads it: leading blanks, then digits up to the first other character.
    m_line = std::atoi(m_edit->text().toLatin1().constData());
    accept();
    if (m_engine)
        m_engine->k_GotoLine(m_line);
}

} // namespace kq::edt
