// The setup wizard's form: its controls, the device change, the review tab, "Replace Basic Code"
// and the wizard file commands.
#include "ide/wizard/frmPlcSetup.h"

#include "controls/pinview/CPinViewCtrl.h"
#include "ide/texts/FileQuestions.h"
#include "ide/wizard/PickList.h"
#include "ide/wizard/WizardDevices.h"
#include "ide/wizard/WizardFile.h"
#include "platform/CodePage.h"
#include "platform/WholeFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <filesystem>

namespace kq {

namespace {

// A rectangle given in twips.
QRect twips(int left, int top, int width, int height) {
    // Each value is divided on its own in whole numbers, dropping any remainder: 240, 600, 2655,
    // 975 becomes a rectangle at 16, 40 that is 177 wide and 65 high.
    const int k = frmPlcSetup::kTwipsPerPixel;
    return QRect(left / k, top / k, width / k, height / k);
}

// Hands back the same pointer with its own type, so a control is created, placed and stored in one
// expression. The rectangle is relative to the widget's parent, which also owns the widget.
template <typename W> W* place(W* w, const QRect& r) {
    w->setGeometry(r);
    return w;
}

QString qs(const char* text) {
    return QString::fromUtf8(text);
}

// The editor and the files keep CR LF; the text box shows plain line feeds.
std::string toCrLf(const std::string& text) {
    // Old carriage returns are dropped and one is written before each line feed, so mixed input
    // comes out uniform: "a\r\nb\nc" gives "a\r\nb\r\nc". Text that already has CR LF is not
    // doubled.
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        if (c != '\r')
            out += c;
    }
    return out;
}

// Drops every carriage return, not just those before a line feed. toCrLf restores the text exactly
// only when its lines end in CR LF.
std::string fromCrLf(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// Changes only a to z. The bytes of a multi-byte UTF-8 character lie outside that range, so such a
// path tail passes unchanged.
std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

// The form works on the caller's image through a reference, so what MakeImage or LoadWizFile
// stores there outlasts the dialog. The controls must be built before Form_Load, which fills them
// and shows the image.
frmPlcSetup::frmPlcSetup(WizardImage& image, WizardHost& host, QWidget* parent)
    : QDialog(parent), m_image(image), m_host(host) {
    setWindowTitle(qs("PLC Setup Wizard"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    setFixedSize(11475 / kTwipsPerPixel, 8670 / kTwipsPerPixel);
    // Must follow setFixedSize, which sets the minimum as well. Only the minimum height drops, to
    // 120 pixels; the maximum stays 765 by 578.
    setMinimumHeight(1800 / kTwipsPerPixel);
    buildControls();
    Form_Load();
}

void frmPlcSetup::buildControls() {
    // A bare tab bar without pages. The wizard's controls are children of the form, and the second
    // tab simply lays txtReview over them.
    tabPLCsetup = place(new QTabBar(this), twips(0, 120, 11475, 390));
    tabPLCsetup->addTab(qs("  Ladder environment edit   "));
    tabPLCsetup->addTab(qs("   Output BASIC code review   "));
    tabPLCsetup->setDrawBase(true);

    fraDevice = place(new QGroupBox(qs("Device Select"), this), twips(240, 600, 2655, 975));
    cboDevice = place(new PickList(fraDevice), twips(120, 360, 2415, 375));

    Frame3 = place(new QGroupBox(this), twips(240, 1680, 2655, 2895));
    chkHcount1 = place(new QCheckBox(qs("High Count1 ->D39"), Frame3), twips(120, 240, 2415, 375));
    // Radio buttons with the same parent exclude each other, so this inner frame makes counter 0
    // and PWM 0,1,2 a choice of one. The check boxes in Frame3 stay independent.
    Frame2 = place(new QGroupBox(Frame3), twips(120, 720, 2415, 1335));
    optHcount0 = place(new QRadioButton(qs("High Count0 ->D38"), Frame2), twips(120, 240, 2175, 375));
    optPWM0 = place(new QRadioButton(qs("PWM 0,1,2 <- (D26~)"), Frame2), twips(120, 720, 2175, 375));
    chkPWM3 = place(new QCheckBox(qs("PWM 3,4,5 <- (D29~)"), Frame3), twips(120, 2280, 2415, 375));

    Frame4 = place(new QGroupBox(this), twips(240, 4680, 2655, 2175));
    chkModbus1 = place(new QCheckBox(qs("use MODBUS on CH1"), Frame4), twips(120, 240, 2415, 375));
    cboBaud = place(new PickList(Frame4), twips(120, 840, 2415, 375));
    cboProtocol = place(new PickList(Frame4), twips(120, 1440, 2415, 375));

    Frame1 = place(new QGroupBox(qs("I/O maps"), this), twips(3000, 600, 5535, 7095));
    chkUseall = place(new QCheckBox(qs("Use all"), Frame1), twips(240, 300, 1335, 375));
    cmdInall = place(new QPushButton(qs("IN all"), Frame1), twips(1680, 240, 1335, 375));
    cmdOutall = place(new QPushButton(qs("OUT all"), Frame1), twips(3120, 240, 1335, 375));
    pinView = place(new CPinViewCtrl(Frame1), twips(240, 840, 5055, 5895));

    Frame5 = place(new QGroupBox(qs("A/D convertor"), this), twips(8640, 600, 2655, 2535));
    // Channel i sits i * 270 twips (18 pixels each) below the first, and its label names register
    // 10 + i: channel 3 reads "AD channel 3 -> D13".
    for (int i = 0; i < 8; ++i)
        chAD[i] = place(new QCheckBox(qs("AD channel %1 -> D%2").arg(i).arg(10 + i), Frame5),
                        twips(240, 300 + i * 270, 2295, 270));

    fra2 = place(new QGroupBox(qs("Alias (Nick Name)"), this), twips(8640, 3240, 2655, 4455));
    place(new QLabel(qs("Example)"), fra2), twips(120, 300, 1095, 255));
    place(new QLabel(qs("M0 = SubRelay"), fra2), twips(1200, 300, 1335, 255));
    txtAlias = place(new QPlainTextEdit(fra2), twips(120, 600, 2415, 3735));
    txtAlias->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtAlias->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAlias->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    txtReview = place(new QPlainTextEdit(this), twips(240, 600, 11055, 7095));
    txtReview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtReview->hide();

    cmdLoad = place(new QPushButton(qs("Load..."), this), twips(360, 7920, 1335, 495));
    cmdSaveAs = place(new QPushButton(qs("Save As..."), this), twips(1920, 7920, 1335, 495));
    cmdSave = place(new QPushButton(qs("Replace Basic Code"), this), twips(5040, 7920, 3375, 495));
    cmdCancel = place(new QPushButton(qs("Cancel"), this), twips(8640, 7920, 2175, 495));

    // The wizard has no default button: each of them acts at once on the source, the pins or the
    // files, so Enter in a list or a box must press none (see keyPressEvent).
    for (QPushButton* button : {cmdInall, cmdOutall, cmdLoad, cmdSaveAs, cmdSave, cmdCancel})
        button->setAutoDefault(false);

    // This signal also fires when code changes the index. Form_Load and ImageDisplay rely on that
    // to set up the pins for the device they select.
    connect(cboDevice, &QComboBox::currentIndexChanged, this, [this] { cboDevice_Click(); });
    // Unlike a toggle signal, clicked is not sent by setChecked, so clearing the box in
    // runDeviceChange does not run UseAllNot on the pins.
    connect(chkUseall, &QCheckBox::clicked, this, [this] { chkUseall_Click(); });
    connect(cmdInall, &QPushButton::clicked, this, [this] { cmdInall_Click(); });
    connect(cmdOutall, &QPushButton::clicked, this, [this] { cmdOutall_Click(); });
    // Connected only after all controls exist: adding the first tab already changes the current
    // index, and the handler would then use txtReview before it was created.
    connect(tabPLCsetup, &QTabBar::currentChanged, this, [this] { tabPLCsetup_Click(); });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] { cmdSaveAs_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmPlcSetup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A button that has the focus takes Enter as it takes Space.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        // The key stops here, so QDialog never looks for a button to press. Enter in the alias box
        // still starts a new line, because the text edit takes the key before it gets this far.
        return;
    }
    // Other keys keep the dialog's behaviour, such as Escape closing it as rejected.
    QDialog::keyPressEvent(event);
}

void frmPlcSetup::Form_Load() {
    {
        // Filling the list is no choice of the user's; selecting the load entry is.
        const QSignalBlocker quiet(cboDevice);
        for (const WizardDevice& d : kWizardDevices)
            cboDevice->addItem(qs(d.name));
        // A combo box selects its first entry while it is being filled. Going back to no selection
        // makes the next setCurrentIndex a real change, so the device handler runs even if the
        // load entry is the first one.
        cboDevice->setCurrentIndex(-1);
    }
    cboDevice->setCurrentIndex(kLoadDeviceIndex);
    pinView->Start(kLoadPinCount, false);
    for (const char* b : kWizardBauds)
        cboBaud->addItem(qs(b));
    cboBaud->setCurrentIndex(kLoadBaudIndex);
    for (const WizardProtocol& p : kWizardProtocols)
        cboProtocol->addItem(qs(p.text));
    cboProtocol->setCurrentIndex(0);
    // Comes last because the image's indexes can be selected only once the lists have their
    // entries. The load entries chosen above then give way to the remembered settings.
    ImageDisplay();
}

void frmPlcSetup::cboDevice_Click() {
    runDeviceChange(cboDevice->currentIndex());
}

void frmPlcSetup::runDeviceChange(int index) {
    // An index of -1, meaning no selection, or one past the table leaves the pins and their locks
    // as they are.
    if (index < 0 || index >= kWizardDeviceCount)
        return;
    m_shownDevice = index;
    const WizardDevice& d = kWizardDevices[index];
    chkUseall->setChecked(false);
    // Comes before the new locks are set, so that those of the previously shown model do not add
    // to them.
    pinView->FreeAllLocks();
    if (d.inLock)
        pinView->InLock(d.inLock);
    if (d.outLock)
        pinView->OutLock(d.outLock);
    // The device table decides whether the use lock is set before or after Start. The two
    // conditions exclude each other, so it is set at most once, while the in and out locks always
    // precede Start.
    if (d.useLock && !d.useLockAfterStart)
        pinView->UseLock(false, d.useLock);
    pinView->Start(d.pins, false);
    if (d.useLock && d.useLockAfterStart)
        pinView->UseLock(false, d.useLock);
}

void frmPlcSetup::chkUseall_Click() {
    if (chkUseall->isChecked())
        pinView->UseAll();
    else
        pinView->UseAllNot();
}

void frmPlcSetup::cmdInall_Click() {
    pinView->InAll();
}

void frmPlcSetup::cmdOutall_Click() {
    pinView->OutAll();
}

void frmPlcSetup::tabPLCsetup_Click() {
    if (tabPLCsetup->currentIndex() == 0) {
        txtReview->hide();
        return;
    }
    // Generates afresh each time the review tab is chosen, so the text follows the current
    // controls. After a failure the message appears first, and the review then shows the program
    // as far as it got.
    MakeBasicCode();
    txtReview->setGeometry(twips(240, 600, 11055, 7095));
    txtReview->show();
    // The group boxes are siblings of the review box and occupy the same area, so it has to be
    // lifted above them.
    txtReview->raise();
    txtReview->setPlainText(QString::fromStdString(platform::toUtf8(fromCrLf(m_generated))));
}

WizardImage frmPlcSetup::settingsFromControls() const {
    // Starting from the image carries over what has no control here: the reserved value and A/D
    // entries 8 to 15. The pin state is also the stored one; MakeImage replaces it with the
    // current one.
    WizardImage s = m_image;
    s.deviceIndex = static_cast<std::int16_t>(cboDevice->currentIndex());
    s.modbus1 = chkModbus1->isChecked() ? 1 : 0;
    s.protocolIndex = static_cast<std::int16_t>(cboProtocol->currentIndex());
    s.baudIndex = static_cast<std::int16_t>(cboBaud->currentIndex());
    s.highCount1 = chkHcount1->isChecked() ? 1 : 0;
    // The two options are stored as -1 when selected, while the check boxes store 1, as
    // WizardImage describes.
    s.highCount0 = optHcount0->isChecked() ? -1 : 0;
    s.pwm012 = optPWM0->isChecked() ? -1 : 0;
    s.pwm345 = chkPWM3->isChecked() ? 1 : 0;
    for (int i = 0; i < 8; ++i)
        s.ad[i] = chAD[i]->isChecked() ? 1 : 0;
    s.aliasText = toCrLf(platform::fromUtf8(txtAlias->toPlainText().toStdString()));
    return s;
}

// Takes the controls into the remembered image. Only replacing the source and saving a wizard file
// call it; a review leaves the image alone. After a wizard file save the settings therefore stay
// remembered even if the user then cancels.
void frmPlcSetup::MakeImage() {
    WizardImage s = settingsFromControls();
    s.pinState = pinView->GetState();
    m_image = s;
}

void frmPlcSetup::setOption(QRadioButton* option, bool on) {
    // An option may be cleared by code while its partner is clear too.
    option->setAutoExclusive(false);
    // With exclusion off, checking one option does not clear its partner, so ImageDisplay sets
    // both. Exclusion is switched back on afterwards for the user's clicks.
    option->setChecked(on);
    option->setAutoExclusive(true);
}

void frmPlcSetup::ImageDisplay() {
    const WizardImage im = m_image;
    // The remembered device always gets its own pins, even when it is the one already chosen.
    if (cboDevice->currentIndex() == im.deviceIndex)
        runDeviceChange(im.deviceIndex);
    else
        cboDevice->setCurrentIndex(im.deviceIndex);
    cboProtocol->setCurrentIndex(im.protocolIndex);
    cboBaud->setCurrentIndex(im.baudIndex);
    chkHcount1->setChecked(im.highCount1 != 0);
    setOption(optHcount0, im.highCount0 != 0);
    setOption(optPWM0, im.pwm012 != 0);
    chkPWM3->setChecked(im.pwm345 != 0);
    chkModbus1->setChecked(im.modbus1 != 0);
    for (int i = 0; i < 8; ++i)
        chAD[i]->setChecked(im.ad[i] != 0);
    txtAlias->setPlainText(QString::fromStdString(platform::toUtf8(fromCrLf(im.aliasText))));
    // Set last, because the device change above restarts the pin list and sets its locks for the
    // model this state belongs to.
    pinView->SetState(im.pinState);
}

GeneratedProgram frmPlcSetup::MakeBasicCode() {
    // The kq:: is needed: inside the class the plain name finds this method, which hides the free
    // function and takes no arguments.
    GeneratedProgram program = kq::MakeBasicCode(settingsFromControls(), pinView->Output());
    // Kept on failure too, so GeneratedText and the review can show the lines written before the
    // refused option.
    m_generated = program.text;
    if (program.failed)
        m_host.messageBox(program.error.text, program.error.title);
    return program;
}

// Returns false when the user cancels, declines the overwrite or nothing was saved; cmdSave_Click
// then leaves the source untouched.
bool frmPlcSetup::saveProjectCopy() {
    const WizardProduct product = m_host.product();
    const std::string remembered = m_host.projectPath();
    std::string path = m_host.showSave(product.shortName + " Source file(*.kql)|*.kql|All file(*.*)|*.*");
    if (path.empty())
        return false;
    const std::string ext = product.filePrefix + "l";
    // Only the last three characters are compared, without regard to case: with the prefix "KQ",
    // "pump.kql" stays and "pump" becomes "pump.KQl". This precedes the overwrite check, so the
    // question concerns the final name.
    if (path.size() < 3 || upperAscii(path.substr(path.size() - 3)) != upperAscii(ext))
        path += "." + ext;
    std::error_code ec;
    // With an error code exists does not throw; a path that cannot be examined counts as absent
    // and no question is asked.
    if (std::filesystem::exists(path, ec) &&
        m_host.ask(texts::overwriteQuestion(path), product.title) != WizardHost::Answer::Yes)
        return false;
    m_host.setProjectPath(path);
    // The user asked for the copy to keep the source the wizard replaces: without it, stop.
    const bool saved = m_host.saveProject();
    // Restored whether or not the save worked, so the project keeps its own path and the copy does
    // not become the current file.
    m_host.setProjectPath(remembered);
    return saved;
}

void frmPlcSetup::cmdSave_Click() {
    // A combination the program cannot hold is refused before anything is asked or saved: the
    // questions and the project copy would all be for nothing, since the source is never replaced
    // by a program cut short.
    const GeneratedProgram program = MakeBasicCode();
    // MakeBasicCode has already shown the error.
    if (program.failed)
        return;
    const WizardProduct product = m_host.product();
    // The copy is saved only on Yes, and a copy that was not made ends the command. No and Cancel
    // both go on to the replace question.
    if (m_host.ask(wizardmsg::saveFirstQuestion(product), product.title + " ") == WizardHost::Answer::Yes &&
        !saveProjectCopy())
        return;
    if (m_host.ask(wizardmsg::replaceQuestion(product), product.title + " ") != WizardHost::Answer::Yes)
        return;
    // The image changes only once the user has agreed to replace the source. The text handed over
    // is the one generated before the questions.
    MakeImage();
    m_host.makeText(program.text);
    accept();
}

void frmPlcSetup::cmdCancel_Click() {
    reject();
}

void frmPlcSetup::cmdLoad_Click() {
    const std::string path = m_host.showOpen("All file(*.*)|*.*");
    if (path.empty())
        return;
    m_wizFilePath = path;
    LoadWizFile(path);
}

void frmPlcSetup::cmdSaveAs_Click() {
    const std::string path = m_host.showSave("All file(*.*)|*.*");
    if (path.empty())
        return;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        m_host.ask(texts::overwriteQuestion(path), m_host.product().title) != WizardHost::Answer::Yes)
        return;
    m_wizFilePath = path;
    SaveWizFile(path);
}

void frmPlcSetup::SaveWizFile(const std::string& path) {
    MakeImage();
    std::string bytes;
    // A text too long for its length field stops the write before the file is touched. Either
    // failure shows the same message.
    if (!WizardFileBytes(m_image, bytes) || !platform::writeFileAtomic(path, bytes)) {
        const WizardError e = wizardmsg::fileOpenError(m_host.product(), m_host.projectPath());
        m_host.messageBox(e.text, e.title);
    }
}

void frmPlcSetup::LoadWizFile(const std::string& path) {
    std::string bytes;
    if (!platform::readFile(path, bytes)) {
        const WizardError e = wizardmsg::fileOpenError(m_host.product(), m_host.projectPath());
        m_host.messageBox(e.text, e.title);
        return;
    }
    // The image is changed only when the whole file is accepted, so a refused file leaves both the
    // settings and the controls as they were.
    if (!ReadWizardFile(bytes, m_image)) {
        const WizardError e = wizardmsg::fileFormatError(m_host.product(), m_host.projectPath());
        m_host.messageBox(e.text, e.title);
        return;
    }
    // Overwrites edits not yet stored in the image. Where the file has an empty alias text or pin
    // state, the image's stored one appears, not what the controls held.
    ImageDisplay();
}

} // namespace kq
