// The source-editor control as the main window's editor.
#include "ide/shell/SrcEditControl.h"

namespace kq::shell {

SrcEditControl::SrcEditControl(edt::CEdtEnginePaths paths)
    : control_(new CSrcEditCtrl(nullptr, std::move(paths))) {
    control_->setObjectName(QStringLiteral("txtEditor"));
    control_->ChangeLine = [this] { fire(ChangeLine); };
    control_->ChangeText = [this] { fire(ChangeText); };
    control_->PressRKey = [this] { fire(PressRKey); };
}

SrcEditControl::~SrcEditControl() {
    delete control_.data();
}

} // namespace kq::shell
