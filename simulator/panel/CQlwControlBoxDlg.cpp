// The Control Box test dialog: its rows of buttons, the command and echo edits, and what each
// button sends.
#include "simulator/panel/CQlwControlBoxDlg.h"

#include "framework/FxDeveloper.h"
#include "framework/qt/FxQtText.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "simulator/panel/CQlwPanelOwner.h"
#include "simulator/panel/CQlwWndUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <ctime>
#include <filesystem>

namespace kq {

namespace {

// Lays out a test dialog from a table of ids and captions and turns clicks into command texts for
// the panel engine. A click reaches OnButton through the owner's guard. A few ids are dealt with
// there; the others go to the command builder together with the panel's size, the Ctrl state and
// the time. Each resulting text passes through SendCommandText, which shows it, feeds it to the
// engine in small pieces and then refreshes the echo. Typed commands take the same last step.
struct Row {
    // Also the key in buttons_ and, written as a number, the control's object name.
    int id;
    const char* caption;
};

// The controls in their rows, top to bottom; 0 leaves a cell empty.
const Row kRows[][4] = {
    {{kCbLine, "Line"}, {kCbMoveTo, "MoveTo"}, {kCbLineTo, "LineTo"}, {kCbRandomColor, "Random Color"}},
    {{kCbBinary, "Binary "}, {kCbExit, "x"}, {kCbColor, "ChangeFRColor"}, {kCbDotSize, "Change DTSize"}},
    {{kCbPset, "PSet"}, {kCbPrintChr, "OLTDraw"}, {kCbBox, "SEBox"}, {kCbRoundBox, "REBox"}},
    {{kCbCircle, "ECircle"}, {kCbPrint, "LTDraw"}, {kCbTextColor, "LTColor"}, {kCbCtrlColor, "RTColor"}},
    {{kCbBoxFill, "SFBox"}, {kCbRoundBoxFill, "RFBox"}, {kCbCircleFill, "FCircle"}, {kCbArc, "Arc"}},
    {{kCbBezier, "Bezier"}, {kCbTextFont, "SetLFStyle"}, {kCbCtrlFont, "SetRFStyle"}, {0, nullptr}},
    {{kCbTextPos, "ChangeQLTPOption"}, {kCbTextRect, "ChangeRLTPOption"}, {0, nullptr}, {0, nullptr}},
    {{kCbButton, "WButton"}, {kCbButtonQuery, "- RWQ"}, {kCbButtonModify, "- RWM"}, {0, nullptr}},
    {{kCbCheckBox, "ECheckbox"}, {kCbCheckBoxQuery, "- RWQ"}, {kCbCheckBoxModify, "- RWM"}, {0, nullptr}},
    {{kCbEdit, "HEdit"}, {kCbEditQuery, "- RWQ"}, {kCbEditModify, "- RWM"}, {kCbEditLog, "Log"}},
    {{kCbProgress, "OBar"}, {kCbProgressQuery, "- RWQ"}, {kCbProgressModify, "- RWM"}, {0, nullptr}},
    {{kCbSlider, "KSlider"}, {kCbSliderQuery, "- RWQ"}, {kCbSliderModify, "- RWM"}, {kCbSliderMove, "- RWS"}},
    {{kCbStatic, "VStatic"}, {kCbStaticQuery, "- RWQ"}, {kCbStaticModify, "- RWM"}, {0, nullptr}},
    {{kCbClear, "MWInitialize"}, {kCbClearMax, "XMWInitialize"}, {0, nullptr}, {0, nullptr}},
    {{kCbFCreate, "SFMake"}, {kCbFAppend, "SFAppend"}, {kCbFDelete, "SFDelete"}, {kCbSound, "SPlay"}},
    {{kCbFileRun, "XFRun"}, {kCbGetTime, "STTGet"}, {kCbSetClock, "STTSet"}, {0, nullptr}},
    {{kCbEventsOn, "TSEFEnable"}, {kCbEventsOff, "TSEFDisable"}, {kCbDrawImage, "BNIDraw"}, {0, nullptr}},
    {{kCbShowCursor, "Show Cursor"},
     {kCbHideCursor, "Hide Cursor"},
     {kCbCalibrate, "Calibrate"},
     {0, nullptr}},
    {{kCbStressTest, "Stress Test"}, {kCbAuto, "Auto"}, {kCbKm, "km"}, {kCbUkm, "ukm"}},
};

// Says in Korean that binary commands need no support at present and may be added later. The bytes
// have to stay UTF-8 for messageBoxUtf8.
constexpr const char kBinaryNotNeeded[] =
    "현재는 굳이 Binary command를 지원할 필요가 없음. 나중에 혹시 추가할 수도 있음.";

} // namespace

// Without a given random source both the command builder and the dialog use the engine's. A given
// one is copied for commands and moved into rand_, so commands must be initialised first. The
// order of the declarations in the class decides that, not the order of this list.
CQlwControlBoxDlg::CQlwControlBoxDlg(CQlwPanelOwner& owner, FxMessageHost& messages, PanelRand rand)
    : QDialog(&owner.PanelWidget(), Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      commands(owner.Engine().commandTable, rand ? rand : owner.Engine().RandSource()), owner_(owner),
      messages_(messages), rand_(rand ? std::move(rand) : owner.Engine().RandSource()) {
    QFont font("Tahoma");
    font.setPointSize(8);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(3);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    layout->addLayout(grid);
    for (int row = 0; row < static_cast<int>(std::size(kRows)); ++row) {
        for (int column = 0; column < 4; ++column) {
            const Row& cell = kRows[row][column];
            // Skipping leaves the grid cell free, and the later columns keep their positions
            // because row and column are passed explicitly.
            if (cell.id == 0)
                continue;
            QAbstractButton* control = nullptr;
            // These three become check boxes and get no click handler for OnButton. Their member
            // pointers are set only here, so the table must keep all three ids: the code below
            // uses the boxes without a null check.
            if (cell.id == kCbRandomColor || cell.id == kCbBinary || cell.id == kCbAuto) {
                auto* box = new QCheckBox(QString::fromUtf8(cell.caption), this);
                (cell.id == kCbRandomColor ? randomColorCheck
                 : cell.id == kCbBinary    ? binaryCheck
                                           : autoCheck) = box;
                control = box;
            } else {
                control = new QPushButton(QString::fromUtf8(cell.caption), this);
                connect(control, &QAbstractButton::clicked, this,
                        [this, id = cell.id] { owner_.guard([this, id] { OnButton(id); }); });
            }
            control->setObjectName(QString::number(cell.id));
            buttons_[cell.id] = control;
            grid->addWidget(control, row, column);
        }
    }
    // Has to follow the loop: the [] operator would add a null pointer for an id that is not yet
    // in the map.
    buttons_[kCbFileRun]->setEnabled(false);
    connect(binaryCheck, &QCheckBox::toggled, this, [this](bool on) { OnBinary(on); });

    auto* send = new QPushButton("Send", this);
    send->setObjectName(QString::number(kCbSend));
    // Entered by hand since it is not in the table, so Button finds it as well. The edits and the
    // status label get object names but no map entry.
    buttons_[kCbSend] = send;
    connect(send, &QPushButton::clicked, this, [this] { owner_.guard([this] { OnButton(kCbSend); }); });
    commandEdit = new QLineEdit(this);
    commandEdit->setObjectName(QString::number(kCbCommandEdit));
    echoEdit = new QTextEdit(this);
    echoEdit->setObjectName(QString::number(kCbEcho));
    echoEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    echoEdit->setFixedHeight(48);
    statusStatic = new QLabel(this);
    statusStatic->setObjectName(QString::number(kCbStatus));
    statusStatic->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* commandRow = new QHBoxLayout;
    // The stretch of 1 gives the edit all the width that the Send button leaves.
    commandRow->addWidget(commandEdit, 1);
    commandRow->addWidget(send);
    layout->addLayout(commandRow);
    layout->addWidget(echoEdit);
    layout->addWidget(statusStatic);
    // Comes last because it uses a check box that the loop creates.
    OnInitDialog();
}

void CQlwControlBoxDlg::OnInitDialog() {
    randomColorCheck->setChecked(false);
    setWindowTitle(FxToQString("Control Box " + owner_.Engine().developer->VersionText(".")));
}

// Uses find, so asking for an unknown id gives null and adds nothing to the map.
QAbstractButton* CQlwControlBoxDlg::Button(int id) const {
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

bool CQlwControlBoxDlg::RandomColorChecked() const {
    return randomColorCheck->isChecked();
}

// Each draw gives one byte and the first ends up highest: draws of 1, 2 and 3 give 0x010203.
int CQlwControlBoxDlg::RandomColour() {
    int value = 0;
    for (int i = 0; i < 3; ++i)
        value = value << 8 | (rand_() % 256);
    return value;
}

void CQlwControlBoxDlg::OnBinary(bool checked) {
    if (!checked)
        return;
    messages_.messageBoxUtf8(kBinaryNotNeeded);
    // Clearing the box raises toggled again with false, and that nested call returns at the check
    // above. The box therefore never stays ticked.
    binaryCheck->setChecked(false);
}

void CQlwControlBoxDlg::OnButton(int id) {
    if (id == kCbSend) {
        // The typed text goes out as it stands apart from trimming; no closing semicolon is added.
        SendCommandText(FxTrimText(FxFromQString(commandEdit->text())));
        return;
    }
    if (id == kCbExit) {
        // The close is queued, so it runs from the event loop after this handler has returned.
        // When no window has the title, nothing happens.
        if (QWidget* host = CQlwWndUtil::FxFindWindowByTitle(kTestHostTitle, "", nullptr))
            QMetaObject::invokeMethod(host, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (id == kCbUkm) {
        // The error code form does not throw, and the result is ignored: a marker that is already
        // gone is no failure.
        std::error_code ec;
        std::filesystem::remove(owner_.OverlayMarkerPath(), ec);
        return;
    }
    CQlwControlBoxCommands::Press press;
    // Read at each press, so the random coordinates follow a panel that has been resized.
    press.width = owner_.PanelWidget().width();
    press.height = owner_.PanelWidget().height();
    press.ctrlHeld = (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
    // The time comes from the engine's clock, so a clock replaced there also decides what SetClock
    // sends.
    const std::time_t now = std::chrono::system_clock::to_time_t(owner_.Engine().clock().wallNow());
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
    press.year = local.tm_year + 1900;
    press.month = local.tm_mon + 1;
    press.day = local.tm_mday;
    press.hour = local.tm_hour;
    press.minute = local.tm_min;
    press.second = local.tm_sec;
    for (const std::string& text : commands.CommandsFor(id, press))
        SendCommandText(text);
}

// When a button yields several texts, the edit is left showing the last one, ready to be sent
// again. An empty text sends nothing but still clears the edit and refreshes the echo.
void CQlwControlBoxDlg::SendCommandText(const std::string& text) {
    commandEdit->setText(FxToQString(text));
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int count = static_cast<int>(text.size());
    // A text of 20 bytes goes out as 9, 9 and 2. The cut is by bytes, so a command, or even a
    // multi-byte character, can be split between two calls. A false result drops the rest of the
    // text.
    for (int at = 0; at < count; at += 9)
        if (!owner_.Engine().SHCMParseMBCSNoTimeOut(bytes + at, std::min(9, count - at), 1))
            break;
    // Taken from the engine rather than from the text just sent, so it shows what the engine has
    // recorded.
    echoEdit->setPlainText(FxToQString(owner_.Engine().stream.lastCommandText));
}

} // namespace kq
