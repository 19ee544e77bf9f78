// The engine window for tests that count how often its find dialog says that it closes.
#pragma once

#include "editor/richengine/CQntMainWnd.h"

namespace kq::qnt::testing {

class CountingEngine : public CQntMainWnd {
public:
    int OnFindReplaceMessage(unsigned request, CQntFindReplaceDialog* dialog) override {
        if (request & kFrDialogTerm)
            ++terms;
        return CQntMainWnd::OnFindReplaceMessage(request, dialog);
    }
    int terms = 0;
};

} // namespace kq::qnt::testing
