// The help tooltip: a framed popup with one line of text that hides itself after its display time
// (checked every 500 ms) or, when so created, when the left mouse button is up.
#pragma once

#include "framework/FxSystemUtil.h"

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <string>

namespace kq::qnt {

class CFxToolTipCtrl : public QWidget {
public:
    CFxToolTipCtrl();
    void CreateTip(int pointSize, bool hideOnButtonUp);
    void SetTipText(const std::string& text);
    const std::string& GetTipText() const { return m_text; }
    void SetTipColor(COLORREF colour);
    void SetShowTime(int ms) { m_showTime = ms; }
    int GetShowTime() const { return m_showTime; }
    // Sizes the tip to its text at the screen point; shows it unless `placed` is asked for.
    void ShowTipAt(const QPoint& screenPoint, QRect* placed, bool hideFirst, int inflate);
    // The 500 ms tick.
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    std::string m_text;
    COLORREF m_colour;
    int m_showTime = 5000;
    qint64 m_shownAt = 0;
    bool m_hideOnButtonUp = false;
};

} // namespace kq::qnt
