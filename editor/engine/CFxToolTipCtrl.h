// A small tool window that shows a help text near the caret without taking the focus, and hides
// itself after a duration.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace kq::edt {

class CFxToolTipCtrl : public QWidget {
    Q_OBJECT
public:
    CFxToolTipCtrl();
    ~CFxToolTipCtrl() override;

    // (Re)creates the tip: hidden, font Tahoma at the size (-1 keeps it), the hide-unless-button
    // flag, the 500 ms timer running.
    int CreateTip(int points, int hideUnlessButton);
    // Hides the tip and stops its timer; it stays gone until created again.
    void DestroyTip();
    bool Exists() const { return m_exists; }
    void SetTipText(const QString& text);
    const QString& TipText() const { return m_text; }
    void SetBackColor(const QColor& colour) { m_back = colour; }
    void SetDuration(int ms) { m_duration = ms; }
    int Duration() const { return m_duration; }
    // Sizes and places the tip at a screen point (none: the mouse position) and shows it unless
    // the rectangle is only asked for. Returns 0 when the tip does not exist.
    int ShowTipAt(const QPoint* screenPoint, QRect* out, bool hideFirst, int inflate);
    // The 500 ms tick; `now` in milliseconds, `leftButton` whether the button is held.
    void OnTimer(std::uint64_t now, bool leftButton);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_points = 9;
    int m_duration = 5000;
    std::uint64_t m_shownAt = 0;
    QFont m_font;
    QColor m_back;
    int m_hideUnlessButton = 0;
    QString m_text;
    QTimer m_timer;
    bool m_exists = false;
};

} // namespace kq::edt
