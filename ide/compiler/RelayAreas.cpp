// Relay and register areas of the target model, entered as array variables of the area "_PLC".
#include "ide/compiler/RelayAreas.h"

#include <initializer_list>
#include <string_view>

namespace kq::Compile {

namespace {

// Enters the relay and register areas of the target model into the name table as array variables.
// DefineRelayAreas appends the common group first and then at most one model group, chosen by
// exact model name; a model in none of the lists gets the common areas alone. Each table row
// becomes one entry through append, in table order.
struct Area {
    const char* name;
    std::uint8_t type;
    std::int32_t start;
    std::int16_t count;
};

// The default covers kTypeSingle and kTypeLong, both 4 bytes; a new type of another size needs its
// own case.
std::int16_t elementSize(std::uint8_t type) {
    switch (type) {
    case kTypeByte:
        return 1;
    case kTypeWord:
        return 2;
    default:
        return 4;
    }
}

void append(CompilerState& st, const Area& a) {
    const int i = st.names.append(a.name);
    NameEntry& e = st.names[i];
    e.NTAREA = "_PLC";
    e.NTKIND = kKindVariable;
    e.NTINDEX = 1;
    e.NTTYPE = a.type;
    // NTLEN is the size of one element, not of the area: _WM in group A has 32 elements but a
    // length of 2. The element count goes into NTARGDEF[1].
    e.NTLEN = elementSize(a.type);
    e.NTADR = a.start;
    e.NTARGTYPE[1] = std::string_view(a.name) == "_PLC" ? 1 : 2;
    e.NTARGDEF[1] = a.count;
}

const Area kCommon[] = {
    {"_PLC", kTypeWord, 0, 9999}, {"_P", kTypeByte, 0, 128}, {"_WP", kTypeWord, 0, 8},
    {"_F", kTypeByte, 48, 128},   {"_WF", kTypeWord, 48, 8},
};

// Areas may overlay each other: _M and _WM both start at 64, with 512 elements against 32 words of
// 16 bits, and _D, _A and _B all start at 572. In groups C and D, _D, _A and _B have separate
// starts.
const Area kGroupA[] = {
    {"_M", kTypeByte, 64, 512}, {"_WM", kTypeWord, 64, 32},  {"_T", kTypeWord, 208, 100},
    {"_C", kTypeWord, 422, 50}, {"_D", kTypeWord, 572, 100}, {"_A", kTypeSingle, 572, 50},
    {"_B", kTypeLong, 572, 50},
};

const Area kGroupB[] = {
    {"_M", kTypeByte, 64, 2048},  {"_WM", kTypeWord, 64, 128},  {"_T", kTypeWord, 848, 256},
    {"_C", kTypeWord, 1392, 256}, {"_D", kTypeWord, 2160, 512}, {"_A", kTypeSingle, 2160, 256},
    {"_B", kTypeLong, 2160, 256},
};

const Area kGroupC[] = {
    {"_M", kTypeByte, 64, 2048},  {"_WM", kTypeWord, 64, 128},  {"_T", kTypeWord, 1104, 100},
    {"_C", kTypeWord, 1318, 50},  {"_D", kTypeWord, 1468, 256}, {"_A", kTypeSingle, 2080, 50},
    {"_B", kTypeLong, 2280, 50},  {"_Y", kTypeWord, 1980, 50},  {"_K", kTypeByte, 848, 2048},
    {"_WK", kTypeWord, 848, 128}, {"_O", kTypeByte, 2488, 399},
};

const Area kGroupD[] = {
    {"_M", kTypeByte, 64, 4096},   {"_WM", kTypeWord, 64, 256},  {"_T", kTypeWord, 1872, 256},
    {"_C", kTypeWord, 2416, 100},  {"_D", kTypeWord, 2716, 256}, {"_A", kTypeSingle, 3428, 100},
    {"_B", kTypeLong, 3828, 100},  {"_Y", kTypeWord, 3228, 100}, {"_K", kTypeByte, 1616, 2048},
    {"_WK", kTypeWord, 1616, 128}, {"_O", kTypeByte, 4236, 799},
};

bool isOneOf(const std::string& model, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (model == n)
            return true;
    return false;
}

template <std::size_t N> void appendAll(CompilerState& st, const Area (&areas)[N]) {
    for (const Area& a : areas)
        append(st, a);
}

} // namespace

void DefineRelayAreas(CompilerState& st) {
    // The common areas go in before the model is looked at, so their entries precede the model's
    // own.
    appendAll(st, kCommon);
    const std::string& model = st.target.ModelName;
    if (isOneOf(model, {"QV2700", "QM590", "QM705"}))
        appendAll(st, kGroupB);
    else if (isOneOf(model, {"QM510", "QM520", "QM580", "QM620", "QM680", "QM700", "QRB864", "QV2820"}))
        appendAll(st, kGroupA);
    else if (model == "QXP41A")
        appendAll(st, kGroupC);
    else if (isOneOf(model, {"QXP43A", "QXP42A", "QXPGXX"}))
        appendAll(st, kGroupD);
}

} // namespace kq::Compile
