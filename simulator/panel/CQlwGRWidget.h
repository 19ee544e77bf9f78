// CQlwGRWidget: the engine window's table of widgets (child controls known by an id 1..255).
// The widget commands and controls that fill it come with part 3 of the panel engine; the table,
// its removal and the queries the pipeline needs stand here.
#pragma once

#include "simulator/panel/PanelKeyword.h"

#include <map>

class QWidget;

namespace kq {

enum WidgetKind : int {
    kWidgetPushButton = 1,
    kWidgetCheckButton = 2,
    kWidgetProgress = 3,
    kWidgetSlider = 4,
    kWidgetStatic = 5
};

struct CQlwWidgetEntry {
    int ctrlId = 0;
    int kind = 0;
    int backColor = -1;
    int textColor = -1;
    QWidget* control = nullptr; // owned: deleted with the entry's removal
};

class CQlwGRWidget {
public:
    CQlwGRWidget() = default;
    virtual ~CQlwGRWidget();
    CQlwGRWidget(const CQlwGRWidget&) = delete;
    CQlwGRWidget& operator=(const CQlwGRWidget&) = delete;

    // Takes the entry (and its control) into both maps.
    void AddWidgetEntry(const CQlwWidgetEntry& entry);
    // Deletes every control and entry.
    void RemoveGRWidget();
    const CQlwWidgetEntry* FindById(int ctrlId) const;
    const CQlwWidgetEntry* FindByControl(const QWidget* control) const;
    int HwndToBRTColor(const QWidget* control) const;
    int HwndToFRTColor(const QWidget* control) const;
    int WidgetCount() const { return static_cast<int>(byId_.size()); }

private:
    std::map<int, CQlwWidgetEntry> byId_;
    std::map<const QWidget*, int> byControl_;
};

} // namespace kq
