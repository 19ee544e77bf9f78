// The Phrase page.
#include "editor/richengine/CDlgPpPhrase.h"

#include "editor/richengine/CQntNoteEnvironment.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cstdlib>

namespace kq::qnt {

// Edits the tab size and three switches directly in a working set that it does not own and that
// must outlive it. The controls are filled before the signals are connected, so building the page
// writes nothing back. Afterwards each edit is stored at once, with no apply step here.
CDlgPpPhrase::CDlgPpPhrase(CQntNoteEnvironment* work) : m_work(work) {
    QFont f("Arial");
    f.setPointSize(8);
    setFont(f);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Tab size"), 0, 0);
    m_tabSize = new QLineEdit;
    m_tabSize->setFixedWidth(40);
    grid->addWidget(m_tabSize, 0, 1, Qt::AlignLeft);
    m_autoIndent = new QCheckBox("Auto indent");
    m_charLevelUndo = new QCheckBox("Undo,redo at character unit");
    m_f3Find = new QCheckBox("Find next by F3, Shift+F3 key");
    grid->addWidget(m_autoIndent, 1, 0, 1, 2);
    grid->addWidget(m_charLevelUndo, 2, 0, 1, 2);
    grid->addWidget(m_f3Find, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    EnvToDlgppPhrase();
    connect(m_tabSize, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_work->SetInt(kEnvTabSize, std::atoi(text.toLatin1().constData()));
    });
    // Uses clicked rather than toggled, so setChecked in a later fill does not write to the set.
    // The lambda keeps only the key's pointer, which must stay valid as long as the page.
    auto bind = [this](QCheckBox* box, const char* key) {
        connect(box, &QCheckBox::clicked, this, [this, key](bool on) { m_work->SetInt(key, on ? 1 : 0); });
    };
    bind(m_autoIndent, kEnvAutoIndent);
    bind(m_charLevelUndo, kEnvCharLevelUndo);
    bind(m_f3Find, kEnvF3Find);
}

// Missing keys show as tab size 4, auto indent on and the other two switches off.
void CDlgPpPhrase::EnvToDlgppPhrase() {
    m_tabSize->setText(QString::number(m_work->GetInt(kEnvTabSize, 4)));
    m_autoIndent->setChecked(m_work->GetInt(kEnvAutoIndent, 1) != 0);
    m_charLevelUndo->setChecked(m_work->GetInt(kEnvCharLevelUndo, 0) != 0);
    m_f3Find->setChecked(m_work->GetInt(kEnvF3Find, 0) != 0);
    m_tabSize->setMaxLength(3);
}

} // namespace kq::qnt
