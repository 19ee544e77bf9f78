// What the wave exit probe tells the test that runs it, besides ending cleanly (0).
#pragma once

namespace kq::testing {

// The toolkit's sample-loading thread never showed up: the run tested nothing.
inline constexpr int kWaveProbeLoadNeverSeen = 4;

} // namespace kq::testing
