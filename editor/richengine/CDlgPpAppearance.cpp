// The Appearance page.
#include "editor/richengine/CDlgPpAppearance.h"

#include "editor/engine/CEdtPrompts.h"

#include "editor/richengine/CFxClauseColorStyle.h"
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/CQntRichEditCtrl.h"
#include "editor/richengine/RichEngineServices.h"
#include "framework/qt/FxControls.h"
#include "framework/qt/FxDisplayFonts.h"
#include "framework/qt/FxQtText.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace kq::qnt {

// Lets the user pick background colour, font and size, writing each choice straight into the
// working set it was given and showing it on a sample text. The controls are filled from that set
// when the page is first shown. After that, each change goes through a handler that stores the
// value and applies the set to the preview. The m_filled flag separates the two phases: while it
// is false, changes to the font and size boxes come from the code and are not stored.
const std::vector<std::string>& EnumDisplayFonts() {
    // Plain Latin names only, so their bytes are the same in every code page.
    static const std::vector<std::string> fonts =
        FxEnumDisplayFonts(true, true, true, [](const QString& family) { return family.toStdString(); });
    return fonts;
}

// Keeps both pointers without owning them. The engine may be null, which costs the colour dialog
// and the colouring of the preview; the working set is used unchecked and must outlive the page.
CDlgPpAppearance::CDlgPpAppearance(RichEngineServices* engine, CQntNoteEnvironment* work)
    : m_engine(engine), m_work(work) {
    QFont f("Arial");
    f.setPointSize(8);
    setFont(f);
    auto* grid = new QGridLayout(this);
    m_classes = new QComboBox;
    m_classes->addItem("Background");
    grid->addWidget(m_classes, 0, 0);
    m_colorButton = new QPushButton("Color..");
    grid->addWidget(m_colorButton, 0, 1);
    m_swatch = new QLabel;
    m_swatch->setFixedSize(40, 20);
    // The label has no paint code of its own for this; eventFilter draws it.
    m_swatch->installEventFilter(this);
    grid->addWidget(m_swatch, 0, 2);
    grid->addWidget(new QLabel("Font name"), 1, 0);
    grid->addWidget(new QLabel("Size"), 1, 1);
    m_fontNames = new QComboBox;
    m_fontNames->setEditable(true);
    grid->addWidget(m_fontNames, 2, 0);
    m_sizes = new QComboBox;
    m_sizes->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_sizes->addItem(QString::number(size));
    grid->addWidget(m_sizes, 2, 1);
    m_preview = new CQntRichEditCtrl(nullptr, this);
    m_preview->InitRichEditCtrl(false, this, true, false);
    m_preview->setReadOnly(true);
    m_preview->setMinimumSize(260, 80);
    grid->addWidget(m_preview, 3, 0, 1, 3);

    connect(m_classes, &QComboBox::currentIndexChanged, m_swatch, [this] { m_swatch->update(); });
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        // The dialog starts from the current background, and c holds the choice only when
        // ChooseColor returns true.
        QColor c = FxQColor(static_cast<COLORREF>(m_work->GetInt(kEnvBackColor, 0)));
        if (m_engine && m_engine->Prompts().ChooseColor(c))
            OnColorChosen(FxColorRef(c));
    });
    // This signal fires for picked entries, for each typed character and while the box is being
    // filled, hence the check of m_filled.
    connect(m_fontNames, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (m_filled)
            OnFontName(name);
    });
    connect(m_sizes, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (m_filled)
            OnSize(text);
    });
}

// Fills on the first showing only, so hiding and showing the page again does not reset the
// controls.
void CDlgPpAppearance::showEvent(QShowEvent* event) {
    if (!m_filled)
        EnvToDlgppAppearance();
    QWidget::showEvent(event);
}

// May be called again to reload the page. Clearing m_filled first keeps the fill from writing
// displayed values back: a stored size of 1 shows as 10 but stays 1 in the set.
void CDlgPpAppearance::EnvToDlgppAppearance() {
    m_filled = false;
    m_classes->setCurrentIndex(0);
    StringArray fonts(EnumDisplayFonts().begin(), EnumDisplayFonts().end());
    FxFillComboBox(m_fontNames, fonts);
    // The list's own prefix search: a size of 1 selects 10.
    const QString size = QString::number(m_work->GetInt(kEnvFontPixel, 9));
    // Takes the first entry that starts with the digits: 2 selects 20. A size such as 13 matches
    // none, and the box falls back to 9.
    int item = -1;
    for (int i = 0; i < m_sizes->count() && item < 0; ++i)
        if (m_sizes->itemText(i).startsWith(size))
            item = i;
    m_sizes->setCurrentIndex(item >= 0 ? item : m_sizes->findText("9"));
    // A stored font missing from the list is still shown, as typed text. That text is set after
    // the index, because selecting -1 clears the edit field.
    const int face = FxComboFindText(m_fontNames, m_work->GetString(kEnvFontFace));
    m_fontNames->setCurrentIndex(face);
    if (face < 0)
        m_fontNames->setEditText(FxToQString(m_work->GetString(kEnvFontFace)));
    // A long name shows from its start, as the narrow box would otherwise show only its end.
    if (m_fontNames->lineEdit())
        m_fontNames->lineEdit()->setCursorPosition(0);
    m_filled = true;
    // Selects everything first, so a second fill replaces the sample instead of adding to it.
    m_preview->SetSel(0, -1);
    m_preview->ReplaceSel("Dim a As String\na=\"hi\" 'declaration");
    RefreshPreview();
}

// Colours the sample's clauses through the engine when there is one, then applies the working set,
// which happens either way.
void CDlgPpAppearance::RefreshPreview() {
    if (m_engine)
        m_engine->ColorStyle().DiversifyLines(*m_preview, 0, m_preview->GetLineCount(), false, false, true,
                                              m_work->m_colorVars);
    m_work->EnvToRichEditCtrl(true, m_preview, false, 0, -1);
    m_swatch->update();
}

void CDlgPpAppearance::OnColorChosen(COLORREF colour) {
    // Only entry 0, the background, has a colour to store.
    if (m_classes->currentIndex() != 0)
        return;
    m_work->SetInt(kEnvBackColor, static_cast<int>(colour));
    m_work->EnvToRichEditCtrl(true, m_preview, true, 0, -1);
    m_swatch->update();
}

void CDlgPpAppearance::OnFontName(const QString& name) {
    // An emptied box stores Courier New, so the set never holds an empty face name from here.
    m_work->SetString(kEnvFontFace, name.isEmpty() ? std::string("Courier New") : FxFromQString(name));
    m_work->EnvToRichEditCtrl(true, m_preview, true, 0, -1);
}

void CDlgPpAppearance::OnSize(const QString& text) {
    // Reads leading digits only: "12pt" gives 12, while an empty box or "abc" gives 0 and so
    // becomes 9.
    int size = std::atoi(text.toLatin1().constData());
    if (size == 0)
        size = 9;
    m_work->SetInt(kEnvFontPixel, size);
    m_work->EnvToRichEditCtrl(true, m_preview, true, 0, -1);
}

// Draws the swatch in place of the label and returns true, so the label's own painting is skipped.
// Other events go on to the base class.
bool CDlgPpAppearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_swatch && event->type() == QEvent::Paint) {
        QPainter p(m_swatch);
        const QColor fill = m_classes->currentIndex() == 0
                                ? FxQColor(static_cast<COLORREF>(m_work->GetInt(kEnvBackColor, 0)))
                                : QColor(Qt::black);
        const QRect r = m_swatch->rect();
        // On the 40 by 20 label the fill covers columns 2 to 37, the white frame lies on 1 and 38
        // and the black one on 0 and 39. drawRect reaches one pixel further than the rectangle's
        // width, hence the extra -1 in both frames.
        p.fillRect(r.adjusted(2, 2, -2, -2), fill);
        p.setPen(Qt::white);
        p.drawRect(r.adjusted(1, 1, -2, -2));
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kq::qnt
