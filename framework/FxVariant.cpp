// The received bytes out of an automation value.
#include "framework/FxVariant.h"

namespace kq {

int FxVariantToBytes(FxVariant* value, CByteArray* out) {
    if (!out)
        return 0;
    out->clear();
    if (!value)
        return 0;
    if (value->kind == FxVariant::kBytes)
        out->swap(value->bytes);
    *value = FxVariant{};
    return static_cast<int>(out->size());
}

} // namespace kq
