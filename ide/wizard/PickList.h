// A drop-down list that can only be chosen from, as the wizard's lists and the port setup's are.
#pragma once

#include <QComboBox>

namespace kq {

// Typed characters (Space among them) never reach the list; the keys that are no characters pass
// on as usual: Tab and Shift+Tab move on, Enter and Esc go to the dialog, the arrows choose.
class PickList : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kq
