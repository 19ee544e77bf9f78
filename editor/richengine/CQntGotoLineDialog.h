// The go-to-line dialog: one number, read as the C library reads a decimal ("12abc" is 12).
#pragma once

#include <QDialog>

class QLineEdit;

namespace kq::qnt {

class CQntGotoLineDialog : public QDialog {
public:
    explicit CQntGotoLineDialog(QWidget* parent);
    void accept() override;

    QLineEdit* m_edit;
    int m_number = -1;
};

} // namespace kq::qnt
