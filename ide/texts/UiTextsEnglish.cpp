// The English menu captions of the main window and the English tooltips of the ladder instructions.
#include "ide/texts/UiTexts.h"

namespace kq {

namespace {

// Blanks inside a caption push the shortcut name to the right of the menu.
// The three Force I/O items get the captions of the form again, so that a switch back from
// Korean leaves no Korean caption in the English menus.
const MenuCaptionRow kEnglishMenuCaptions[] = {
    {"mnuFile", "&File"},
    {"mnuNew", "&New"},
    {"mnuOpen", "&Open..."},
    {"mnuImport", "Ladder &Import"},
    {"mnuSave", "&Save"},
    {"mnuSaveAs", "Save &As..."},
    {"mnuSaveObject", "Save Ob&ject..."},
    {"mnuPrintLadder", "Print La&dder"},
    {"mnuPrint", "&Print BASIC..."},
    {"mnuPrinterSetup", "Print Set&up..."},
    {"mnuDownloadfromobjectfile", "&Download from object file"},
    {"mnuBmpDown", "BMP download for QV2721C"},
    {"mnuTouchCal", "Touch calibration for QV2721C"},
    {"mnuBmpDown2820", "BMP download for QV2820"},
    {"mnuTouchCal2820", "Touch calibration for QV2820"},
    {"mnuRTCset28", "Store Current Time to QV2820 RTC"},
    {"mnuExit", "E&xit"},
    {"mnuEditBasic", "&Edit"},
    {"mnuFind", "&Find...               Ctrl+F"},
    {"mnuReplace", "&Replace...          Ctrl+H"},
    {"mnuGotoLineBasic", "&Goto Line...        Ctrl+L"},
    {"mnuUndo", "&Undo                 Ctrl+Z"},
    {"mnuRedo", "&Redo"},
    {"mnuCopy", "&Copy                 Ctrl+C"},
    {"mnuCut", "Cu&t                    Ctrl+X"},
    {"mnuPaste", "&Paste                 Ctrl+V"},
    {"mnuSelectAll", "Select Al&l           Ctrl+A"},
    {"mnuEditLadder", "&Edit"},
    {"mnuLadderUndo", "&Undo"},
    {"mnuGotoLine", "&Goto line..."},
    {"mnuSearch", "&Find..."},
    {"mnuInsertBlankLine", "&Insert rung"},
    {"mnuDeleteLine", "&Delete rung"},
    {"mnuRestoreDeletedLine", "Restore rung"},
    {"mnuCopyLine", "C&opy rung to buffer"},
    {"mnuDuplicateLine", "Duplicat&e Rung"},
    {"mnuBlockCopy", "Selected area &Copy"},
    {"mnuBlockCut", "Selected area Cu&t"},
    {"mnuBlockPasteInsert", "Blank Insert and &Paste"},
    {"mnuBlockPasteOverlay", "Paste &Overlay"},
    {"mnuDevice", "&Device"},
    {"mnuRunTop", "&Run"},
    {"mnuRun", "Download && &Run"},
    {"mnuLadderRun", "Ladder Logic Run"},
    {"mnuLadderStop", "Ladder Logic Stop"},
    {"mnuReset", "Rese&t"},
    {"mnuMonitor", "Ladder &Monitor on"},
    {"mnuBasicDebugTerminal", "BASIC &Debug Terminal..."},
    {"mnuClearAllMemory", "clear {short}fl&ash memory"},
    {"mnuMakeROM", "Write enable fuse of&f"},
    {"mnuFrmdownRun", "Run with Firmware download"},
    {"mnuViewrelayusage", "&View Relay Usage..."},
    {"mnuWatchwindow", "View &Watch window..."},
    {"mnuCheckSyntax", "Check &Syntax"},
    {"mnuSetup", "&Setup"},
    {"mnuSetupPLC", "PLC &Setup Wizard..."},
    {"mnuPCInterfaceSetup", "&PC interface setup..."},
    {"mnuEditorEnvironment", "&Editor environment setup..."},
    {"mnuLadderSetup", "Ladder Logic Environment &Options..."},
    {"mnuFirmwareDownload", "&Firmware download"},
    {"mnuHelpTop", "&Help"},
    {"mnuUpgradeHistory", "&Upgrade History..."},
    {"mnuAboutKeldarStudio", "&About {title}..."},
    {"mnuForceOn", "Force I/O On"},
    {"mnuForceOff", "Force I/O Off"},
    {"mnuForcerelease", "Force I/O release"},
};

// The first line of each text repeats the key with its operands, and the lines after it say what
// the instruction does. Adjacent literals are joined by the compiler without a separator, so each
// line but the last must carry its own \r\n. The key must be spelled exactly as the instruction.
// Timer rows differ in their unit: by these texts, TON T1,100 is 100 x 0.01 s = 1 s, and TAON
// T1,100 is 100 x 0.1 s = 10 s. Keys and order match the Korean table; a key present in one table
// only would not be overwritten by a switch of language.
const DrlistTooltipRow kEnglishDrlistTooltips[] = {
    {"DECO", "DECO source, destination\r\n"
             "16 bit data decode"},
    {"ENCO", "ENCO source, destination\r\n"
             "16 bit data encode"},
    {"UNIT", "UNIT source, destination, number(1 to 4)\r\n"
             "16 bit data combine"},
    {"DIST", "DIST source, destination, number(1 to 4)\r\n"
             "16 bit data distribute"},
    {"TON", "TON timerRegister, value\r\n"
            "0.01s units on timer\r\n"
            "ex) TON T1,100"},
    {"TAON", "TAON timerRegister, value\r\n"
             "0.1s units on timer\r\n"
             "ex) TAON T1,100"},
    {"TOFF", "TOFF timerRegister, value\r\n"
             "0.01s units off timer\r\n"
             "ex) TOFF T1,100"},
    {"TAOFF", "TAOFF timerRegister, value\r\n"
              "0.1s units off timer\r\n"
              "ex) TAOFF T1,100"},
    {"TMON", "TMON timerRegister, value\r\n"
             "0.01s units trigger on timer\r\n"
             "ex) TMON T1,100"},
    {"TAMON", "TAMON timerRegister, value\r\n"
              "0.1s units trigger on timer\r\n"
              "ex) TAMON T1,100"},
    {"CTU", "CTU counterRegister, value\r\n"
            "up counter\r\n"
            "ex) CTU C1,100"},
    {"CTD", "CTD counterRegister, value\r\n"
            "down counter\r\n"
            "ex) CTD C1,100"},
    {"KCTU", "KCTU counterRegister, value\r\n"
             "keep up counter\r\n"
             "ex) KCTU C1,100"},
    {"KCTD", "KCTD counterRegister, value\r\n"
             "keep down counter\r\n"
             "ex) KCTD C1,100"},
    {"MCS", "MCS master control relay (0 to 7)\r\n"
            "master control block start"},
    {"MCSCLR", "MCSCLR master control relay (0 to 7)\r\n"
               "master control block end"},
    {"STEPSET", "STEPSET step control relay (S0:0 to S7:255)\r\n"
                "sequential write step control"},
    {"STEPOUT", "STEPOUT step control relay (S0:0 to S7:255)\r\n"
                "random write step control"},
    {"WMOV", "WMOV source, destination\r\n"
             "copy 16 bit data"},
    {"DWMOV", "DWMOV source, destination\r\n"
              "copy 32 bit data"},
    {"WXCHG", "WXCHG data1, data2\r\n"
              "exchange two 16bit data items"},
    {"DWXCHG", "DWXCHG data1, data2\r\n"
               "exchange two 32bit data items"},
    {"FMOV", "FMOV source, destination, number\r\n"
             "fill data"},
    {"GMOV", "GMOV source, destination, number\r\n"
             "group move"},
    {"WINC", "WINC data\r\n"
             "increment 16 bit data"},
    {"DWINC", "DWINC data\r\n"
              "increment 32 bit data"},
    {"WDEC", "WDEC data\r\n"
             "decrement 16 bit data"},
    {"DWDEC", "DWDEC data\r\n"
              "decrement 32 bit data"},
    {"WADD", "WADD source1, source2, destination\r\n"
             "source1 + source2 -> dest\r\n"
             "16 bit data addition"},
    {"DWADD", "DWADD source1, source2, destination\r\n"
              "source1 + source2 -> dest\r\n"
              "32 bit data addition"},
    {"WCMP", "WCMP source1, source2\r\n"
             "source1 - source2 \r\n"
             "16 bit data compare\r\n"
             "Result store to flag : F66 <, F67 >, F73 ="},
    {"DWCMP", "DWCMP source1, source2\r\n"
              "source1 - source2 \r\n"
              "32 bit data compare\r\n"
              "Result store to flag : F66 <, F67 >, F73 ="},
    {"WSUB", "WSUB source1, source2, destination\r\n"
             "source1 - source2 -> dest\r\n"
             "16 bit data subtraction"},
    {"DWSUB", "DWSUB source1, source2, destination\r\n"
              "source1 - source2 -> dest\r\n"
              "32 bit data subtraction"},
    {"WMUL", "WMUL source1, source2, destination\r\n"
             "source1 x source2 -> dest+1, dest\r\n"
             "16 bit data multiplication"},
    {"WDIV", "WDIV source1, source2, destination\r\n"
             "source1 / source2 -> dest, Reminder is stored dest+1\r\n"
             "16 bit data division"},
    {"DWDIV", "DWDIV source1, source2, destination\r\n"
              "source1 / source2 -> dest+1, dest, Reminder is stored dest+3,dest+2\r\n"
              "32 bit data division"},
    {"WAND", "WAND source1, source2, destination\r\n"
             "source1 AND source2 -> dest\r\n"
             "16 bit data AND"},
    {"DWAND", "DWAND source1, source2, destination\r\n"
              "source1 AND source2 -> dest\r\n"
              "32 bit data AND"},
    {"WOR", "WOR source1, source2, destination\r\n"
            "source1 OR source2 -> dest\r\n"
            "16 bit data OR"},
    {"DWOR", "DWOR source1, source2, destination\r\n"
             "source1 OR source2 -> dest\r\n"
             "32 bit data OR"},
    {"WXOR", "WXOR source1, source2, destination\r\n"
             "source1 XOR source2 -> dest\r\n"
             "16 bit data exclusive OR"},
    {"DWXOR", "DWXOR source1, source2, destination\r\n"
              "source1 XOR source2 -> dest\r\n"
              "32 bit data exclusive OR"},
    {"WRCL", "WRCL data\r\n"
             "bit0 <- F72, F72 <- bit15\r\n"
             "16 bit data left rotation with carry (F72)"},
    {"DWRCL", "DWRCL data\r\n"
              "bit0 <- F72, F72 <- bit31\r\n"
              "32 bit data left rotation with carry (F72)"},
    {"WRCR", "WRCR data\r\n"
             "F72 -> bit15, bit0 -> F72\r\n"
             "16 bit data right rotation with carry (F72)"},
    {"DWRCR", "DWRCR data\r\n"
              "F72 -> bit31, bit0 -> F72\r\n"
              "32 bit data right rotation with carry (F72)"},
    {"WROL", "WROL data\r\n"
             "bit1 <- bit0, bit0 <- bit15\r\n"
             "16 bit data left rotation without carry (F72)"},
    {"DWROL", "DWROL data\r\n"
              "bit1 <- bit0, bit0 <- bit31\r\n"
              "32 bit data left rotation without carry (F72)"},
    {"WROR", "WROR data\r\n"
             "bit15 -> bit14, bit0 -> bit15\r\n"
             "16 bit data right rotation without carry (F72)"},
    {"DWROR", "DWROR data\r\n"
              "bit31 -> bit30, bit0 -> bit31\r\n"
              "32 bit data right rotation without carry (F72)"},
    {"BSHL", "BSHL dest, number\r\n"
             "left shift of multiple bits of 16 bit data range"},
    {"DBSHL", "DBSHL dest, number\r\n"
              "left shift of multiple bits of 32 bit data range"},
    {"BSHR", "BSHR dest, number\r\n"
             "right shift of multiple bits of 16 bit data range"},
    {"DBSHR", "DBSHR dest, number\r\n"
              "right shift of multiple bits of 32 bit data range"},
    {"WSHL", "WSHL data1, data2\r\n"
             "ex) WSHL D10,D13 \r\n"
             "    D11->D10, D12->D11, D13->D12, 0->D13\r\n"
             "left shift of one word(16 bit)"},
    {"WSHR", "WSHR data1, data2\r\n"
             "ex) WSHR D10,D13 \r\n"
             "    D12->D13, D11->D12, D10->D11, 0->D10\r\n"
             "right shift of one word(16 bit)"},
    {"RSTCNT", "RSTCNT counter\r\n"
               "Clear counter register and relay"},
    {"SETOUT", "SETOUT relay\r\n"
               "the output is turned on, and the on status is retained"},
    {"RSTOUT", "RSTOUT relay\r\n"
               "the output is turned off, and the off status is retained"},
    {"WINV", "WINV data\r\n"
             "invert 16 bit data"},
    {"DWINV", "DWINV data\r\n"
              "invert 32 bit data"},
    {"WNEG", "WNEG data\r\n"
             "16 data complement of 2"},
    {"DWNEG", "DWNEG data\r\n"
              "32 data complement of 2"},
    {"LOOP", "LOOP label, numberRegister\r\n"
             "jump to label until the data of numberRegister becomes zero"},
    {"DEFCON", "DEFCON name, constant\r\n"
               "define constant"},
    {"TND", "TND\r\n"
            "conditional exit"},
    {"WBCD", "WBCD source, destination\r\n"
             "convert 16 bit data format binary to BCD"},
    {"WBIN", "WBIN source, destination\r\n"
             "convert 16 bit data format BCD to binary"},
    {"WBCNT", "WBCNT source, destination\r\n"
              "count the number of bits in the on(1) state \r\n"
              "in the 16 bit data (from source) store to destination"},
    {"DWBCNT", "DWBCNT source, destination\r\n"
               "count the number of bits in the on(1) state \r\n"
               " in the 32 bit data (from srouce) store to destination"},
    {"INTON", "INTON s, d\r\n"
              "16 bit copy s --> d \r\n"
              "set F40, interrupt request to Basic"},
};

} // namespace

// Hands out the rows that SetUiCaptions writes for any flag other than -1. The marks "{title}" and
// "{short}" are still in them, so a caller has to fill these in before a caption is shown. A
// single & marks the access letter and && stands for a visible ampersand: "Download && &Run"
// appears as "Download & Run" with R as its key. The item names must be the same set as in the
// Korean table, since a switch of language only overwrites captions; an item listed in one table
// alone would keep its old language.
std::span<const MenuCaptionRow> UiTexts::EnglishMenuCaptions() {
    // The array converts to a span that takes its length from the array type, so an added row is
    // picked up without a count to maintain. The array and its literals have static storage, which
    // lets callers keep the span or the pointers after the call.
    return kEnglishMenuCaptions;
}

// Hands out the rows in table order, ready to register: there are no marks to fill in, and the
// text is plain ASCII, so SetUiCaptions passes it on without conversion. Keep it ASCII when adding
// rows, because another character would reach the library as unconverted bytes. Some texts name
// registers beyond the written operand, and this must survive rewording: WMUL fills dest and
// dest+1, and DWDIV fills dest to dest+3, with the remainder in the upper two.
std::span<const DrlistTooltipRow> UiTexts::EnglishDrlistTooltips() {
    // The span views the table itself and copies nothing. The rows are const, so a caller can't
    // change a text for later runs. The definitions sit outside the unnamed namespace because the
    // header declares them for other sources, while the tables stay private to this one.
    return kEnglishDrlistTooltips;
}

} // namespace kq
