// The widget table's maps and removal.
#include "simulator/panel/CQlwGRWidget.h"

#include <QWidget>

namespace kq {

CQlwGRWidget::~CQlwGRWidget() {
    RemoveGRWidget();
}

void CQlwGRWidget::AddWidgetEntry(const CQlwWidgetEntry& entry) {
    const auto old = byId_.find(entry.ctrlId);
    if (old != byId_.end()) {
        byControl_.erase(old->second.control);
        delete old->second.control;
    }
    byId_[entry.ctrlId] = entry;
    if (entry.control)
        byControl_[entry.control] = entry.ctrlId;
}

void CQlwGRWidget::RemoveGRWidget() {
    for (auto& [id, entry] : byId_)
        delete entry.control;
    byId_.clear();
    byControl_.clear();
}

const CQlwWidgetEntry* CQlwGRWidget::FindById(int ctrlId) const {
    const auto it = byId_.find(ctrlId);
    return it == byId_.end() ? nullptr : &it->second;
}

const CQlwWidgetEntry* CQlwGRWidget::FindByControl(const QWidget* control) const {
    const auto it = byControl_.find(control);
    return it == byControl_.end() ? nullptr : FindById(it->second);
}

int CQlwGRWidget::HwndToBRTColor(const QWidget* control) const {
    const CQlwWidgetEntry* e = FindByControl(control);
    return e ? e->backColor : -1;
}

int CQlwGRWidget::HwndToFRTColor(const QWidget* control) const {
    const CQlwWidgetEntry* e = FindByControl(control);
    return e ? e->textColor : -1;
}

} // namespace kq
