// The preference sheet and its two pages.
#include "editor/engine/CEdtShtPreference.h"
#include "editor/engine/CEdtQtFonts.h"

#include "editor/engine/CEdtEView.h"
#include "editor/engine/CEdtPrompts.h"
#include "editor/engine/DialogUnits.h"
#include "editor/engine/EngineServices.h"
#include "framework/FxFontNames.h"
#include "framework/qt/FxDisplayFonts.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace kq::edt {

namespace {

// Builds a tabbed dialog whose two pages edit one shared option set, the engine's preview set,
// held by reference. Data runs both ways: Fill copies the set into the controls, and the controls'
// handlers write each change straight back. Because filling a control can fire its handler,
// m_filling is raised during Fill and the handlers that could fire ignore the signal. The
// Appearance page also applies its changes to a sample view. Each page records itself as the last
// one shown when it paints, and the sheet opens on that page next time. OK and Cancel only close
// the sheet with a result.
QString qt(const std::string& ansi) {
    return QString::fromUtf8(platform::toUtf8(ansi));
}

// The sample holds a define, a Sub, a variable, a label, a string, a comment and a number, so that
// a change of colour or bold has something to show on.
const char* const kSampleText = "#define HUNDRED 100\r\n"
                                "Sub Initialize()\r\n"
                                "\tDim MyName As String\r\n"
                                "Setting_Start:\r\n"
                                "\tMyName=\"Minji\"\r\n"
                                "\t'end of sub routine\r\n"
                                "End Sub";

const char* const kRestoreQuestion = "Restore to the original settings really?";

// The first entry, from entry 1 on and entry 0 last, that begins with the text, ignoring case.
int prefixSearch(const QListWidget& list, const QString& text) {
    // With the 16 sizes the order is 1 to 15, then 0. "1" therefore finds "10" at entry 2, "8" is
    // found last at entry 0, and "13" gives -1. An empty list also gives -1, as the loop never
    // runs.
    const int n = list.count();
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (list.item(i)->text().startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// A check box whose text, when too long for its place in the font it ends up with, is broken into
// lines between words; the box grows to hold them, so the whole text always shows.
class WrappingCheckBox : public QCheckBox {
public:
    WrappingCheckBox(const QString& text, QWidget* parent, const QRect& place)
        : QCheckBox(text, parent), m_full(text), m_place(place) {
        setGeometry(place);
        rewrap();
    }

protected:
    // The pages are built without a parent and take the sheet's font only when they are added to
    // its tabs, so the wrapping done in the constructor may be for another font. The base class
    // goes first, so that the box is up to date before it is measured.
    void changeEvent(QEvent* event) override {
        QCheckBox::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            rewrap();
    }

private:
    // Starts from m_full and m_place each time, not from the current text and size, so that line
    // breaks and growth from an earlier font don't pile up.
    void rewrap() {
        const QFontMetrics metrics(font());
        const auto advance = [&](const QString& t) {
            // In a check box's text "&&" is drawn as a single "&", so it is measured as one.
            return metrics.horizontalAdvance(QString(t).replace("&&", "&"));
        };
        // The label gets what the indicator and the gap beside it leave of the width.
        const int room = m_place.width() - style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) -
                         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
        QString wrapped;
        QString line;
        for (const QString& word : m_full.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A word wider than the room gets a line to itself: an empty line accepts any word, so
            // no blank line is put before it.
            if (!line.isEmpty() && advance(longer) > room) {
                wrapped += line + QLatin1Char('\n');
                line = word;
            } else {
                line = longer;
            }
        }
        // The loop adds a line to wrapped only when the next one begins, so the last is still in
        // line.
        setText(wrapped + line);
        // The width is fixed by the place; the height grows with the lines but never falls below
        // the place's own.
        resize(m_place.width(), std::max(m_place.height(), sizeHint().height()));
    }

    // The text without line breaks, which the wrapped text can't give back.
    QString m_full;
    QRect m_place;
};

QCheckBox* check(QWidget* parent, const char* text, const QRect& r) {
    return new WrappingCheckBox(QString::fromUtf8(text), parent, r);
}

// Only the position and width of r count. The closed box is always 12 dialog units high, whatever
// height the caller passes, such as 58 or 127.
QComboBox* dropList(QWidget* parent, const QStringList& items, const QRect& r) {
    auto* c = new QComboBox(parent);
    c->addItems(items);
    c->setGeometry(r.x(), r.y(), r.width(), Dlu(0, 0, 0, 12).height());
    return c;
}

} // namespace

// The names come back in UTF-8, and Fill reads them as such when it lists them.
std::vector<std::string> FxEnumFontNames(bool fixedPitchOnly, bool plainNamesOnly, bool skipVertical) {
    return FxEnumDisplayFonts(fixedPitchOnly, plainNamesOnly, skipVertical,
                              [](const QString& family) { return family.toStdString(); });
}

// Appearance.

CDlgPkAppearance::CDlgPkAppearance(EngineServices* engine, QWidget* parent)
    : QWidget(parent), m_engine(engine), m_set(engine->PreviewOptionSet()) {
    setFixedSize(Dlu(0, 0, 300, 182).size());
    m_classes = new QComboBox(this);
    m_classes->setObjectName(QStringLiteral("14003"));
    // The order is fixed by the option keys: entry 0 is the background and entry n stands for
    // class n - 1, so "Comment", entry 3, uses the keys of class 2. Moving an entry would make it
    // edit another class's colour.
    m_classes->addItems({QStringLiteral("Background"), QStringLiteral("Text"), QStringLiteral("Keyword"),
                         QStringLiteral("Comment"), QStringLiteral("String"),
                         QStringLiteral("Function & Sub"), QStringLiteral("Variable"),
                         QStringLiteral("Label"), QStringLiteral("Define & Const"),
                         QStringLiteral("Number")});
    const QRect cr = Dlu(6, 10, 110, 14);
    m_classes->setGeometry(cr);
    m_color = new QPushButton(QStringLiteral("Color.."), this);
    m_color->setGeometry(Dlu(146, 10, 37, 14));
    m_bold = check(this, "Bold", Dlu(188, 13, 30, 10));
    auto* l1 = new QLabel(QStringLiteral("Font name"), this);
    l1->setGeometry(Dlu(6, 32, 35, 8));
    auto* l2 = new QLabel(QStringLiteral("Size"), this);
    l2->setGeometry(Dlu(131, 32, 20, 8));
    auto* l3 = new QLabel(QStringLiteral("Preview"), this);
    l3->setGeometry(Dlu(165, 32, 40, 8));
    // Room for the longest family names the system lists, and for the sample's lines.
    const QRect fr = Dlu(7, 45, 118, 94);
    m_fontEdit = new QLineEdit(this);
    // The edit takes the top 22 pixels of the rectangle and the list the rest, so the two look
    // like one control. The size controls below are laid out the same way.
    m_fontEdit->setGeometry(fr.x(), fr.y(), fr.width(), 22);
    m_fontList = new QListWidget(this);
    m_fontList->setGeometry(fr.x(), fr.y() + 22, fr.width(), fr.height() - 22);
    const QRect sr = Dlu(131, 45, 28, 113);
    m_sizeEdit = new QLineEdit(this);
    m_sizeEdit->setGeometry(sr.x(), sr.y(), sr.width(), 22);
    m_sizeList = new QListWidget(this);
    m_sizeList->setGeometry(sr.x(), sr.y() + 22, sr.width(), sr.height() - 22);
    for (const char* s :
         {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
        m_sizeList->addItem(QString::fromLatin1(s));
    // The view is given the very set that the handlers change, so they need only store a value and
    // call applyPreview to have it shown.
    m_preview = new CEdtEView(0, &m_set, &engine->MainOptionSet(), &engine->PreviewFonts(), engine, this);
    m_preview->setGeometry(Dlu(165, 47, 128, 110));
    m_fixedOnly = check(this, "Show fixed-width fonts only", Dlu(7, 139, 118, 17));
    auto* reset = new QPushButton(QStringLiteral("Set to Default"), this);
    reset->setGeometry(Dlu(7, 161, 67, 14));
    // The class list starts on the background, which has no bold flag.
    m_bold->setEnabled(false);

    connect(m_classes, &QComboBox::currentIndexChanged, this, &CDlgPkAppearance::OnSelectClass);
    connect(m_color, &QPushButton::clicked, this, &CDlgPkAppearance::OnColor);
    // clicked comes from the user only, not from setChecked, so Fill and OnSelectClass can set the
    // box without writing to the option set.
    connect(m_bold, &QCheckBox::clicked, this, &CDlgPkAppearance::OnBold);
    // This signal also fires when the list is cleared or its row is set from code, hence the test
    // of m_filling. Otherwise refilling the list would store passing rows as the chosen face.
    connect(m_fontList, &QListWidget::currentTextChanged, this, [this](const QString& t) {
        if (!m_filling) {
            m_fontEdit->setText(t);
            SetFontFace(t);
        }
    });
    // textEdited fires on typing but not on setText, so copying a list choice into the edit
    // doesn't set the face a second time.
    connect(m_fontEdit, &QLineEdit::textEdited, this, &CDlgPkAppearance::SetFontFace);
    connect(m_sizeList, &QListWidget::currentTextChanged, this, [this](const QString& t) {
        if (!m_filling) {
            m_sizeEdit->setText(t);
            SetFontSize(t);
        }
    });
    connect(m_sizeEdit, &QLineEdit::textEdited, this, &CDlgPkAppearance::SetFontSize);
    connect(m_fixedOnly, &QCheckBox::clicked, this, &CDlgPkAppearance::OnFixedOnly);
    connect(reset, &QPushButton::clicked, this, &CDlgPkAppearance::OnDefault);
    // Comes last because Fill uses nearly every control created above.
    Fill(0);
}

void CDlgPkAppearance::applyPreview(int apply) {
    m_preview->ApplyOptions(apply);
}

// Also puts the class list back on the background, whichever class was selected before.
void CDlgPkAppearance::Fill(int apply) {
    m_filling = true;
    if (apply)
        m_set.ApplyToStyle();
    m_classes->setCurrentIndex(0);
    // A face that is not installed is drawn in a stand-in: the sheet names the font in use, and
    // that font is always in the list, whatever the list leaves out.
    const QString face = UsedFontFamily(m_set.m_fontFace);
    std::vector<std::string> faces = FxEnumFontNames(m_set.GetInt(kOptFixedFontsOnly, 1), false, true);
    if (std::find(faces.begin(), faces.end(), face.toStdString()) == faces.end()) {
        // The added face goes to the end, so the list is arranged again to bring it to its proper
        // place.
        faces.push_back(face.toStdString());
        faces = FxArrangeFontNames(faces, false, false);
    }
    m_fontList->clear();
    for (const std::string& f : faces)
        m_fontList->addItem(QString::fromStdString(f));
    // A size that begins no entry, such as 13, marks the row of 9, while the edit below still
    // shows 13. The row is only a marker here: m_filling keeps it from being stored as the size.
    int size = prefixSearch(*m_sizeList, QString::number(m_set.m_fontSize));
    if (size < 0)
        size = prefixSearch(*m_sizeList, QStringLiteral("9"));
    m_sizeList->setCurrentRow(size);
    m_sizeEdit->setText(QString::number(m_set.m_fontSize));
    const auto found = m_fontList->findItems(face, Qt::MatchExactly);
    // Row -1 leaves no face selected.
    m_fontList->setCurrentRow(found.isEmpty() ? -1 : m_fontList->row(found.front()));
    m_fontEdit->setText(face);
    if (m_fontList->currentItem())
        m_fontList->scrollToItem(m_fontList->currentItem(), QAbstractItemView::PositionAtTop);
    if (m_sizeList->currentItem())
        m_sizeList->scrollToItem(m_sizeList->currentItem(), QAbstractItemView::PositionAtTop);
    m_preview->JFLoad(*m_preview, std::string_view(kSampleText), 1, 0, 1, 1, 1, 1, 1, 1);
    m_fixedOnly->setChecked(m_set.GetInt(kOptFixedFontsOnly, 1));
    applyPreview(0);
    // Matches entry 0, selected above. OnSelectClass does the same, but runs only if the index
    // really changed.
    m_bold->setChecked(false);
    m_bold->setEnabled(false);
    // Must be reached on every path through Fill; left true, it would make the font and size
    // handlers ignore the user.
    m_filling = false;
    // The swatch is painted by the page itself, so it shows the set's current colour only after a
    // repaint.
    update();
}

// In the page's coordinates, in the gap between the class list and the colour button.
QRect CDlgPkAppearance::SwatchRect() const {
    return Dlu(122, 13, 19, 8);
}

void CDlgPkAppearance::paintEvent(QPaintEvent*) {
    if (m_firstPaint) {
        // Cleared before Fill, and needed at all because Fill ends with update(): without it each
        // paint would refill the page and ask for another paint.
        m_firstPaint = false;
        Fill(0);
    }
    QPainter p(this);
    const int entry = m_classes->currentIndex();
    int value = 0;
    // A colour missing from the set is reported by the return value and shown as black.
    const bool present =
        entry == 0 ? m_set.GetIntAt(kOptBackColor, value) : m_set.GetIntAt(ClassColorKey(entry - 1), value);
    const QRect r = SwatchRect();
    p.fillRect(r, present ? ToQColor(static_cast<COLORREF>(value)) : Qt::black);
    p.setPen(Qt::white);
    // drawRect reaches one pixel beyond the rectangle's width and height. Shrunk by 1, the white
    // frame falls on the swatch's own edge pixels; the black one below runs just outside it.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(-1, -1, 0, 0));
    // Being painted means that this page is the one on show. The sheet's constructor reads the
    // value to choose its first tab.
    m_engine->LastPreferencePage() = 0;
}

void CDlgPkAppearance::OnSelectClass(int entry) {
    // The swatch must change to the new entry's colour.
    update();
    if (entry >= 1)
        m_bold->setChecked(m_set.GetInt(ClassBoldKey(entry - 1), 0));
    else
        m_bold->setChecked(false);
    // Entry 0, the background, and -1, no selection, have no bold flag to edit.
    m_bold->setEnabled(entry >= 1);
}

void CDlgPkAppearance::SetPreviewClassColor(int entry, COLORREF colour) {
    if (entry == 0)
        m_set.SetInt(kOptBackColor, static_cast<int>(colour));
    else
        m_set.SetInt(ClassColorKey(entry - 1), static_cast<int>(colour));
}

void CDlgPkAppearance::OnColor() {
    QColor chosen;
    // A cancelled dialog, or no entry selected, leaves the set and the preview as they were.
    if (!m_engine->Prompts().ChooseColor(chosen) || m_classes->currentIndex() < 0)
        return;
    SetPreviewClassColor(m_classes->currentIndex(), FromQColor(chosen));
    applyPreview(1);
    // applyPreview renews the sample view only; the swatch belongs to the page.
    update();
}

void CDlgPkAppearance::OnBold(bool on) {
    const int entry = m_classes->currentIndex();
    if (entry < 1)
        return;
    m_set.SetInt(ClassBoldKey(entry - 1), on ? 1 : 0);
    applyPreview(1);
}

// Runs on each keystroke as well as on a list choice, so unfinished names are stored and previewed
// too. The set keeps the name in the ANSI code page, hence the conversion from Qt's UTF-8.
void CDlgPkAppearance::SetFontFace(const QString& face) {
    if (m_filling)
        return;
    m_set.SetString(kOptFontFace,
                    face.isEmpty() ? std::string("Courier New") : platform::fromUtf8(face.toStdString()));
    applyPreview(1);
}

void CDlgPkAppearance::SetFontSize(const QString& size) {
    if (m_filling)
        return;
    // atoi reads leading digits and gives 0 when there are none: "12" sets 12, while an empty or
    // non-numeric text falls back to 9.
    const int points = std::atoi(size.toLatin1().constData());
    m_set.SetInt(kOptFontSize, points == 0 ? 9 : points);
    applyPreview(1);
}

void CDlgPkAppearance::OnFixedOnly(bool on) {
    m_set.SetInt(kOptFixedFontsOnly, on ? 1 : 0);
    // The list has to be built again under the new filter. The face in use stays in it even when
    // the filter would drop it.
    Fill(0);
}

void CDlgPkAppearance::OnDefault() {
    if (!m_engine->Prompts().Question(kRestoreQuestion, "Set To Default"))
        return;
    m_set.SetDefaults(1, 1, 0);
    Fill(0);
}

// Phrase/etc.

CDlgPkPhrase::CDlgPkPhrase(EngineServices* engine, QWidget* parent)
    : QWidget(parent), m_engine(engine), m_set(engine->PreviewOptionSet()) {
    setFixedSize(Dlu(0, 0, 200, 183).size());
    auto* tabLabel = new QLabel(QStringLiteral("Tab size"), this);
    tabLabel->setGeometry(Dlu(6, 10, 30, 8));
    m_tabSize = new QLineEdit(this);
    m_tabSize->setMaxLength(3);
    m_tabSize->setGeometry(Dlu(41, 7, 20, 14));
    // Pairs each option key with its box. Fill, Check and the handler connected below all work
    // from this table, so a new switch needs just an entry here.
    m_checks = {
        {kOptAutoIndent, check(this, "Auto Indent", Dlu(6, 26, 60, 10))},
        {kOptCharLevelUndo, check(this, "Undo,Redo at Character Level", Dlu(80, 26, 113, 10))},
        {kOptF3Find, check(this, "Find Next by F3, Shift+F3 Key", Dlu(6, 45, 109, 10))},
        {kOptShowHelp, check(this, "Show Tooltip", Dlu(139, 45, 57, 10))},
        {kOptBackgroundScan,
         check(this, "Background Browsing for Variable && User Function Names (More CPU Usage)",
               Dlu(6, 61, 175, 19))},
        {kOptCompletion, check(this, "Auto Completion", Dlu(21, 85, 65, 10))},
        {kOptDivider, check(this, "User Function Delimiter", Dlu(21, 144, 89, 10))},
    };
    auto* selectBy = new QLabel(QStringLiteral(": Select By"), this);
    selectBy->setGeometry(Dlu(92, 86, 38, 8));
    // The option stores the index, 0 for Tab and 1 for Enter, so the order of the items matters.
    m_acceptKey = dropList(this, {QStringLiteral("Tab"), QStringLiteral("Enter")}, Dlu(139, 84, 35, 58));
    auto* key = new QLabel(QStringLiteral("key"), this);
    key->setGeometry(Dlu(177, 86, 12, 8));
    auto* maxLabel = new QLabel(QStringLiteral("Maximum Count of Candidates"), this);
    maxLabel->setGeometry(Dlu(33, 103, 102, 8));
    // This list and the minimum letters below are stored as text, not as an index. Items can be
    // added or moved freely, but a reworded one no longer matches values already stored.
    m_maxCount =
        dropList(this, {"3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "30", "50", "Unlimited"},
                 Dlu(139, 101, 48, 127));
    auto* minLabel = new QLabel(QStringLiteral("Minimum Initial Letters to Show Candidates"), this);
    minLabel->setGeometry(Dlu(33, 118, 157, 8));
    m_minLetters = dropList(this, {"1", "2", "3"}, Dlu(139, 129, 48, 127));
    auto* reset = new QPushButton(QStringLiteral("Set to Default"), this);
    reset->setGeometry(Dlu(7, 162, 67, 14));
    m_completionDependents = {selectBy, m_acceptKey, key, maxLabel, minLabel, m_maxCount, m_minLetters};
    // Check looks in m_checks, so this has to follow the filling of that table.
    m_browsingDependents = {Check(kOptCompletion), Check(kOptDivider)};
    m_browsingDependents.insert(m_browsingDependents.end(), m_completionDependents.begin(),
                                m_completionDependents.end());

    for (auto& [option, box] : m_checks) {
        // The handler outlives the loop, so it captures its own copy of the key.
        const std::string name = option;
        // toggled, unlike clicked, also fires on setChecked, so the guard is needed while Fill
        // sets the boxes.
        connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
            if (m_filling)
                return;
            m_set.SetInt(name, on ? 1 : 0);
            SetEnableStates();
        });
    }
    // No guard is needed: textEdited doesn't fire when Fill sets the text.
    connect(m_tabSize, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_set.SetInt(kOptTabSize, std::atoi(t.toLatin1().constData())); });
    connect(m_acceptKey, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling)
            m_set.SetInt(kOptAcceptKey, i);
    });
    connect(m_maxCount, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_filling)
            m_set.SetString(kOptMaxCandidates, t.toStdString());
    });
    connect(m_minLetters, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_filling)
            m_set.SetString(kOptMinLetters, t.toStdString());
    });
    connect(reset, &QPushButton::clicked, this, &CDlgPkPhrase::OnDefault);
    Fill();
    // The handlers stay quiet during Fill and so don't update the enabled states; that has to be
    // done after it, here and in OnDefault.
    SetEnableStates();
}

// Gives null for an option without a box. SetEnableStates uses the result untested, so the two
// options it asks for must stay in m_checks.
QCheckBox* CDlgPkPhrase::Check(const char* option) const {
    for (const auto& [name, box] : m_checks)
        if (name == option)
            return box;
    return nullptr;
}

void CDlgPkPhrase::Fill() {
    m_filling = true;
    m_tabSize->setText(QString::number(m_set.GetInt(kOptTabSize, 3)));
    for (auto& [name, box] : m_checks)
        box->setChecked(m_set.GetInt(name, 0) != 0);
    m_acceptKey->setCurrentIndex(m_set.GetInt(kOptAcceptKey, 0));
    // The stored text is looked up among the items: "10" is found at index 7. A text that isn't
    // there gives -1 and leaves the box with no selection.
    m_maxCount->setCurrentIndex(m_maxCount->findText(qt(m_set.GetString(kOptMaxCandidates))));
    m_minLetters->setCurrentIndex(m_minLetters->findText(qt(m_set.GetString(kOptMinLetters))));
    m_filling = false;
}

void CDlgPkPhrase::SetEnableStates() {
    const bool browsing = Check(kOptBackgroundScan)->isChecked();
    const bool completion = Check(kOptCompletion)->isChecked();
    // The order of the two passes matters, as the completion controls are in both lists. With
    // browsing on and completion off, the first pass enables everything and the second disables
    // the completion controls again, leaving the completion and delimiter boxes usable. With
    // browsing off the second pass is skipped, or a checked completion box would enable its
    // controls again.
    for (QWidget* w : m_browsingDependents)
        w->setEnabled(browsing);
    if (browsing)
        for (QWidget* w : m_completionDependents)
            w->setEnabled(completion);
}

void CDlgPkPhrase::OnDefault() {
    if (!m_engine->Prompts().Question(kRestoreQuestion, "Set To Default"))
        return;
    m_set.SetDefaults(1, 0, 1);
    Fill();
    SetEnableStates();
}

void CDlgPkPhrase::paintEvent(QPaintEvent*) {
    // The Appearance page writes 0 in the same way.
    m_engine->LastPreferencePage() = 1;
}

// The sheet.

CEdtShtPreference::CEdtShtPreference(EngineServices* engine) : QDialog(nullptr) {
    setWindowTitle(QStringLiteral("Preference"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    m_tabs = new QTabWidget(this);
    // No parent is needed: addTab below makes the tab widget the owner of the page, which then
    // also inherits the sheet's font.
    m_appearance = new CDlgPkAppearance(engine, nullptr);
    m_phrase = new CDlgPkPhrase(engine, nullptr);
    m_tabs->addTab(m_appearance, QStringLiteral("Appearance"));
    m_tabs->addTab(m_phrase, QStringLiteral("Phrase/etc"));
    // Any value other than 1 opens the Appearance page.
    m_tabs->setCurrentIndex(engine->LastPreferencePage() == 1 ? 1 : 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

} // namespace kq::edt
