// The find request record that the search loop of the text fills in, and the find dialog's flags.
#pragma once

#include "editor/engine/CEdtNPosition.h"

#include <string>

namespace kq::edt {

// Flags of the find dialog's record.
enum : unsigned {
    FR_DOWN = 0x1,
    FR_WHOLEWORD = 0x2,
    FR_MATCHCASE = 0x4,
    FR_FINDNEXT = 0x8,
    FR_REPLACE = 0x10,
    FR_REPLACEALL = 0x20,
    FR_DIALOGTERM = 0x40
};

struct stcFINDGJCHAR {
    CEdtNPosition start;
    CEdtNPosition end;
    CEdtNPosition found;
    std::string text;
    unsigned flags = FR_DOWN;
    int lineStart = 0;
    int lineResult = -1;
    int length = 0;
};

} // namespace kq::edt
