// CSimHostDlg: the simulator's host dialog: the 800 x 480 engine window, the port bar, the
// virtual Storage Card folder line and, in virtual mode, the virtual communication panel.
#pragma once

#include "framework/FxStrings.h"
#include "simulator/host/CSimPanelDlg.h"
#include "simulator/panel/CQlwMWindow.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kq {

class CFxButton;
class SimHostOwner;

class CSimHostDlg : public QWidget {
public:
    static constexpr int kEngineWidth = 800;
    static constexpr int kEngineHeight = 480;

    // Tells its owner it is the current host and runs its initialisation; seed feeds the panel's
    // random samples.
    CSimHostDlg(SimHostOwner& owner, QWidget* parent, unsigned seed = std::random_device{}());
    ~CSimHostDlg() override;

    // The host's end, as the destruction of its window ends it: the port closes, the settings are
    // saved and the owner forgets the host. The object itself may go later, so code of the host that
    // returns from a box looks whether it was ended meanwhile before it goes on.
    void EndHost();

    void OpenPort(bool updateControls);
    void UpdatePortControls();
    void LayoutToEngine(bool resizeHost);
    // Start-up options, read once by the first timer tick.
    StringMap& startupOptions() { return startupOptions_; }
    void OnTimer();
    // Whether the first timer tick has applied the start-up options.
    bool StartupApplied() const { return startupApplied_; }

    void OnOpenClose();
    void OnVirtualCommunication();
    void OnExit();
    void OnExplore();
    void OnChooseStorageFolder();
    void OnAPPublish();
    void OnPublishSimulator();
    // Buttons 1002 and 1004 follow the engine's developer switch.
    void ShowDeveloperButtons();

    CQlwMWindow& engine() { return m_engine; }
    CSimPanelDlg& panel() { return m_panel; }
    bool IsPortOpen() const;

    // The controls, by the template's ids.
    CFxButton* m_reset = nullptr;       // 1012
    QPushButton* m_apPublish = nullptr; // 1002
    CFxButton* m_explore = nullptr;     // 1011
    QLabel* m_folderText = nullptr;     // 1010
    QPushButton* m_app = nullptr;       // 1004
    CFxButton* m_exit = nullptr;        // 1009
    QCheckBox* m_virtual = nullptr;     // 1003
    CFxButton* m_openClose = nullptr;   // 1001
    QComboBox* m_parity = nullptr;      // 205
    QComboBox* m_baud = nullptr;        // 204
    QComboBox* m_dataBits = nullptr;    // 206
    QComboBox* m_port = nullptr;        // 203

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void OnInitDialog();
    void OnDestroy();

    SimHostOwner& owner_;
    bool ended_ = false;
    CQlwMWindow m_engine;
    StringMap startupOptions_;
    bool startupApplied_ = false;
    StringArray portNames_;
    CSimPanelDlg m_panel;
};

} // namespace kq
