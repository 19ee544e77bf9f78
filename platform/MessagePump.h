// The wait hook: long waits block in short slices and call pump() between them so that the
// IDE's windows stay alive. The IDE binds it to Qt's event processing; tests leave it empty.
#pragma once

#include <functional>

namespace kq::platform {

class MessagePump {
public:
    MessagePump() = default;
    explicit MessagePump(std::function<void()> hook) : hook_(std::move(hook)) {}
    void setHook(std::function<void()> hook) { hook_ = std::move(hook); }
    void pump() {
        if (hook_)
            hook_();
    }

private:
    std::function<void()> hook_;
};

} // namespace kq::platform
