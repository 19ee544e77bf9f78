// CSimContainerWnd: the top-level window the library makes for the simulator when its host
// program gives it no window of its own; it deletes itself when it is closed.
#pragma once

#include <QWidget>

namespace kq {

class CSimContainerWnd : public QWidget {
public:
    CSimContainerWnd();
    ~CSimContainerWnd() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kq
