// The BASIC keyword lists and the ladder instruction lists.
#include "ide/shell/StartupTables.h"

namespace kq::shell {

// Holds the word lists as plain constant text, with no code that runs. The BASIC keywords are
// separated by commas, the ladder and counter instructions by bars. Many entries are written as
// several string literals that the compiler joins without adding anything, so each separator has
// to stand inside the quotes. A comma outside the quotes ends one list of the array and begins the
// next.
const std::array<const char*, 16> kKeywordLists{
    "And,As,Select,Case,Dim,Do,Else,Elseif,End,Exit,For,Function,Gosub,Goto,If,Long,Or,On,Sub,Then,Uif",
    "To,Until,While,Xor,Waittx,Waitrx,Out,Byteout,Toggle,Beep,Serout,Pwm,Pwmoff,Reset,Gprint,Qv2721Contrast,"
    "Qv2721Beep,GetpadX(,GetpadY(",
    "Debug,High,Low,Output,Input,Cls,Locate,Print,Csron,Csroff,Bclr,Eewrite,Shiftout,Ispcheck(",
    "Dprint,Countreset,Dtzero,Utmax,Decr,Incr,Upulse,Put,Putstr,In(,Outstat(,Adin(,Get(,Bcd,Bytein(",
    "Count(,Eadin(,Rnd(,Hp(,Dp(,Fp(,Float,Dcd,Ncd,Left(,Right(,Mid(,Asc(,Val(,Valsng(,Chr(,Ltrim(,Rtrim(,Str("
    ","
    "Spc(",
    "Len(,Sys(,Blen(,Eeread(,Shiftin(,Getstr(,Bfree(,Checkbf(,Sin,Cos,Sqr,Exp,Log,Log10,Tan,Asin,Acos,Atan",
    "Sinh,Cosh,Tanh,Abs,Floor,Menuset2,Menuset,Menutitle,Menucheck(,Menureverse2,Menureverse,Opencom,Loop,"
    "Byte,"
    "Word,Integer,Single",
    "Clcdout,String,Set,Hex,Dec,Layer,Glayer,Overlay,Contrast,Light,Wmode,Font,Style,Clear,Cmode,Line,Lineto",
    "Circle,Circlefill,Box,Boxfill,Ellipse,Elfill,Glocate,Offset,Pset,Color,Dotsize,Linestyle,Paint,Arc",
    "Gpush,Gpop,Gpaste,Hpush,Hpop,Hpaste,Bmp,Defchr,Return,Delay,Var,Con,Next,LadderScan,Alias,Dir,Usepin,"
    "Const",
    "Device,Getpad,Pad,Step,Off,Is,Display,Ladderint,Reverse,Ladder,Pause,Pulsout,Keyinh(,Keyin(,Ramclear,"
    "Modbus,"
    "Recv0,Recv1,Recv2,Recv3,Count0",
    "Tadin(,Puta,Geta,Time(,Timeset,I2c,I2cstart,I2cstop,I2cread(,I2creadna(,I2cwrite(,Memadr(,Peek(,Poke",
    "Onglobal,Wsghex,Wsgdec,Wsgnput,Wsgxput,Wsg2hex,Wsg2dec,Wsg2nput,Wsg2xput,Wsg2colron,Setwsg2,Freqout,"
    "Ekeypad(,"
    "Keypad(,Bcd2bin(,Bin2bcd(,Udelay,Waitdraw,Boxclear,Not,Rs232,Cr,Menu(,Outonly,Goxy,Fabs,Nop",
    "Endif,Freepin,Getcrc,Valhex(,Steppulse,Stepstop,Rs485,Stepstat(,Compare,Getstr2(,Geta2,Puta2,Heapw,Heap("
    ","
    "Heapclear,Hread(,Hwrite,Wait",
    "Byte,Bit,Nib,Timer,Spi,qlcd,Stepaccel,Qv28beep,Qv28contrast,GetpadX,GetpadY",
    "QNrelay,QNsource,QNsink,QNdaouv,QNdaouta,QNin,QNthin,QNadin,QNhadin,MenuSetClear,Rtcread,Rtcwrite,"
    "Framread,"
    "Framwrite,GetNtcTemp(",
};

// The pieces join into one text, so a bar must stand at the end of one piece or the start of the
// next: "DWBCNT" and "|DWADD" give two entries, and without the bar they would become the single
// word "DWBCNTDWADD". A blank can be part of an entry: "FN " followed by "GETHCNT|FN " and
// "COUNTRESET|RSTCNT" reads as FN GETHCNT, FN COUNTRESET and RSTCNT.
const char* const kLadderInstructionList =
    "SETOUT|RSTOUT|TON|TOFF|TAON|TAOFF|TMON|TAMON|MCS|MCSCLR|LOOP|DEFCON|WNEG|DWNEG|NOP|WBIN|WBCD"
    "|STEPSET|STEPOUT|WMOV|DWMOV|WXCHG|DWXCHG|FMOV|GMOV|WINC|DWINC|WDEC|DWDEC|WINV|DWINV|WADD|INTON|WBCNT|"
    "DWBCNT"
    "|DWADD|WSUB|DWSUB|WCMP|DWCMP|WMUL|WDIV|DWDIV|WAND|DWAND|WOR|DWOR|WXOR|DWXOR|WRCL|DWRCL|WRCR|DWRCR|WROL|"
    "DWROL"
    "|WROR|DWROR|BSHL|BSHR|DBSHL|DBSHR|WSHL|WSHR|GOTO|LABEL|CALLS|SBRT|RET|TND|DIST|UNIT|DECO|ENCO|FN "
    "GETHCNT|FN "
    "COUNTRESET|RSTCNT";

// Same form as the ladder list, with no bar at either end, so that splitting at the bars gives
// four names and no empty one.
const char* const kCounterList = "CTU|CTD|KCTU|KCTD";

} // namespace kq::shell
