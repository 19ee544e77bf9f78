// CQlwSysMsgDlg: the system-message popup: a borderless coloured strip over the panel with one
// centred line of text, which closes itself after its display time.
#pragma once

#include <QWidget>

#include <string>

class QLabel;

namespace kq {

class CQlwSysMsgDlg : public QWidget {
public:
    // Colour -1 is the information colour; an empty text or a time of 0 shows "Error 721".
    CQlwSysMsgDlg(QWidget* parent, int colour, int timeMs, const std::string& text);

    int BackColor() const { return backColor_; }
    int DisplayTimeMs() const { return timeMs_; }
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* textCtrl_;
    int backColor_;
    int timeMs_;
};

} // namespace kq
