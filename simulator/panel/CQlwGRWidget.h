// CQlwGRWidget: the engine window's table of widgets (child controls known by an id 1..255), each
// with its entry; and the query (getctrl) and change (setctrl) of a widget.
#pragma once

#include "simulator/panel/CQlwWidgetEntry.h"

#include <map>
#include <string>

class QWidget;

namespace kq {

class CQlwPanelEngine;

class CQlwGRWidget {
public:
    CQlwGRWidget() = default;
    virtual ~CQlwGRWidget();
    CQlwGRWidget(const CQlwGRWidget&) = delete;
    CQlwGRWidget& operator=(const CQlwGRWidget&) = delete;

    // Takes the entry (and its control) into both maps; the stored entry, which stays where it is
    // until it is removed.
    CQlwWidgetEntry* AddWidgetEntry(const CQlwWidgetEntry& entry);
    static void DeleteWinCtrlInstance(QWidget* control, int kind);
    // Deletes the widget of the id; false when there is none.
    bool RemoveWidget(int ctrlId);
    // Deletes every control and entry.
    void RemoveGRWidget();
    CQlwWidgetEntry* FindById(int ctrlId);
    const CQlwWidgetEntry* FindById(int ctrlId) const;
    const CQlwWidgetEntry* FindByControl(const QWidget* control) const;
    int HwndToBRTColor(const QWidget* control) const;
    int HwndToFRTColor(const QWidget* control) const;
    int WidgetCount() const { return static_cast<int>(byId_.size()); }
    int WindowCount() const { return static_cast<int>(byControl_.size()); }

    // getctrl: 1 when it sent a position reply itself.
    int RWQuery1(int ctrlId, int property);
    // setctrl: 1 when the widget changed.
    int RWModify1(int ctrlId, int property, int value, const std::string& text);

protected:
    // The engine the widgets report to; the engine window sets it.
    CQlwPanelEngine* widgetEngine_ = nullptr;

private:
    std::map<int, CQlwWidgetEntry> byId_;
    std::map<const QWidget*, int> byControl_;
};

} // namespace kq
