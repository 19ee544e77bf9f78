// CTctCursorBar: the bar below the chart: the times between the cursors and the Exit button.
#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace kq {

class ChartFrame;

class CTctCursorBar : public QDialog {
public:
    CTctCursorBar(ChartFrame& owner, QWidget* parent);
    // Milliseconds between A and B, A and S, B and S, as "160 ms".
    void SetTimes(int ab, int as, int bs);
    QString TimeText(int column) const;
    QSize sizeHint() const override;
    void OnExit();

    QTreeWidget* m_lstTimes = nullptr;
    QPushButton* m_btnExit = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ChartFrame& m_owner;
};

} // namespace kq
