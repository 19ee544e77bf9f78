// The ladder options dialog.
#include "ide/shell/frmOption.h"

#include "ide/settings/OptionRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace kq::shell {

// Builds the controls, loads their values and connects the signals last. Records and dialogs are
// kept as references and must outlive the dialog; the targets are moved in and owned.
frmOption::frmOption(IdeRecords& records, ShellDialogs& dialogs, OptionTargets targets, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), r_(records), dialogs_(dialogs),
      targets_(std::move(targets)) {
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);

    auto* size = new QGroupBox(QStringLiteral("Ladder Size"), this);
    auto* sizeLayout = new QGridLayout(size);
    SliderSpace = new QSlider(Qt::Horizontal, size);
    SliderSpace->setObjectName(QStringLiteral("SliderSpace"));
    // The full travel of the slider; SliderSpace_Change may narrow a position further through
    // lineSpaceSliderClamp.
    SliderSpace->setRange(0, 15);
    SliderSpace->setTickPosition(QSlider::TicksBelow);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Line Space"), size), 0, 0);
    sizeLayout->addWidget(SliderSpace, 0, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Back Color"), size), 1, 0);
    auto* colors = new QHBoxLayout;
    // The array index is the value stored as Color: 1 for white, 0 for black. Radio buttons
    // exclude each other within one parent, so the group box keeps this pair independent of the
    // columns pair.
    optcolor[1] = new QRadioButton(QStringLiteral("White"), size);
    optcolor[0] = new QRadioButton(QStringLiteral("Black"), size);
    colors->addWidget(optcolor[1]);
    colors->addWidget(optcolor[0]);
    sizeLayout->addLayout(colors, 1, 1);
    layout->addWidget(size);

    auto* columns = new QGroupBox(QStringLiteral("Columns"), this);
    auto* columnsLayout = new QHBoxLayout(columns);
    // Here the index runs against the record: button 1 stands for 16 columns, which is ColumnMode
    // 0, and button 0 for 8 columns, which is ColumnMode 1.
    optColumns[1] = new QRadioButton(QStringLiteral("16 columns"), columns);
    optColumns[0] = new QRadioButton(QStringLiteral("8 columns"), columns);
    columnsLayout->addWidget(optColumns[1]);
    columnsLayout->addWidget(optColumns[0]);
    layout->addWidget(columns);

    auto* speed = new QGroupBox(QStringLiteral("Monitoring Speed"), this);
    auto* speedLayout = new QHBoxLayout(speed);
    SliderMonSpeed = new QSlider(Qt::Horizontal, speed);
    SliderMonSpeed->setObjectName(QStringLiteral("SliderMonSpeed"));
    // Low positions are the fast end. At start-up the main window turns the stored position into
    // position * 100 + 100 milliseconds, so 0 gives 100 ms and 20 gives 2100 ms.
    SliderMonSpeed->setRange(0, 20);
    SliderMonSpeed->setTickPosition(QSlider::TicksBelow);
    speedLayout->addWidget(new QLabel(QStringLiteral("Fast"), speed));
    speedLayout->addWidget(SliderMonSpeed);
    speedLayout->addWidget(new QLabel(QStringLiteral("Slow"), speed));
    layout->addWidget(speed);

    auto* run = new QGroupBox(QStringLiteral("Auto Run "), this);
    chkAutoRun = new QCheckBox(QStringLiteral("Auto Run After Download"), run);
    (new QVBoxLayout(run))->addWidget(chkAutoRun);
    layout->addWidget(run);
    auto* save = new QGroupBox(QStringLiteral("Auto Save"), this);
    chkAutoSave = new QCheckBox(QStringLiteral("Source Save When Download"), save);
    (new QVBoxLayout(save))->addWidget(chkAutoSave);
    layout->addWidget(save);

    Command1 = new QPushButton(QStringLiteral("Done"), this);
    layout->addWidget(Command1, 0, Qt::AlignRight);

    // Must run before the sliders are connected: setValue emits valueChanged, and opening the
    // dialog would otherwise redraw the board and write settings.
    Form_Load();
    for (int i : {0, 1}) {
        // clicked comes from the user and not from setChecked, so the handlers can set a button
        // back without being called again.
        connect(optcolor[i], &QRadioButton::clicked, this, [this, i] { optcolor_Click(i); });
        connect(optColumns[i], &QRadioButton::clicked, this, [this, i] { optColumns_Click(i); });
    }
    connect(SliderSpace, &QSlider::valueChanged, this, [this] { SliderSpace_Change(); });
    connect(SliderMonSpeed, &QSlider::valueChanged, this, [this] { SliderMonSpeed_Change(); });
    connect(chkAutoRun, &QCheckBox::clicked, this, [this] { chkAutoRun_Click(); });
    connect(chkAutoSave, &QCheckBox::clicked, this, [this] { chkAutoSave_Click(); });
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
}

// Line space and columns come from the live view record, the rest from the setup record.
void frmOption::Form_Load() {
    const SetupSettings& s = r_.setup;
    SliderSpace->setValue(lineSpaceSliderValue(r_.view.Csai));
    SliderMonSpeed->setValue(s.monSpeed);
    // Any nonzero colour checks White.
    optcolor[s.color != 0 ? 1 : 0]->setChecked(true);
    optColumns[r_.view.ColumnMode == 1 ? 0 : 1]->setChecked(true);
    chkAutoRun->setChecked(s.autorun);
    chkAutoSave->setChecked(s.autosave);
}

void frmOption::optcolor_Click(int index) {
    r_.setup.color = index;
    // A target may be left empty, and calling an empty std::function throws, hence the test before
    // each call.
    if (targets_.applyColorScheme)
        targets_.applyColorScheme(index);
    if (targets_.redrawBoard)
        targets_.redrawBoard();
    r_.settings.WriteSetting("Setup", "Color", std::to_string(index));
}

// Going to 16 columns is accepted at once; going to 8 depends on the ladder already drawn. The
// choice goes into the view record only, and no setting is written here.
void frmOption::optColumns_Click(int index) {
    if (index == 1) {
        r_.view.ColumnMode = 0;
        return;
    }
    // Zero means that the ladder already uses the wide layout, so 8 columns are refused and
    // ColumnMode keeps its value.
    if (r_.ladderCompile.IsCompactLayout() == 0) {
        dialogs_.message(r_.profile.pick("Can not change to 8 columns, already use 16 columns.",
                                         "8컬럼으로 바꿀수 없습니다. 16컬럼상태로 작성된 레더가 존재합니다."),
                         "Ladder Config Error !", link::MsgIcon::Information, link::MsgButtons::Ok);
        // The click has already checked the 8-column button; checking this one clears it again.
        optColumns[1]->setChecked(true);
        return;
    }
    r_.view.ColumnMode = 1;
}

// A slider reports each step while it is dragged, so the timer and the setting are updated on the
// way. The position is stored, not the milliseconds.
void frmOption::SliderMonSpeed_Change() {
    const int value = SliderMonSpeed->value();
    if (targets_.setMonitorInterval)
        targets_.setMonitorInterval(monitorIntervalMs(value));
    r_.setup.monSpeed = value;
    r_.settings.WriteSetting("Setup", "MonSpeed", std::to_string(value));
}

void frmOption::SliderSpace_Change() {
    const int value = lineSpaceSliderClamp(SliderSpace->value());
    if (value != SliderSpace->value()) {
        // Without the blocker, moving the slider to the clamped value would call this handler a
        // second time from within itself.
        const QSignalBlocker quiet(SliderSpace);
        SliderSpace->setValue(value);
    }
    const int csai = csaiFromSlider(value);
    r_.view.Csai = static_cast<std::int16_t>(csai);
    r_.setup.csai = csai;
    // Puts the cursor back on the first visible row with the new spacing. Rows count from 1 and
    // TopRow from 0, so a TopRow of 12 gives row 13.
    ladder::placeCursor(r_.view, r_.view.TopRow + 1, 0);
    if (targets_.redrawBoard)
        targets_.redrawBoard();
    r_.settings.WriteSetting("Setup", "Csai", std::to_string(csai));
}

void frmOption::chkAutoRun_Click() {
    r_.setup.autorun = chkAutoRun->isChecked();
    // The link context has its own copy, filled at start-up; without this line it would keep the
    // old choice until the next start.
    r_.linkCtx.autoRun = r_.setup.autorun;
    r_.settings.WriteSetting("Setup", "Autorun", r_.setup.autorun ? "1" : "0");
}

// Only the setup record and the stored setting hold this option, so there is no second copy to
// update.
void frmOption::chkAutoSave_Click() {
    r_.setup.autosave = chkAutoSave->isChecked();
    r_.settings.WriteSetting("Setup", "AutoSave", r_.setup.autosave ? "1" : "0");
}

} // namespace kq::shell
