// The framework's message boxes shown as Qt message boxes.
#pragma once

#include "framework/FxMessageBox.h"

namespace kq {

class FxQtMessageBoxHost : public FxMessageBoxHost {
public:
    void showMessage(const std::string& text, const std::string& caption, unsigned type = kMbOk) override;
};

} // namespace kq
