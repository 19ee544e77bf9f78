// The find and replace dialog.
#include "editor/engine/CEdtFindDialog.h"

#include "editor/engine/EngineServices.h"
#include "editor/engine/FindText.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kq::edt {

// Builds the find or replace form and turns its buttons into messages for the engine window. The
// three request buttons send the current flags and both texts through notify, provided the find
// text is not empty. Closing the dialog, by whichever handler, sends FR_DIALOGTERM once, with
// m_terminated as the guard.
CEdtFindDialog::CEdtFindDialog(EngineServices* engine, bool replace, const std::string& findText,
                               unsigned flags, bool korean)
    : QDialog(nullptr), m_engine(engine), m_find(new QLineEdit(this)) {
    // This local tr hides QObject::tr and picks one of two fixed UTF-8 texts by the korean flag.
    auto tr = [korean](const char* en, const char* ko) { return QString::fromUtf8(korean ? ko : en); };
    setWindowTitle(replace ? tr("Replace", "바꾸기") : tr("Find", "찾기"));
    setModal(false);
    // The dialog deletes itself when closed, so a pointer kept elsewhere must be dropped once
    // FR_DIALOGTERM arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    m_find->setText(QString::fromUtf8(platform::toUtf8(findText)));
    m_find->selectAll();
    auto* grid = new QGridLayout;
    // Each label carries the access key of the field beside it.
    auto* findLabel = new QLabel(tr("Fi&nd what:", "찾을 내용(&N):"), this);
    findLabel->setBuddy(m_find);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    // In the find form m_replace stays null, and ReplaceText relies on that.
    if (replace) {
        m_replace = new QLineEdit(this);
        auto* replaceLabel = new QLabel(tr("Re&place with:", "바꿀 내용(&P):"), this);
        replaceLabel->setBuddy(m_replace);
        grid->addWidget(replaceLabel, 1, 0);
        grid->addWidget(m_replace, 1, 1);
    }
    m_wholeWord = new QCheckBox(tr("Match &whole word only", "단어 단위로(&W)"), this);
    m_matchCase = new QCheckBox(tr("Match &case", "대/소문자 구분(&C)"), this);
    m_wholeWord->setChecked(flags & FR_WHOLEWORD);
    m_matchCase->setChecked(flags & FR_MATCHCASE);
    m_up = new QRadioButton(tr("&Up", "위로(&U)"), this);
    m_down = new QRadioButton(tr("&Down", "아래로(&D)"), this);
    (flags & FR_DOWN ? m_down : m_up)->setChecked(true);
    auto* options = new QVBoxLayout;
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(options);
    // The group is built for both forms because Flags() reads m_down even when the group is
    // hidden.
    auto* direction = new QGroupBox(tr("Direction", "방향"), this);
    auto* dirLayout = new QHBoxLayout(direction);
    // Adding the two buttons to this layout makes them children of the group box, and sharing one
    // parent is what keeps them mutually exclusive.
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);
    bottom->addWidget(direction);
    // The replace form always works with the direction it was opened with.
    direction->setVisible(!replace);
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addLayout(bottom);
    left->addStretch();
    auto* buttons = new QVBoxLayout;
    auto* next = new QPushButton(tr("&Find Next", "다음 찾기(&F)"), this);
    // Enter in a text field triggers this button.
    next->setDefault(true);
    buttons->addWidget(next);
    connect(next, &QPushButton::clicked, this, &CEdtFindDialog::FindNext);
    if (replace) {
        auto* one = new QPushButton(tr("&Replace", "바꾸기(&R)"), this);
        auto* all = new QPushButton(tr("Replace &All", "모두 바꾸기(&A)"), this);
        buttons->addWidget(one);
        buttons->addWidget(all);
        connect(one, &QPushButton::clicked, this, &CEdtFindDialog::Replace);
        connect(all, &QPushButton::clicked, this, &CEdtFindDialog::ReplaceAll);
    }
    auto* cancel = new QPushButton(tr("Cancel", "취소"), this);
    buttons->addWidget(cancel);
    buttons->addStretch();
    connect(cancel, &QPushButton::clicked, this, &CEdtFindDialog::reject);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    auto enable = [this, next] { next->setEnabled(!m_find->text().isEmpty()); };
    connect(m_find, &QLineEdit::textChanged, this, enable);
    // textChanged reports only later edits, so the initial state has to be set by hand, for
    // instance when the dialog opens with no find text.
    enable();
}

std::string CEdtFindDialog::FindText() const {
    return platform::fromUtf8(m_find->text().toStdString());
}

std::string CEdtFindDialog::ReplaceText() const {
    return m_replace ? platform::fromUtf8(m_replace->text().toStdString()) : std::string();
}

unsigned CEdtFindDialog::Flags() const {
    // The state is read from the controls on each call, so a request carries the options as they
    // are at the press: Down and Match case checked give FR_DOWN with FR_MATCHCASE.
    return (m_down->isChecked() ? FR_DOWN : 0u) | (m_wholeWord->isChecked() ? FR_WHOLEWORD : 0u) |
           (m_matchCase->isChecked() ? FR_MATCHCASE : 0u);
}

void CEdtFindDialog::notify(unsigned command) {
    if (m_engine)
        m_engine->OnFindReplaceMessage(Flags() | command, FindText(), ReplaceText());
}

void CEdtFindDialog::FindNext() {
    if (!m_find->text().isEmpty())
        notify(FR_FINDNEXT);
}
void CEdtFindDialog::Replace() {
    // The replace buttons stay enabled with an empty find text, so this check is what stops the
    // request.
    if (!m_find->text().isEmpty())
        notify(FR_REPLACE);
}
void CEdtFindDialog::ReplaceAll() {
    if (!m_find->text().isEmpty())
        notify(FR_REPLACEALL);
}

void CEdtFindDialog::closeEvent(QCloseEvent* event) {
    // QDialog::closeEvent calls reject() while the dialog is visible, so one close can pass
    // through both handlers. Setting the flag before notify keeps the second from reporting again.
    if (!m_terminated) {
        m_terminated = true;
        notify(FR_DIALOGTERM);
    }
    QDialog::closeEvent(event);
}

void CEdtFindDialog::reject() {
    // Cancel and Escape arrive here directly, without going through closeEvent first, so this
    // handler must send the message too.
    if (!m_terminated) {
        m_terminated = true;
        notify(FR_DIALOGTERM);
    }
    QDialog::reject();
}

} // namespace kq::edt
