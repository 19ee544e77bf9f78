// frmModify: the data-modify dialog, which writes one D register of the module; closing it, by any
// path, starts the ladder monitor again.
#pragma once

#include "ide/monitor/DataModify.h"
#include "ide/monitor/MonitorControl.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kq::monitor {

class frmModify : public QDialog {
public:
    frmModify(MonitorControl& control, QWidget* parent = nullptr);
    ~frmModify() override;

    void Form_Activate();
    void cmdOK_Click();
    void cmdCanel_Click();
    void Form_Unload();

    QLineEdit* txtMadr = nullptr;
    QLineEdit* txtMdata = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MonitorControl& m_;
    DataModify modify_;
    bool unloaded_ = false;
};

} // namespace kq::monitor
