// The Qt side of the wait hook.
#include "platform/qt/QtMessagePump.h"

#include <QCoreApplication>

namespace kq::platform {

void bindMessagePumpToQt(MessagePump& pump) {
    pump.setHook([] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    });
}

} // namespace kq::platform
