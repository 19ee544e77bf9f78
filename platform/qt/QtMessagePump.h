// Binds the platform's wait hook to Qt's event processing, so long waits keep the windows alive.
#pragma once

#include "platform/MessagePump.h"

namespace kq::platform {

// Every pump() then processes the pending events of the application (nothing while no
// QCoreApplication exists).
void bindMessagePumpToQt(MessagePump& pump);

} // namespace kq::platform
