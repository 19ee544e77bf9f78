// CFxWindowsLayout: places a host's child controls by anchors and stretches on every resize, and
// repaints the host and its children around the resize.
#pragma once

#include <QPointer>

class QWidget;

namespace kq {

class CFxWindowsLayout {
public:
    CFxWindowsLayout() = default;
    virtual ~CFxWindowsLayout() = default;

    // Margins: the first is the default gap of AnchorBottom, StretchFromLeft and StretchToRight; the
    // second of AnchorTop, StretchBelow and StretchAbove; the third of StretchToLeftOf. The host's
    // events pass through one filter, however often it is attached. With fixFlicker, the host
    // clips its children, and static texts and non-tab-stop check boxes, radio buttons and group
    // boxes paint no background of their own.
    void Attach(QWidget* host, int firstMargin, int secondMargin, int thirdMargin, int fourthMargin,
                bool fixFlicker);
    QWidget* GetHost() const { return m_host; }

    // -1 takes the margin named above. Nothing happens while the control or the host is gone.
    void AnchorTop(QWidget* control, int top);
    void AnchorBottom(QWidget* control, int gap);
    void StretchFromLeft(QWidget* control, int left);
    void StretchToRight(QWidget* control, int gap);
    int StretchToLeftOf(QWidget* control, QWidget* other, int gap);
    void StretchBelow(QWidget* control, QWidget* other, int gap);
    void StretchAbove(QWidget* control, QWidget* other, int gap);

    // How many layout filters a host carries (one once attached).
    static int FilterCountOf(QWidget* host);

protected:
    int m_margin1 = 0;
    int m_margin2 = 0;
    int m_margin3 = 0;
    int m_margin4 = 0;
    QPointer<QWidget> m_host;

private:
    bool live(QWidget* control) const { return control && m_host; }
};

} // namespace kq
