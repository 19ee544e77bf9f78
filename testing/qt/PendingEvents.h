// Delivering what waits in a test's event queue, in place of waiting a while for it.
#pragma once

namespace kq::testing {

// Delivers every event that waits in this thread, and whatever delivering them brings on (a window
// activated again after a box, the focus moving, an object deleted later), until a round delivers
// none. Timers not yet due are not waited for. False when events still came after many rounds.
bool deliverPendingEvents();

} // namespace kq::testing
