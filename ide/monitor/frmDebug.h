// frmDebug: the debug terminal, a modeless window of the IDE around the terminal control. It takes
// the module's serial port from the IDE while it is open and gives it back when it closes.
#pragma once

#include "controls/termview/CTermViewCtrl.h"
#include "ide/link/LinkHost.h"
#include "ide/link/LinkState.h"
#include "ide/monitor/DebugTerminalPlacement.h"
#include "platform/SerialPort.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QPushButton;

namespace kq::monitor {

// What the window works on, owned by the main window.
struct DebugTerminalContext {
    link::LinkState& link;         // PortNum, the port-owner flags
    platform::SerialLine& idePort; // the IDE's own serial control of PortNum
    link::LinkHost& host;          // message boxes
    const link::ProductTexts& profile;
    QWidget* mainWindow = nullptr; // docking beside it
    std::string portSettingsFile;  // its [Ports] section leads port numbers to devices
    short DebugTerminalDocked = 0; // -1 docked, 0 floating; kept for the process, never saved
};

class frmDebug : public QWidget {
public:
    static constexpr int kBaudRate = 115200;
    // The window's width before any placement (placements keep it).
    static constexpr int kInitialWidth = 560;

    explicit frmDebug(DebugTerminalContext& context, QWidget* parent = nullptr);
    ~frmDebug() override;

    void Form_Load();
    void Form_Activate();
    void chkFix_Click();
    void Form_Resize();
    void cmdClose_Click();
    void Form_Unload();

    TermView* TermView1 = nullptr;
    QWidget* picBottom = nullptr;
    QCheckBox* chkFix = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PlacementFacts facts() const;
    void place(const PlaceRect& r);
    DebugTerminalContext& c_;
    bool unloaded_ = false;
};

} // namespace kq::monitor
