// The control's about box: its name and version with an OK button.
#pragma once

#include <QDialog>

class QPushButton;

namespace kq {

class CSrcEditAboutBox : public QDialog {
public:
    explicit CSrcEditAboutBox(QWidget* parent = nullptr);
    QPushButton* OkButton() const { return m_ok; }

private:
    QPushButton* m_ok;
};

} // namespace kq
