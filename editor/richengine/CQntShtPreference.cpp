// The preference sheet.
#include "editor/richengine/CQntShtPreference.h"

#include "editor/richengine/CDlgPpAppearance.h"
#include "editor/richengine/CDlgPpPhrase.h"
#include "editor/richengine/RichEngineServices.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kq::qnt {

namespace {

// The page shown last in this process; the next sheet opens on it.
int lastShownPage = 0;

} // namespace

// Both pages work on the same `work` object, and the appearance page gets the engine as well. A
// null engine is tolerated for the owner window: the dialog then has no parent.
CQntShtPreference::CQntShtPreference(RichEngineServices* engine, CQntNoteEnvironment* work)
    : QDialog(engine ? engine->OwnerWindow() : nullptr) {
    setWindowTitle("Preference");
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    m_appearance = new CDlgPpAppearance(engine, work);
    m_phrase = new CDlgPpPhrase(work);
    m_tabs->addTab(m_appearance, "Appearance");
    m_tabs->addTab(m_phrase, "Phrase/etc");
    // The pages must be added before this, since an index without a page is ignored. The
    // connection comes after both steps because adding the first tab already makes it current and
    // signals 0, which would overwrite the remembered page.
    m_tabs->setCurrentIndex(lastShownPage);
    connect(m_tabs, &QTabWidget::currentChanged, this, [](int index) { lastShownPage = index; });
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace kq::qnt
