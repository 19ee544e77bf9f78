// The widget table: its maps and removal, getctrl and setctrl.
#include "simulator/panel/CQlwGRWidget.h"

#include "framework/qt/FxQtText.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "simulator/panel/CQlwWidgets.h"
#include "simulator/panel/CQlwWndUtil.h"
#include "simulator/panel/PanelEventPacket.h"

#include <QWidget>

namespace kq {

namespace {

// The engine pointer starts null, so a refused change made before it is set stays silent instead
// of failing.
void notice(CQlwPanelEngine* engine, const std::string& text) {
    if (engine)
        engine->ShowSysMessage(text, kErrorNoticeMs, kErrorNoticeColor);
}

} // namespace

// The table owns its controls through plain pointers, so every control in it must still be alive
// when this runs.
CQlwGRWidget::~CQlwGRWidget() {
    RemoveGRWidget();
}

// An entry already under the id is removed first and its control deleted, so the new entry must
// bring a control of its own. The map never moves its nodes, which keeps the returned pointer
// valid while other widgets come and go.
CQlwWidgetEntry* CQlwGRWidget::AddWidgetEntry(const CQlwWidgetEntry& entry) {
    RemoveWidget(entry.ctrlId);
    CQlwWidgetEntry& stored = byId_[entry.ctrlId] = entry;
    // An entry without a control is kept by id only, so WidgetCount can be larger than
    // WindowCount.
    if (entry.control)
        byControl_[entry.control] = entry.ctrlId;
    return &stored;
}

// Touches neither map: a control that is also in the table would leave its entry pointing at freed
// memory.
void CQlwGRWidget::DeleteWinCtrlInstance(QWidget* control, int kind) {
    if (control && kind >= kWidgetPushButton && kind <= kWidgetStatic)
        delete control;
}

bool CQlwGRWidget::RemoveWidget(int ctrlId) {
    const auto it = byId_.find(ctrlId);
    if (it == byId_.end())
        return false;
    // The reverse entry goes first, so a lookup by control finds nothing while the control is
    // being destroyed; the id entry goes last because the control pointer is read from it.
    byControl_.erase(it->second.control);
    // A control of no known kind is still a child of the window: it goes with the entry.
    delete it->second.control;
    byId_.erase(it);
    return true;
}

// An empty table passes through unchanged, so the destructor may run after an explicit call.
void CQlwGRWidget::RemoveGRWidget() {
    for (auto& [id, entry] : byId_)
        delete entry.control;
    byId_.clear();
    byControl_.clear();
}

CQlwWidgetEntry* CQlwGRWidget::FindById(int ctrlId) {
    const auto it = byId_.find(ctrlId);
    return it == byId_.end() ? nullptr : &it->second;
}

const CQlwWidgetEntry* CQlwGRWidget::FindById(int ctrlId) const {
    const auto it = byId_.find(ctrlId);
    return it == byId_.end() ? nullptr : &it->second;
}

// Goes from control to id and then to the entry, so the colours and kind are held in one place
// only.
const CQlwWidgetEntry* CQlwGRWidget::FindByControl(const QWidget* control) const {
    const auto it = byControl_.find(control);
    return it == byControl_.end() ? nullptr : FindById(it->second);
}

// Answers -1 for a control outside the table, because 0 is itself a colour (black).
int CQlwGRWidget::HwndToBRTColor(const QWidget* control) const {
    const CQlwWidgetEntry* e = FindByControl(control);
    return e ? e->backColor : -1;
}

int CQlwGRWidget::HwndToFRTColor(const QWidget* control) const {
    const CQlwWidgetEntry* e = FindByControl(control);
    return e ? e->textColor : -1;
}

// The property arrives here without its keyword flag, since validation strips it for getctrl;
// RWModify1 gets it with the flag and compares against MakeEventKeyword.
int CQlwGRWidget::RWQuery1(int ctrlId, int property) {
    CQlwWidgetEntry* e = FindById(ctrlId);
    if (!e)
        return 0;
    // The check button sends its own event, so the result stays 0, which means that no position
    // reply was sent here.
    if (e->kind == kWidgetCheckButton && property == kEventCheck) {
        static_cast<CQlwCheckButton*>(e->control)->SendCheckEvent();
        return 0;
    }
    if (e->kind == kWidgetSlider && property == kEventPosition && widgetEngine_) {
        const auto* slider = static_cast<CQlwKSlider*>(e->control);
        // A vertical slider counts back from its maximum: at maximum 100, an inner value of 30 is
        // reported as 70. RWModify1 mirrors in the same way, so a position that was set reads back
        // unchanged.
        const int value = slider->Horizontal() ? slider->value() : slider->maximum() - slider->value();
        widgetEngine_->TCSend(kEventPosition, PositionPayload(widgetEngine_->BinaryPackets(), ctrlId, value),
                              0);
        return 1;
    }
    return 0;
}

// Check, position, caption and align finish inside their own branch; only the two colour
// properties leave the switch and reach the shared colour and relayout step at the end.
int CQlwGRWidget::RWModify1(int ctrlId, int property, int value, const std::string& text) {
    CQlwWidgetEntry* e = FindById(ctrlId);
    if (!e)
        return 0;
    const std::string id = std::to_string(ctrlId);
    const int kind = e->kind;
    if (property == MakeEventKeyword(kEventCheck)) {
        if (kind != kWidgetCheckButton)
            return 0;
        static_cast<CQlwCheckButton*>(e->control)->SetCheckValue(value);
        return 1;
    }
    if (property == MakeEventKeyword(kEventPosition)) {
        if (kind == kWidgetProgress) {
            static_cast<CQlwProgressCtrl*>(e->control)->setValue(value);
        } else if (kind == kWidgetSlider) {
            auto* slider = static_cast<CQlwKSlider*>(e->control);
            slider->setValue(slider->Horizontal() ? value : slider->maximum() - value);
        } else {
            notice(widgetEngine_, "Cannot change the position of the ctrl" + id);
            return 0;
        }
        e->control->repaint();
        return 1;
    }
    switch (property) {
    case kKeyCaption: {
        if (kind != kWidgetPushButton && kind != kWidgetCheckButton && kind != kWidgetStatic) {
            notice(widgetEngine_, "Cannot change the caption of the ctrl " + id);
            return 0;
        }
        std::string caption = text;
        // Quote marks become blanks, so "it's" is shown as "it s". Plain quoted text cannot hold
        // one, but text given as U:: pairs can.
        for (char& c : caption)
            if (c == '\'')
                c = ' ';
        const QString shown = FxToQString(caption);
        if (kind == kWidgetStatic)
            static_cast<QLabel*>(e->control)->setText(shown);
        else
            static_cast<QAbstractButton*>(e->control)->setText(shown);
        e->control->repaint();
        return 1;
    }
    case kKeyBackColor:
        if (kind == kWidgetProgress) {
            notice(widgetEngine_, "Cannot change the back color of the ctrl " + id);
            return 0;
        }
        e->backColor = value;
        break;
    case kKeyFontColor:
        if (kind != kWidgetPushButton && kind != kWidgetCheckButton && kind != kWidgetStatic) {
            notice(widgetEngine_, "Cannot change the font color of the ctrl " + id);
            return 0;
        }
        e->textColor = value;
        break;
    case kKeyAlign: {
        if (kind != kWidgetStatic) {
            notice(widgetEngine_, "Cannot change the align of the ctrl" + id);
            return 0;
        }
        auto* label = static_cast<QLabel*>(e->control);
        // setAlignment replaces both directions at once, so the vertical part is read first and
        // put back with the new horizontal one.
        const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
        if (value == kKeyRight) {
            label->setAlignment(Qt::AlignRight | vertical);
        } else if (value == kKeyCenter) {
            label->setAlignment(Qt::AlignHCenter | vertical);
        } else {
            // A value that is none of the three keywords also aligns left and reports success, but
            // skips the relayout.
            label->setAlignment(Qt::AlignLeft | vertical);
            if (value != kKeyLeft)
                return 1;
        }
        CQlwWndUtil::FxRelayoutQuietly(label);
        return 1;
    }
    default:
        return 0;
    }
    // Push buttons and owner-drawn check buttons do not get ApplyEntryColours; for them the new
    // colour is stored in the entry and followed by the relayout alone.
    if (kind != kWidgetPushButton &&
        !(kind == kWidgetCheckButton && static_cast<CQlwCheckButton*>(e->control)->OwnerDrawn()))
        ApplyEntryColours(*e->control, *e);
    CQlwWndUtil::FxRelayoutQuietly(e->control);
    return 1;
}

} // namespace kq
