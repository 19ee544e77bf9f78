// The find and replace dialog.
#include "editor/richengine/CQntFindReplaceDialog.h"

#include "editor/richengine/RichEngineServices.h"
#include "framework/qt/FxQtText.h"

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

namespace kq::qnt {

CQntFindReplaceDialog::CQntFindReplaceDialog(RichEngineServices* engine, bool replace,
                                             const std::string& findText, int flags)
    : QDialog(engine ? engine->OwnerWindow() : nullptr), m_engine(engine), m_replaceMode(replace) {
    setWindowTitle(replace ? "Replace" : "Find");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    // Each label carries the access key of the field beside it.
    m_findEdit = new QLineEdit(FxToQString(findText));
    auto* findLabel = new QLabel("Fi&nd what:");
    findLabel->setBuddy(m_findEdit);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_findEdit, 0, 1);
    if (replace) {
        m_replaceEdit = new QLineEdit;
        auto* replaceLabel = new QLabel("Re&place with:");
        replaceLabel->setBuddy(m_replaceEdit);
        grid->addWidget(replaceLabel, 1, 0);
        grid->addWidget(m_replaceEdit, 1, 1);
    }
    m_matchCase = new QCheckBox("Match &case");
    m_matchCase->setChecked((flags & 4) != 0);
    auto* options = new QHBoxLayout;
    options->addWidget(m_matchCase);
    // The replace dialog shows no direction but keeps the buttons (hidden) for its searches.
    m_up = new QRadioButton("&Up", this);
    m_down = new QRadioButton("&Down", this);
    (flags & 1 ? m_down : m_up)->setChecked(true);
    if (!replace) {
        auto* direction = new QGroupBox("Direction");
        auto* d = new QHBoxLayout(direction);
        d->addWidget(m_up);
        d->addWidget(m_down);
        options->addWidget(direction);
    } else {
        m_up->hide();
        m_down->hide();
    }
    grid->addLayout(options, 2, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    auto* findNext = new QPushButton("&Find Next");
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    buttons->addWidget(findNext);
    if (replace) {
        auto* one = new QPushButton("&Replace");
        connect(one, &QPushButton::clicked, this, [this] { OnReplace(); });
        buttons->addWidget(one);
        auto* all = new QPushButton("Replace &All");
        connect(all, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
        buttons->addWidget(all);
    }
    auto* cancel = new QPushButton("Cancel");
    connect(cancel, &QPushButton::clicked, this, &CQntFindReplaceDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    m_findEdit->selectAll();
}

std::string CQntFindReplaceDialog::FindWhat() const {
    return FxFromQString(m_findEdit->text());
}

std::string CQntFindReplaceDialog::ReplaceWith() const {
    return m_replaceEdit ? FxFromQString(m_replaceEdit->text()) : std::string();
}

bool CQntFindReplaceDialog::MatchCase() const {
    return m_matchCase->isChecked();
}

bool CQntFindReplaceDialog::SearchDown() const {
    return m_down->isChecked();
}

int CQntFindReplaceDialog::Flags() const {
    return (SearchDown() ? 1 : 0) | (MatchCase() ? 4 : 0);
}

void CQntFindReplaceDialog::Send(unsigned request) {
    if (m_engine && !m_terminated)
        m_engine->OnFindReplaceMessage(request, this);
}

void CQntFindReplaceDialog::OnFindNext() {
    Send(kFrFindNext);
}

void CQntFindReplaceDialog::OnReplace() {
    Send(kFrReplace);
}

void CQntFindReplaceDialog::OnReplaceAll() {
    Send(kFrReplaceAll);
}

// Esc, Cancel and the title bar's close box all end here (a close event goes on to reject()); the
// engine hears once that the dialog closes, and the dialog then closes for good. Closing through
// close() from reject() would be swallowed by the toolkit's guard against a close within a close.
void CQntFindReplaceDialog::TellClosing() {
    if (m_terminated)
        return;
    Send(kFrDialogTerm);
    m_terminated = true;
}

void CQntFindReplaceDialog::closeEvent(QCloseEvent* event) {
    TellClosing();
    QDialog::closeEvent(event);
}

void CQntFindReplaceDialog::reject() {
    TellClosing();
    QDialog::reject();
}

} // namespace kq::qnt
