// frmWatch: the watch window, a modal dialog that lists the live words of six areas of the module
// (D, T, C, P, M, Y), one tab each, and refreshes the shown area every 300 ms.
#pragma once

#include "ide/monitor/MonitorControl.h"
#include "ide/monitor/WatchLines.h"

#include <QDialog>
#include <QImage>

class QPushButton;
class QScrollBar;
class QTabBar;
class QTimer;

namespace kq::monitor {

class WatchPicture;

class frmWatch : public QDialog {
public:
    static constexpr int kRefreshMs = 300;

    frmWatch(MonitorControl& control, QWidget* parent = nullptr);
    ~frmWatch() override;

    void Form_Load();
    void Form_Resize();
    void tabWatch_Click();
    void vsbWatch_Change();
    void tmrWatch_Timer();
    void cmdWCLose_Click();
    void Form_Unload();

    void DrawWatchStatus_D() { drawArea(0); }
    void DrawWatchStatus_T() { drawArea(1); }
    void DrawWatchStatus_C() { drawArea(2); }
    void DrawWatchStatus_P() { drawArea(3); }
    void DrawWatchStatus_M() { drawArea(4); }
    void DrawWatchStatus_Y() { drawArea(5); }

    // The area letter of the selected tab.
    char WatchArea() const { return kWatchAreas[static_cast<std::size_t>(area_)].letter; }
    // The picture as it stands.
    const QImage& picture() const;
    // The text last printed in row r of the picture (0: the header), empty when none since the
    // picture was cleared.
    std::string printedRow(int row) const;

    QTabBar* tabWatch = nullptr;
    WatchPicture* picWatch = nullptr;
    QScrollBar* vsbWatch = nullptr;
    QPushButton* cmdWCLose = nullptr;
    QTimer* tmrWatch = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void drawArea(int area);
    void drawSelected();

    MonitorControl& m_;
    WatchDrawer drawer_;
    int area_ = 0;
    bool drawing_ = false;
    bool unloaded_ = false;
};

} // namespace kq::monitor
