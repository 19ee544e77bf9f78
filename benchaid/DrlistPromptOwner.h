// What the open prompt's windows (the panel and its input line) ask of the manager that opened
// them. The manager implements it, so the windows never reach back into the manager's class.
#pragma once

#include <QPoint>

#include <string>

class QWidget;

namespace kq {

class CDrlistCandidateBox;
class CDrlistPanel;
class CDrlistSpec;
class CNiceTooltipWnd;
class DrlistRegistry;

class DrlistPromptOwner {
public:
    virtual DrlistRegistry& registry() = 0;
    virtual CDrlistSpec* CurrentList() = 0;
    // The candidate box; null while it is closed.
    virtual CDrlistCandidateBox* box() const = 0;
    virtual CNiceTooltipWnd& tooltip() = 0;

    virtual void OpenBox(QPoint hostPos) = 0;
    virtual void CloseBox() = 0;
    virtual void ClearBoxRect() = 0;
    virtual void ShowTooltip(const std::string& lowerKey) = 0;
    virtual void DestroyTooltip() = 0;
    // Enter: keeps the line's text (trimmed by the caller) and tells the host with the result key.
    virtual void Accept(const std::string& text) = 0;
    // A left-button press anywhere: one outside the prompt ends it.
    virtual void OnMousePress(QWidget* target, QPoint globalPos) = 0;
    virtual void OnPanelGone(CDrlistPanel* panel) = 0;

protected:
    ~DrlistPromptOwner() = default;
};

} // namespace kq
