// CTctControlBar: the bar above the chart: Start/Stop, serial port, device group, scan interval,
// zoom, and the labels that follow the cursors A, B and S.
#pragma once

#include "framework/qt/CFxButton.h"
#include "framework/qt/CFxWindowsLayout.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace kq {

class ChartFrame;

class CTctControlBar : public QDialog, public CFxWindowsLayout {
public:
    CTctControlBar(ChartFrame& owner, QWidget* parent);
    ~CTctControlBar() override;

    void UpdateStartStop();
    void EnableStartStop(bool on);
    // Shows the options in the controls.
    void ShowVariables();
    // Screen x of each cursor; each label's centre moves there.
    void MoveCursorLabels(const int screenX[3]);
    QSize sizeHint() const override;

    CFxButton* m_btnStartStop = nullptr;
    QComboBox* m_cmbPort = nullptr;
    QComboBox* m_cmbDevice = nullptr;
    QLineEdit* m_edtTime = nullptr;
    QSlider* m_sldTime = nullptr;
    QLineEdit* m_edtZoom = nullptr;
    QSlider* m_sldZoom = nullptr;
    QLabel* m_lblCursor[3] = {};

    void OnStartStop();
    void OnTimeEdited(bool finished);
    void OnZoomEdited(bool finished);
    void OnSliderMoved(QSlider* slider);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void copyEditsToSliders();
    bool readEdit(QLineEdit* edit, bool finished);

    ChartFrame& m_owner;
    bool m_copyingSliders = false;
    // While an edit's entry is read, and its refusal shown.
    bool m_refusing = false;
};

} // namespace kq
