// A trace window that keeps what a developer trace client delivers to it, for tests of the
// developer trace lines.
#pragma once

#include "framework/FxTraceClient.h"

#include <memory>
#include <string>
#include <vector>

namespace kq::testing {

class TraceRecorder : public FxTraceWindows {
public:
    struct Window : FxTraceTarget {
        bool isVisible() override { return true; }
        void deliver(const std::string& message) override { received.push_back(message); }
        std::vector<std::string> received;
    };
    std::shared_ptr<FxTraceTarget> find() override { return window; }
    std::shared_ptr<FxTraceTarget> create(FxRect&) override { return window; }
    // The delivered commands, such as "xta1:Port Closed"; emptied.
    std::vector<std::string> take() {
        std::vector<std::string> lines;
        lines.swap(window->received);
        return lines;
    }
    std::shared_ptr<Window> window = std::make_shared<Window>();
};

} // namespace kq::testing
