// The Goto, Search and relay-usage boxes, laid out in twips at 15 to a pixel.
#include "ide/ladder/qt/LadderDialogs.h"

#include "ide/ladder/RelayUsageText.h"
#include "platform/CodePage.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>

#include <algorithm>

namespace kq::ladder {

namespace {

// Lays out three dialogs from twip measurements and routes their input. The Goto and Search boxes
// use BoxLine, which turns Enter and Esc into the character codes 13 and 27 for Text1_KeyPress;
// that method closes the box and passes the typed text, converted by ansiOf, to the LadderEditor.
// The usage box instead asks relayUsageText for a new page whenever its tab changes. The dialogs
// hold references to the editor, the usage table and the aliases, so those must outlive them.
QRect twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// The boxes take Enter and Esc from their text box as the form runtime's KeyPress does.
class BoxLine : public QLineEdit {
public:
    // The callback is called without a check, so it must be set. Both boxes pass a lambda
    // capturing the dialog that is this line's parent.
    BoxLine(QWidget* parent, std::function<void(int)> keyPress)
        : QLineEdit(parent), keyPress_(std::move(keyPress)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Return is the main key and Enter the keypad's. Neither is passed on to QLineEdit, so its
        // returnPressed signal does not fire for them.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return keyPress_(13);
        if (event->key() == Qt::Key_Escape)
            return keyPress_(27);
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<void(int)> keyPress_;
};

// A label at its place in twips, at least as wide as its caption in the font it is drawn with: the
// forms' widths fit the original's font, not every font the boxes may get.
QLabel* placedLabel(const QString& caption, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(place);
    // In the Goto box the label starts at pixel 32 and is planned 73 wide; a caption of 80 pixels
    // widens it to 80, still short of the text box at 120.
    label->resize(std::max(place.width(), label->fontMetrics().horizontalAdvance(caption)), place.height());
    return label;
}

// The editor takes code-page bytes; Form_Activate converts the other way.
std::string ansiOf(const QString& text) {
    return platform::fromUtf8(text.toStdString());
}

} // namespace

// The form needs its final size before this call, as the position is worked out from it.
void centerOnScreen(QWidget& form) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The screen's own origin has to be added: on a second screen at x = 1920, 1920 wide, a form
    // of 300 goes to 1920 + 810 = 2730.
    form.move(area.x() + (area.width() - form.width()) / 2, area.y() + (area.height() - form.height()) / 2);
}

frmGoto::frmGoto(LadderEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName(QStringLiteral("frmGoto"));
    setWindowTitle(QStringLiteral("Goto Line"));
    setFixedSize(4500 / 15, 975 / 15);
    Label1 = placedLabel(QStringLiteral("Line Number"), twips(480, 360, 1095, 255), this);
    Text1 = new BoxLine(this, [this](int c) { Text1_KeyPress(c); });
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(1800, 360, 1575, 270));
    centerOnScreen(*this);
}

void frmGoto::Text1_KeyPress(int character) {
    if (character == 27)
        return reject();
    // gotoLine runs only for Enter, and an outcome other than Close leaves the box open for
    // another try.
    if (character == 13 && editor_.gotoLine(ansiOf(Text1->text())) == GotoOutcome::Close)
        accept();
}

void frmGoto::keyPressEvent(QKeyEvent* event) {
    // Reached when the dialog itself gets the key; Esc typed in Text1 is already taken by BoxLine.
    if (event->key() == Qt::Key_Escape)
        return reject();
    QDialog::keyPressEvent(event);
}

frmSearch::frmSearch(LadderEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(6195 / 15, 1035 / 15);
    Label1 = placedLabel(QStringLiteral("Find Word"), twips(840, 360, 975, 255), this);
    Text1 = new BoxLine(this, [this](int c) { Text1_KeyPress(c); });
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(2040, 360, 2895, 270));
    centerOnScreen(*this);
}

// Refills the text on each show, so a box shown again starts from the editor's last search and not
// from what was left in it.
void frmSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmSearch::Form_Activate() {
    Text1->setText(QString::fromStdString(platform::toUtf8(editor_.view().LastSearchText)));
}

void frmSearch::Text1_KeyPress(int character) {
    if (character == 27)
        return reject();
    if (character != 13)
        return;
    // The word is read first, then the box closes, then the search runs, so whatever the search
    // shows appears with the box gone. An empty word is passed on as well.
    const std::string word = ansiOf(Text1->text());
    accept();
    editor_.search(word);
}

void frmSearch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return reject();
    QDialog::keyPressEvent(event);
}

frmUsage::frmUsage(const RelayUsageTable& usage, const AliasLookup& aliases, QWidget* parent)
    : QDialog(parent), usage_(usage), aliases_(aliases) {
    setObjectName(QStringLiteral("frmUsage"));
    setWindowTitle(QStringLiteral("Usage of Ladder Relay"));
    tabUsage = new QTabBar(this);
    tabUsage->setObjectName(QStringLiteral("tabUsage"));
    for (const char* tab : {"All", "P", "M", "F", "K", "T", "C", "D"})
        tabUsage->addTab(QString::fromLatin1(tab));
    txtUsage = new QPlainTextEdit(this);
    txtUsage->setObjectName(QStringLiteral("txtUsage"));
    txtUsage->setReadOnly(true); // typed characters are discarded
    txtUsage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtUsage->setLineWrapMode(QPlainTextEdit::NoWrap);
    resize(5145 / 15, 6450 / 15);
    centerOnScreen(*this);
    // Connected only after the tabs are added, because the first addTab already emits
    // currentChanged, when txtUsage does not exist yet. The first page is therefore filled by the
    // direct call below.
    connect(tabUsage, &QTabBar::currentChanged, this, [this] { tabUsage_Click(); });
    tabUsage_Click();
}

void frmUsage::tabUsage_Click() {
    // Pages count from 1: tab "P" at index 1 is page 2. With no current tab the index is -1,
    // giving page 0, which is refused.
    const int page = tabUsage->currentIndex() + 1;
    if (page < 1 || page > 8)
        return;
    QString text = QString::fromStdString(platform::toUtf8(relayUsageText(page, usage_, aliases_)));
    txtUsage->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmUsage::Form_Resize() {
    // Keeps at least 120 pixels of height. The resize may bring a nested resize event, which finds
    // the height sufficient and goes no deeper.
    if (height() < 1800 / 15)
        resize(width(), 1800 / 15);
    tabUsage->setGeometry(0, 0, width(), tabUsage->sizeHint().height());
    // Leaves 8 pixels at the left, right and bottom and 32 at the top: a 343 by 430 window gets a
    // text area of 327 by 390. The max keeps a very narrow window from giving a negative size.
    txtUsage->setGeometry(120 / 15, 480 / 15, std::max(0, width() - 240 / 15),
                          std::max(0, height() - 600 / 15));
}

void frmUsage::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

} // namespace kq::ladder
