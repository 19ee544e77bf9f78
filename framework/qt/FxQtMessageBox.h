// The framework's message boxes shown as Qt message boxes.
#pragma once

#include "framework/FxMessageBox.h"

class QString;

namespace kq {

class FxQtMessageBoxHost : public FxMessageBoxHost {
public:
    void showMessage(const std::string& text, const std::string& caption, unsigned type = kMbOk) override;
    // The same for a text that is Unicode already.
    void showText(const QString& text, const QString& caption, unsigned type = kMbOk);
};

} // namespace kq
