// CDrlistPanel: the 20-pixel strip on the host window that holds the input line while a prompt is
// open.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <string>

namespace kq {

class CDrlistEdit;
class DrlistPromptOwner;

class CDrlistPanel : public QWidget {
public:
    static constexpr int kHeight = 20;
    // After the candidate box closes, its place still counts as inside for this long.
    static constexpr int kBoxRectTimerId = 6341;
    static constexpr int kBoxRectDelayMs = 1000;

    CDrlistPanel(DrlistPromptOwner& manager, QWidget* host, const QRect& rect);
    ~CDrlistPanel() override;

    // Creates the input line over the whole panel with the start text; it takes the focus.
    CDrlistEdit* CreateEdit(const std::string& startText);
    CDrlistEdit* edit() const { return edit_; }

    void StartBoxRectTimer() { boxRectTimer_.start(); }
    bool boxRectTimerActive() const { return boxRectTimer_.isActive(); }
    void OnBoxRectTimer();

    // Closing ends the prompt: the input line, the box and the tooltip go, and the panel with them.
    void PostClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keys the input line lets pass stop here; the host never sees them while the prompt is open.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Teardown();
    // The line had the keyboard: it goes back to where it was before the prompt opened.
    void ReturnFocus();
    DrlistPromptOwner& manager_;
    QPointer<QWidget> host_;
    QPointer<QWidget> focusBefore_;
    CDrlistEdit* edit_ = nullptr;
    QTimer boxRectTimer_;
    bool closed_ = false;
};

} // namespace kq
