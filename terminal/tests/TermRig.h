// What the terminal window tests share: a settings folder whose ports COM1 to COM16 lead to
// pseudo-terminals or to missing devices, a recording message host and waiting for the window.
#pragma once

#include "framework/FxMessageBox.h"
#include "testing/PtyPair.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QElapsedTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kq::termtest {

struct Shown {
    std::string text, caption;
};

class MessageRecorder : public FxMessageBoxHost {
public:
    void showMessage(const std::string& text, const std::string& caption, unsigned) override {
        shown.push_back({text, caption});
    }
    std::vector<Shown> shown;
};

class PortRig {
public:
    PortRig();
    // COM n leads to a new pseudo-terminal; returns it.
    testing::PtyPair& pty(int n);
    // COM n leads to a device path of the test's choice.
    void mapPort(int n, const std::string& device);
    std::string missingDevice(int n) const;

    testing::ScopedXdgHome xdg;
    std::map<int, std::unique_ptr<testing::PtyPair>> ptys;
};

// Runs the event loop until the condition holds or the time is up.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);
void pumpFor(int ms);

} // namespace kq::termtest
