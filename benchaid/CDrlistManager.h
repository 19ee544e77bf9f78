// CDrlistManager: the drop-down input line of one process: the registered lists and tooltips, the
// open prompt with its candidate box and tooltip, and the accepted text.
#pragma once

#include "benchaid/CDrlistCandidateBox.h"
#include "benchaid/CDrlistPanel.h"
#include "benchaid/CNiceTooltipWnd.h"
#include "benchaid/DrlistPromptOwner.h"
#include "benchaid/DrlistRegistry.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <string>

namespace kq {

class CDrlistEdit;

class CDrlistManager : public DrlistPromptOwner {
public:
    // The host's right edge keeps this far from the panel and from the candidate box.
    static constexpr int kRightGap = 15;

    CDrlistManager() = default;
    ~CDrlistManager();
    CDrlistManager(const CDrlistManager&) = delete;
    CDrlistManager& operator=(const CDrlistManager&) = delete;

    DrlistRegistry& registry() override { return registry_; }
    const std::string& Result() const { return registry_.result(); }

    // Opens the input line at (x, y) of the host's client area with the start text and the list
    // listId. 0 while a prompt is open (nothing changes then) or without a host; else 1.
    int Prompt(int listId, QWidget* host, int x, int y, const std::string& text);

    // The open prompt's parts; null when there is none.
    CDrlistPanel* panel() const { return panel_.data(); }
    CDrlistEdit* edit() const;
    CDrlistCandidateBox* box() const override { return box_.data(); }
    CNiceTooltipWnd& tooltip() override { return tooltip_; }
    QWidget* host() const { return host_.data(); }
    int currentListId() const { return currentList_; }
    CDrlistSpec* CurrentList() override { return registry_.List(currentList_); }
    // Screen rectangles of the panel when it opened and of the box while it counts as inside.
    QRect panelRect() const { return panelRect_; }
    QRect boxRect() const { return boxRect_; }

    // What the prompt's windows ask of it.
    void OpenBox(QPoint hostPos) override;
    void CloseBox() override;
    void ClearBoxRect() override { boxRect_ = QRect(); }
    void ShowTooltip(const std::string& lowerKey) override;
    void DestroyTooltip() override { tooltip_.Destroy(); }
    void Accept(const std::string& text) override;
    void OnMousePress(QWidget* target, QPoint globalPos) override;
    void OnPanelGone(CDrlistPanel* panel) override;

    // Closes every window of the prompt at once (the library going away).
    void DestroyWindows();

private:
    DrlistRegistry registry_;
    QPointer<CDrlistPanel> panel_;
    QPointer<CDrlistCandidateBox> box_;
    QPointer<QWidget> host_;
    int currentList_ = 0;
    QRect panelRect_;
    QRect boxRect_;
    CNiceTooltipWnd tooltip_;
};

// Whether a press on this widget leaves the prompt open: a menu, a list view or an edit control.
bool DrlistClickKeepsPrompt(const QWidget* target);

} // namespace kq
