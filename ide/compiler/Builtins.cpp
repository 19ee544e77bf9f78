// The built-in functions, statements and graphic-display commands, entered as NameTable rows.
#include "ide/compiler/Builtins.h"

#include <initializer_list>

namespace kq::Compile {

namespace {

// Keeps the built-in words as one constant table and copies it, row by row, into the NameTable
// that also takes names added during translation, such as OPENCOM's buffers. Each row gives the
// values of one NameEntry, with -1 in opcode, type or len where the entry should keep its fresh
// value. A static_assert ties the table's length to the count in the header.
// CompilerState::resetBeforePass2 runs the copy after resetBeforePass1 has set the table's count
// to 0; a second run without that would append every word again.
struct Builtin {
    // PutstrStatement builds the names PUTS0 to PUTS3 from text and leaves them to the generic
    // path, so those four rows must keep these exact spellings. Their opcodes, 0x23, 0x30, 0x41
    // and 0x42, are not consecutive, so the name, not arithmetic on the channel, has to lead to
    // the instruction.
    const char* name;
    // Decides which other fields a row fills: functions have a type and an opcode, statements an
    // opcode but no type, and graphic commands neither, only an area.
    std::uint8_t kind;
    // Not unique: FABS and ABS share 0xBD and differ in type, 4 against 3, so an opcode does not
    // lead back to one row. The numbers do not follow the table's order either; RESET has 0x9A
    // between statements at 0x17 and 0x19.
    int opcode; // -1: a graphic-display command has none
    // Kept apart from the length of rows, since the two may differ: EEW has 2 here and one row,
    // SHIFTIN 5 and six rows, PRINT 255 and one row. The value ends up in a std::uint8_t, so 255
    // is the highest it can carry.
    int argn;
    // 0 is a real type, used by IN among others, which is why the unset mark is negative. Every
    // function row sets a type; no statement or graphic row does.
    int type; // -1: not set
    // Set on each row of type 5, from 3 for CHR to 255 for GETSTR, and on LEN, whose type is 3 and
    // length 4.
    int len;  // -1: not set
    // A std::initializer_list only points at its elements, and copying it does not copy them. The
    // lists in kBuiltins last because the table has namespace scope; a copy of a Builtin made
    // inside a function would be left pointing at elements that are gone once the function
    // returns.
    std::initializer_list<int> rows;
    // True on HP, DP and FP alone, the rows whose lists hold 128 at indexes 2 and 3.
    bool zeroDefaults; // rows 2 and 3 of NTARGDEF set to 0
    // Other rows give an empty text, never a null pointer, and the copy skips it, so their NTAREA
    // stays as in a fresh entry.
    const char* area;  // graphic-display commands only
};

// The opcodes are the instruction numbers of the module's firmware: every value binds.
const Builtin kBuiltins[] = {
    {"IN", kKindFunction, 0x70, 2, 0, -1, {3, 1}, false, ""},
    {"OUTSTAT", kKindFunction, 0x71, 2, 0, -1, {3, 1}, false, ""},
    {"ADIN", kKindFunction, 0x72, 2, 0, -1, {3, 1}, false, ""},
    {"GET", kKindFunction, 0x73, 3, 0, -1, {3, 1, 1}, false, ""},
    {"BCD", kKindFunction, 0x74, 2, 0, -1, {3, 1}, false, ""},
    {"BYTEIN", kKindFunction, 0x75, 2, 0, -1, {3, 1}, false, ""},
    {"COUNT", kKindFunction, 0x76, 2, 0, -1, {3, 1}, false, ""},
    {"EADIN", kKindFunction, 0x77, 2, 0, -1, {3, 1}, false, ""},
    {"RND", kKindFunction, 0x78, 2, 0, -1, {3, 1}, false, ""},
    {"HP", kKindFunction, 0x79, 4, 5, 9, {5, 3, 128, 128}, true, ""},
    {"DP", kKindFunction, 0x7A, 4, 5, 11, {5, 3, 128, 128}, true, ""},
    {"FLOAT", kKindFunction, 0x7B, 2, 5, 21, {5, 4}, false, ""},
    {"FP", kKindFunction, 0x9E, 4, 5, 23, {5, 3, 128, 128}, true, ""},
    {"DCD", kKindFunction, 0x7C, 2, 3, -1, {3, 1}, false, ""},
    {"NCD", kKindFunction, 0x7D, 2, 3, -1, {3, 1}, false, ""},
    {"LEFT", kKindFunction, 0x7E, 3, 5, 80, {5, 5, 0}, false, ""},
    {"RIGHT", kKindFunction, 0x7F, 3, 5, 80, {5, 5, 0}, false, ""},
    {"MID", kKindFunction, 0x80, 4, 5, 80, {5, 5, 0, 0}, false, ""},
    {"ASC", kKindFunction, 0x81, 2, 3, -1, {3, 5}, false, ""},
    {"VAL", kKindFunction, 0x82, 2, 3, -1, {3, 5}, false, ""},
    {"VALSNG", kKindFunction, 0x83, 2, 4, -1, {3, 5}, false, ""},
    {"CHR", kKindFunction, 0x84, 2, 5, 3, {5, 0}, false, ""},
    {"LTRIM", kKindFunction, 0x85, 2, 5, 80, {5, 5}, false, ""},
    {"RTRIM", kKindFunction, 0x86, 2, 5, 80, {5, 5}, false, ""},
    {"STRING", kKindFunction, 0x87, 3, 5, 80, {5, 0, 0}, false, ""},
    {"SPC", kKindFunction, 0x88, 2, 5, 80, {5, 0}, false, ""},
    {"LEN", kKindFunction, 0x89, 2, 3, 4, {0, 5}, false, ""},
    {"SYS", kKindFunction, 0x8A, 2, 3, -1, {0, 0}, false, ""},
    {"BLEN", kKindFunction, 0x8B, 3, 3, -1, {0, 0}, false, ""},
    {"EEREAD", kKindFunction, 0x8C, 3, 3, -1, {0, 0, 0}, false, ""},
    {"SHIFTIN", kKindFunction, 0x8D, 5, 3, -1, {0, 0, 0, 0, 0, 0}, false, ""},
    {"GETSTR", kKindFunction, 0x8E, 3, 5, 255, {3, 1, 1}, false, ""},
    {"BFREE", kKindFunction, 0x8F, 3, 3, -1, {0, 0}, false, ""},
    {"CHECKBF", kKindFunction, 0x90, 2, 0, -1, {3, 1}, false, ""},
    {"MENUCHECK", kKindFunction, 0x91, 4, 0, -1, {3, 1, 1, 1}, false, ""},
    {"GETPAD", kKindFunction, 0x92, 2, 0, -1, {3, 1}, false, ""},
    {"TIME", kKindFunction, 0x93, 2, 0, -1, {3, 1}, false, ""},
    {"I2CWRITE", kKindFunction, 0x94, 2, 0, -1, {3, 1}, false, ""},
    {"I2CREAD", kKindFunction, 0x95, 2, 0, -1, {3, 1}, false, ""},
    {"MEMADR", kKindFunction, 0x96, 2, 1, -1, {3, 3}, false, ""},
    {"PEEK", kKindFunction, 0x97, 3, 0, -1, {3, 1, 1}, false, ""},
    {"NOT", kKindFunction, 0x98, 2, 3, -1, {3, 1}, false, ""},
    {"MENU", kKindFunction, 0x99, 3, 3, -1, {3, 1, 1}, false, ""},
    {"VALHEX", kKindFunction, 0x9B, 2, 3, -1, {3, 5}, false, ""},
    {"USEPIN", kKindFunction, 0x9C, 2, 3, -1, {0, 0}, false, ""},
    {"STEPSTAT", kKindFunction, 0x9D, 2, 3, -1, {0, 0}, false, ""},
    {"I2CREADNA", kKindFunction, 0x9F, 2, 0, -1, {3, 1}, false, ""},
    {"GETSTR2", kKindFunction, 0xA0, 4, 5, 255, {3, 1, 1, 1}, false, ""},
    {"HEAP", kKindFunction, 0xA1, 2, 0, -1, {3, 1}, false, ""},
    {"HREAD", kKindFunction, 0xA2, 3, 3, -1, {0, 0, 0}, false, ""},
    {"SPI", kKindFunction, 0xA3, 3, 3, -1, {0, 0, 0}, false, ""},
    {"ISPCHECK", kKindFunction, 0xA4, 2, 0, -1, {3, 1}, false, ""},
    {"SIN", kKindFunction, 0xB0, 2, 4, -1, {3, 1}, false, ""},
    {"COS", kKindFunction, 0xB1, 2, 4, -1, {3, 1}, false, ""},
    {"SQR", kKindFunction, 0xB2, 2, 4, -1, {3, 1}, false, ""},
    {"EXP", kKindFunction, 0xB3, 2, 4, -1, {3, 1}, false, ""},
    {"LOG", kKindFunction, 0xB4, 2, 4, -1, {3, 1}, false, ""},
    {"LOG10", kKindFunction, 0xB5, 2, 4, -1, {3, 1}, false, ""},
    {"TAN", kKindFunction, 0xB6, 2, 4, -1, {3, 1}, false, ""},
    {"ASIN", kKindFunction, 0xB7, 2, 4, -1, {3, 1}, false, ""},
    {"ACOS", kKindFunction, 0xB8, 2, 4, -1, {3, 1}, false, ""},
    {"ATAN", kKindFunction, 0xB9, 2, 4, -1, {3, 1}, false, ""},
    {"SINH", kKindFunction, 0xBA, 2, 4, -1, {3, 1}, false, ""},
    {"COSH", kKindFunction, 0xBB, 2, 4, -1, {3, 1}, false, ""},
    {"TANH", kKindFunction, 0xBC, 2, 4, -1, {3, 1}, false, ""},
    {"FABS", kKindFunction, 0xBD, 2, 4, -1, {3, 1}, false, ""},
    {"ABS", kKindFunction, 0xBD, 2, 3, -1, {3, 1}, false, ""},
    {"FLOOR", kKindFunction, 0xBE, 2, 4, -1, {3, 1}, false, ""},
    {"MINUS", kKindFunction, 0xBF, 2, 4, -1, {3, 1}, false, ""},
    {"OUT", kKindStatement, 0x10, 2, -1, -1, {1, 1}, false, ""},
    {"BYTEOUT", kKindStatement, 0x11, 2, -1, -1, {1, 1}, false, ""},
    {"REVERSE", kKindStatement, 0x12, 1, -1, -1, {1}, false, ""},
    {"PUTA", kKindStatement, 0x13, 3, -1, -1, {3, 3, 3}, false, ""},
    {"NOP", kKindStatement, 0x14, 0, -1, -1, {}, false, ""},
    {"GETA", kKindStatement, 0x15, 3, -1, -1, {3, 3, 3}, false, ""},
    {"PWM", kKindStatement, 0x16, 3, -1, -1, {1, 1, 1}, false, ""},
    {"PWMOFF", kKindStatement, 0x17, 1, -1, -1, {1}, false, ""},
    {"RESET", kKindStatement, 0x9A, 0, -1, -1, {}, false, ""},
    {"DEBUG", kKindStatement, 0x19, 255, -1, -1, {1}, false, ""},
    {"HIGH", kKindStatement, 0x1A, 1, -1, -1, {1}, false, ""},
    {"LOW", kKindStatement, 0x1B, 1, -1, -1, {1}, false, ""},
    {"OUTPUT", kKindStatement, 0x1C, 1, -1, -1, {1}, false, ""},
    {"INPUT", kKindStatement, 0x1D, 1, -1, -1, {1}, false, ""},
    {"CLS", kKindStatement, 0x1E, 0, -1, -1, {}, false, ""},
    {"LOCATE", kKindStatement, 0x1F, 2, -1, -1, {1, 1}, false, ""},
    {"PRINT", kKindStatement, 0x20, 255, -1, -1, {1}, false, ""},
    {"CSRON", kKindStatement, 0x21, 0, -1, -1, {}, false, ""},
    {"CSROFF", kKindStatement, 0x22, 0, -1, -1, {}, false, ""},
    {"PUTS0", kKindStatement, 0x23, 255, -1, -1, {1}, false, ""},
    {"GPRINT", kKindStatement, 0x24, 255, -1, -1, {1}, false, ""},
    {"BCLR", kKindStatement, 0x25, 2, -1, -1, {1, 1}, false, ""},
    {"EEW", kKindStatement, 0x26, 2, -1, -1, {1}, false, ""},
    {"SHIFTOUT", kKindStatement, 0x27, 5, -1, -1, {1}, false, ""},
    {"DPRINT", kKindStatement, 0x28, 255, -1, -1, {1}, false, ""},
    {"COUNTRESET", kKindStatement, 0x29, 1, -1, -1, {1}, false, ""},
    {"DTZERO", kKindStatement, 0x2A, 1, -1, -1, {3}, false, ""},
    {"UTMAX", kKindStatement, 0x2B, 1, -1, -1, {3}, false, ""},
    {"DECR", kKindStatement, 0x2C, 1, -1, -1, {3}, false, ""},
    {"INCR", kKindStatement, 0x2D, 1, -1, -1, {3}, false, ""},
    {"UPULSE", kKindStatement, 0x2E, 2, -1, -1, {3, 3}, false, ""},
    {"PUT", kKindStatement, 0x2F, 3, -1, -1, {3, 3, 3}, false, ""},
    {"PUTS1", kKindStatement, 0x30, 255, -1, -1, {1}, false, ""},
    {"WAITTX", kKindStatement, 0x31, 1, -1, -1, {3}, false, ""},
    {"LCDINIT", kKindStatement, 0x32, 0, -1, -1, {}, false, ""},
    {"MENUSET", kKindStatement, 0x33, 6, -1, -1, {1}, false, ""},
    {"MENUTITLE", kKindStatement, 0x34, 255, -1, -1, {1}, false, ""},
    {"MENUREVERSE", kKindStatement, 0x35, 1, -1, -1, {3}, false, ""},
    {"WAITDRAW", kKindStatement, 0x36, 0, -1, -1, {}, false, ""},
    {"LADDERSCAN", kKindStatement, 0x37, 0, -1, -1, {}, false, ""},
    {"RAMCLEAR", kKindStatement, 0x38, 0, -1, -1, {}, false, ""},
    {"TIMESET", kKindStatement, 0x39, 2, -1, -1, {1, 1}, false, ""},
    {"I2CSTART", kKindStatement, 0x3A, 0, -1, -1, {}, false, ""},
    {"I2CSTOP", kKindStatement, 0x3B, 0, -1, -1, {}, false, ""},
    {"POKE", kKindStatement, 0x3C, 3, -1, -1, {3, 3, 3}, false, ""},
    {"FREQOUT", kKindStatement, 0x3D, 2, -1, -1, {1, 1}, false, ""},
    {"UDELAY", kKindStatement, 0x3F, 1, -1, -1, {1}, false, ""},
    {"GETCRC", kKindStatement, 0x40, 3, -1, -1, {3, 3, 3}, false, ""},
    {"PUTS2", kKindStatement, 0x41, 255, -1, -1, {1}, false, ""},
    {"PUTS3", kKindStatement, 0x42, 255, -1, -1, {1}, false, ""},
    {"STEPPULSE", kKindStatement, 0x43, 4, -1, -1, {1, 1, 1, 1}, false, ""},
    {"STEPSTOP", kKindStatement, 0x44, 1, -1, -1, {1}, false, ""},
    {"COMPARE", kKindStatement, 0x45, 4, -1, -1, {1, 1, 1, 1}, false, ""},
    {"GETA2", kKindStatement, 0x46, 4, -1, -1, {3, 3, 3, 3}, false, ""},
    {"PUTA2", kKindStatement, 0x47, 4, -1, -1, {3, 3, 3, 3}, false, ""},
    {"HEAPW", kKindStatement, 0x48, 2, -1, -1, {1, 1}, false, ""},
    {"HEAPCLEAR", kKindStatement, 0x49, 0, -1, -1, {}, false, ""},
    {"HWRITE", kKindStatement, 0x4A, 3, -1, -1, {1, 1, 1}, false, ""},
    {"WAIT", kKindStatement, 0x4B, 1, -1, -1, {1}, false, ""},
    {"STEPACCEL", kKindStatement, 0x4D, 6, -1, -1, {1, 1, 1, 1, 1, 1}, false, ""},
    {"CLCDOUT", kKindStatement, 0x4E, 255, -1, -1, {1}, false, ""},
    {"MENUSETCLEAR", kKindStatement, 0x4F, 0, -1, -1, {}, false, ""},
    {"LAYER", kKindGraphic, -1, 3, -1, -1, {1, 1, 1}, false, "PM"},
    {"GLAYER", kKindGraphic, -1, 1, -1, -1, {1}, false, "PG"},
    {"OVERLAY", kKindGraphic, -1, 1, -1, -1, {1}, false, "OM"},
    {"CONTRAST", kKindGraphic, -1, 1, -1, -1, {2}, false, "VE"},
    {"LIGHT", kKindGraphic, -1, 1, -1, -1, {1}, false, "BL"},
    {"WMODE", kKindGraphic, -1, 1, -1, -1, {1}, false, "WM"},
    {"FONT", kKindGraphic, -1, 2, -1, -1, {1, 1}, false, "FO"},
    {"STYLE", kKindGraphic, -1, 3, -1, -1, {1, 1, 1}, false, "FS"},
    {"CLEAR", kKindGraphic, -1, 1, -1, -1, {1}, false, "CL"},
    {"CMODE", kKindGraphic, -1, 1, -1, -1, {1}, false, "CM"},
    {"LINE", kKindGraphic, -1, 4, -1, -1, {2, 2, 2, 2}, false, "LI"},
    {"LINETO", kKindGraphic, -1, 2, -1, -1, {2, 2}, false, "LT"},
    {"CIRCLE", kKindGraphic, -1, 3, -1, -1, {2, 2, 2}, false, "CI"},
    {"CIRCLEFILL", kKindGraphic, -1, 3, -1, -1, {2, 2, 2}, false, "CF"},
    {"BOX", kKindGraphic, -1, 4, -1, -1, {2, 2, 2, 2}, false, "BX"},
    {"BOXCLEAR", kKindGraphic, -1, 4, -1, -1, {2, 2, 2, 2}, false, "BC"},
    {"BOXFILL", kKindGraphic, -1, 5, -1, -1, {2, 2, 2, 2, 1}, false, "BF"},
    {"ELLIPSE", kKindGraphic, -1, 4, -1, -1, {2, 2, 2, 2}, false, "EL"},
    {"ELFILL", kKindGraphic, -1, 4, -1, -1, {2, 2, 2, 2}, false, "EF"},
    {"GLOCATE", kKindGraphic, -1, 2, -1, -1, {2, 2}, false, "GL"},
    {"OFFSET", kKindGraphic, -1, 2, -1, -1, {2, 2}, false, "OF"},
    {"PSET", kKindGraphic, -1, 2, -1, -1, {2, 2}, false, "PS"},
    {"COLOR", kKindGraphic, -1, 1, -1, -1, {1}, false, "SC"},
    {"DOTSIZE", kKindGraphic, -1, 2, -1, -1, {1, 1}, false, "DS"},
    {"LINESTYLE", kKindGraphic, -1, 1, -1, -1, {1}, false, "LS"},
    {"PAINT", kKindGraphic, -1, 2, -1, -1, {2, 2}, false, "PA"},
    {"ARC", kKindGraphic, -1, 5, -1, -1, {2, 2, 2, 2, 2}, false, "AR"},
    {"GPUSH", kKindGraphic, -1, 5, -1, -1, {2, 2, 2, 2, 1}, false, "PU"},
    {"GPOP", kKindGraphic, -1, 4, -1, -1, {2, 2, 1, 1}, false, "PO"},
    {"GPASTE", kKindGraphic, -1, 4, -1, -1, {2, 2, 1, 1}, false, "PP"},
    {"HPUSH", kKindGraphic, -1, 5, -1, -1, {2, 2, 2, 2, 1}, false, "HU"},
    {"HPOP", kKindGraphic, -1, 3, -1, -1, {2, 2, 1}, false, "HO"},
    {"HPASTE", kKindGraphic, -1, 3, -1, -1, {2, 2, 1}, false, "HP"},
    {"BMP", kKindGraphic, -1, 4, -1, -1, {2, 2, 1, 1}, false, "BP"},
    {"DEFCHR",
     kKindGraphic,
     -1,
     33,
     -1,
     -1,
     {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     false,
     "DF"},
};

// Adding or removing a row stops the build until kBuiltinCount in the header follows. Only the
// number is compared: a word entered twice or a wrong opcode passes.
static_assert(sizeof(kBuiltins) / sizeof(kBuiltins[0]) == kBuiltinCount);

} // namespace

// The built-ins land behind whatever the table holds at the call, so their indexes are not fixed
// numbers and must not be written into other code. Among themselves they keep the order of
// kBuiltins.
void DefineBuiltins(NameTable& names) {
    // Each entry starts clean, so that nothing an earlier compile left in the slot shows through
    // (the listing of a program must not depend on what was compiled before it).
    for (const Builtin& b : kBuiltins) {
        const int i = names.append(b.name);
        NameEntry& e = names[i];
        // This replaces the whole entry after append, so nothing written into the NameEntry before
        // this line survives. It must also precede every assignment below: a field whose row says
        // -1 is skipped there and keeps the value it gets here.
        e = NameEntry{};
        e.NTKIND = b.kind;
        if (b.type >= 0)
            e.NTTYPE = static_cast<std::uint8_t>(b.type);
        if (b.len >= 0)
            e.NTLEN = static_cast<std::int16_t>(b.len);
        // For IN this stores 112 (0x70) in NTINDEX. ReserveChannelBuffer sets the same field to 0
        // for a buffer, so it has to be read together with NTKIND.
        if (b.opcode >= 0)
            e.NTINDEX = static_cast<std::int16_t>(b.opcode);
        e.NTARGN = static_cast<std::uint8_t>(b.argn);
        // The loop follows the list, not NTARGN. LEFT, with {5, 5, 0}, fills NTARGTYPE[0] to [2];
        // EEW, with NTARGN 2 but the list {1}, fills only [0] and leaves [1] as the fresh entry
        // has it; NOP's empty list fills nothing. The index is not compared with the array's size,
        // so NTARGTYPE must be at least as long as DEFCHR's list, the longest.
        int row = 0;
        for (int v : b.rows)
            e.NTARGTYPE[static_cast<std::size_t>(row++)] = static_cast<std::int16_t>(v);
        // The indexes are fixed and line up with the list just copied: in HP, {5, 3, 128, 128},
        // the zeros belong to the two 128 entries. A new row that sets the flag needs the same
        // layout.
        if (b.zeroDefaults) {
            e.NTARGDEF[2] = 0;
            e.NTARGDEF[3] = 0;
        }
        // LINE, for instance, gets "LI". The two-letter texts in the table are all different, so
        // NTAREA alone tells the graphic commands apart, which have no opcode to do it.
        if (b.kind == kKindGraphic)
            e.NTAREA = b.area;
    }
}

} // namespace kq::Compile
