// The pick list's key rule.
#include "ide/wizard/PickList.h"

#include <QKeyEvent>

namespace kq {

void PickList::keyPressEvent(QKeyEvent* event) {
    // Left to the combo box, a letter would jump to the entry it begins and Space would open the list.
    if (!event->text().isEmpty() && event->text()[0].isPrint())
        return;
    QComboBox::keyPressEvent(event);
}

} // namespace kq
