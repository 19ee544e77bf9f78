// CDrlistEdit: the prompt's one-line input. While it exists it watches every key press and mouse
// press of the application, as the prompt must see keys before the host and clicks anywhere.
#pragma once

#include "benchaid/DrlistInput.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <string>

class QKeyEvent;

namespace kq {

class DrlistPromptOwner;

class CDrlistEdit : public QLineEdit {
public:
    // Timer intervals: the start text goes in at once; the tooltip watch runs every 30 ms; the
    // candidates follow a key once it has reached the line.
    static constexpr int kStartTimerMs = 1;
    static constexpr int kWatchTimerMs = 30;
    static constexpr int kRefreshTimerMs = 1;

    // The line fills the panel, the strip it sits on; closing that strip ends the prompt.
    CDrlistEdit(DrlistPromptOwner& manager, QWidget* panel, std::string startText);
    ~CDrlistEdit() override;

    // One key of the key table; true when it stops here.
    bool HandleKeyDown(int virtualKey, bool ctrlHeld, const QKeyEvent* original = nullptr);
    // Filters the current list by the typed text and opens, refills or closes the box.
    void RefreshCandidates();
    // Replaces the typed text by the selected candidate and closes the box.
    void AcceptCandidate();
    // The timers' handlers, callable directly.
    void OnStartTimer();
    void OnWatchTimer();

    // The caret's position in the line: its x and the top of the text.
    QPoint CaretPos() const;
    // The line's text in the code page, and its selection in characters.
    std::string AnsiText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab with the box closed does nothing, as in a plain edit control; focus stays here.
    bool focusNextPrevChild(bool) override { return false; }

private:
    DrlistPromptOwner& manager_;
    QWidget* panel_;
    std::string startText_;
    QTimer startTimer_;
    QTimer watchTimer_;
    QTimer refreshTimer_;
    // Set while a key is passed on to the candidate list, which must not come back here.
    bool forwarding_ = false;
};

} // namespace kq
