// Marks this control a released product, which silences the framework's developer message boxes.
#pragma once

namespace kq {

void FxMarkRealRelease();

} // namespace kq
