// The progress dialog of a long load: a text, a progress bar and Stop, which asks the colouring
// job to end; Enter and Esc do not close it, the engine does at the end of the load.
#pragma once

#include <QDialog>

#include <atomic>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kq::qnt {

class CQntProgressDialog : public QDialog {
public:
    CQntProgressDialog(QWidget* parent, std::atomic<int>* stopFlag, const std::string& text);

    void SetRange(int low, int high);
    void SetPos(int pos);
    void OnStop();

    QLabel* m_text;
    QProgressBar* m_progress;
    QPushButton* m_stop;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {}

private:
    std::atomic<int>* m_stopFlag;
};

} // namespace kq::qnt
