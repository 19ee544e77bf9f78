// The grid's flat header: the column captions in blue between etched separators.
#pragma once

#include <QWidget>

namespace kq {

class PinGridModel;

class CXHeaderCtrl : public QWidget {
public:
    CXHeaderCtrl(const PinGridModel& model, QWidget* parent);
    static constexpr int kHeight = 20;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PinGridModel& m_model;
};

} // namespace kq
