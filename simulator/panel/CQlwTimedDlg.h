// CQlwTimedDlg: the timed notice of full-screen mode: a small borderless popup with one line of
// text, centred on the engine window, which closes itself after three seconds.
#pragma once

#include <QWidget>

class QLabel;

namespace kq {

class CQlwTimedDlg : public QWidget {
public:
    static constexpr int kDisplayMs = 3000;
    CQlwTimedDlg(QWidget* parent, const QString& text);
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* static209_;
};

} // namespace kq
