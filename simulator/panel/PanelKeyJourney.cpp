// A key press travels from the widget it was given to, up through the parents, while each leaves
// it unused; a new press may be made at the very address a finished one had.
#include "simulator/panel/PanelKeyJourney.h"

#include <QKeyEvent>

namespace kq {

PanelKeyJourney::Sighting PanelKeyJourney::Of(QWidget* at, const QKeyEvent& event) {
    return {&event,
            at,
            event.key(),
            event.text(),
            static_cast<int>(event.modifiers()),
            event.isAutoRepeat(),
            event.timestamp(),
            event.nativeScanCode()};
}

bool PanelKeyJourney::SameKey(const Sighting& other) const {
    return last_.key == other.key && last_.text == other.text && last_.modifiers == other.modifiers &&
           last_.autoRepeat == other.autoRepeat && last_.timestamp == other.timestamp &&
           last_.scanCode == other.scanCode;
}

bool PanelKeyJourney::IsNewPress(QWidget* at, const QKeyEvent& event) {
    const Sighting now = Of(at, event);
    QWidget* before = last_.at;
    // A press goes to the widget with the keyboard focus, so a press that arrives above the widget
    // that last had one is the same press only while that widget still holds the focus: one that
    // went away, or gave the focus up, has finished with its press.
    const QWidget* focus = before ? before->window()->focusWidget() : nullptr;
    const bool travelling = last_.event == &event && before && at && at != before &&
                            at->isAncestorOf(before) && focus &&
                            (focus == before || before->isAncestorOf(focus)) && SameKey(now);
    last_ = now;
    return !travelling;
}

} // namespace kq
