// The automation value that the serial control's input and output travel in: empty, a byte array
// (binary mode) or a text; and the copy of a received byte array out of it.
#pragma once

#include <string>
#include <vector>

namespace kq {

using CByteArray = std::vector<unsigned char>;

struct FxVariant {
    enum Kind { kEmpty, kBytes, kText };
    Kind kind = kEmpty;
    CByteArray bytes;
    std::string text;

    static FxVariant FromBytes(CByteArray b) {
        FxVariant v;
        v.kind = kBytes;
        v.bytes = std::move(b);
        return v;
    }
    static FxVariant FromText(std::string t) {
        FxVariant v;
        v.kind = kText;
        v.text = std::move(t);
        return v;
    }
};

// Copies a byte array out of the value into out (emptied for any other kind) and returns the
// count. The value is consumed: it is empty afterwards.
int FxVariantToBytes(FxVariant* value, CByteArray* out);

} // namespace kq
