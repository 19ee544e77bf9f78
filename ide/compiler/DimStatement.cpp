// DIM: variables and arrays, their NameTable entries and their addresses.
#include "ide/compiler/DimStatement.h"

#include "ide/compiler/AliasLookup.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"

namespace kq::Compile {

namespace {

// Compiles DIM by calling declareOne for each name in the comma list. A declaration gets its
// NameTable entry first, then its dimensions, type and address are filled in, and a failure sets
// the count back so that the entry vanishes. Globals take their address from st.target.RamNext,
// locals from the running NTLOCALSIZE of their procedure. readDimensions stores plain sizes, and
// declareOne turns them into byte steps at its end, once the element length is known. Dimensions
// may stand before AS or after the type.
constexpr int kMaxDimensions = 32;

std::int16_t failLocalArray(CompilerState& st) {
    return Fail(st, "Array can't use local area. Must use Global area!",
                "배열은 지역변수로 사용할 수 없습니다.전역변수로 정의하십시요");
}

// A size token, or the value of the constant it names.
std::string sizeText(CompilerState& st) {
    // Gives text, not a number, so the caller has to convert it and check the range: a constant N
    // defined as 10 yields "10".
    int c = FindName(st, st.Token);
    return c >= 0 ? st.names[c].NTVALUE : st.Token;
}

// The dimension list after "(" into the entry's rows; sets NTINDEX.
std::int16_t readDimensions(CompilerState& st, int entry) {
    // Dimensions are numbered from 1; row 0 stays unused.
    int k = 1;
    for (;;) {
        NextToken(st);
        double v = TokenValue(sizeText(st));
        if (!(v > 0 && v <= 32767))
            return Fail(st, "Invalid Array Length ! 1 to 32767 ",
                        "배열의 크기선언이 잘못되었습니다. 1부터 32767까지만 가능", Quoted(st.Token));
        std::int16_t size = NumberText::roundToInt16(v).value_or(32767);
        // Both rows start with the size. declareOne later overwrites NTARGTYPE with the byte step,
        // while NTARGDEF keeps the size.
        st.names[entry].NTARGTYPE[static_cast<std::size_t>(k)] = size;
        st.names[entry].NTARGDEF[static_cast<std::size_t>(k)] = size;
        // A stray word between sizes is passed over; the word after it is the size again.
        for (;;) {
            NextToken(st);
            if (st.Token == ",") {
                // k is raised before the test, so the comma after the 32nd size is what fails.
                if (++k > kMaxDimensions)
                    return Fail(st, "Invalid Array Demension ! Max to 32 demenstion",
                                "배열의 차원선언이 잘못되었습니다. 최대 32차원까지만 가능");
                break;
            }
            if (st.Token == ")") {
                // The number of dimensions is stored at the closing bracket, so an unfinished list
                // leaves NTINDEX at 0.
                st.names[entry].NTINDEX = static_cast<std::int16_t>(k);
                return 0;
            }
            break;
        }
    }
}

// Handles one name and returns with the token behind the declaration in st.Token, which
// DimStatement uses to tell a comma from the end.
std::int16_t declareOne(CompilerState& st) {
    NextToken(st);
    const std::string name = st.Token;
    const std::string spelling = st.TokenSpelling;
    if (IsBadNameStart(name))
        return Fail(st, "The variable name is in incorrect format.  Please start with a character!",
                    "변수명이 잘못되었습니다.영문자로 시작되는 이름을 사용하세요!");
    if (IsNotKeyword(name) == 0)
        return FailReservedWord(st, name);
    if (!name.empty() && name.back() == '_')
        return Fail(st, "You can not use underbar at the end of name",
                    "밑줄로 끝나는 명칭은 사용할 수 없습니다.");
    auto duplicate = [&] {
        return Fail(st, "Variable duplicate definition or reserved word",
                    "변수명이 중복정의었거나 예약어입니다.", Quoted(name));
    };
    if (FindName(st, name) >= 0 || FindParameter(st, name) >= 0)
        return duplicate();

    const bool local = !st.CurrentProcedure.empty();
    // The procedure is part of a local's table name, so two procedures can each have their own I:
    // in P it is stored as I_@_P.
    const std::string tableName = local ? name + "_@_" + st.CurrentProcedure : name;
    if (local && FindName(st, tableName) >= 0)
        return duplicate();

    const int slot = NewEntry(st, tableName);
    int added = 1;
    // A declaration that fails is not counted, as if its entry had never been made.
    auto fail = [&](std::int16_t) {
        // Callers pass the result of Fail, so the message is already set when this runs. The byte
        // view of a string is added after slot and is dropped with it.
        st.names.setCount(slot);
        return std::int16_t{-1};
    };
    {
        NameEntry& e = st.names[slot];
        e.NTSPELLING = spelling;
        e.NTAREA = st.CurrentProcedure;
        e.NTKIND = kKindVariable;
        e.NTINDEX = 0;
        e.NTUSED = false;
        e.NTVALUE.clear();
    }

    NextToken(st);
    if (st.Token == "(") {
        // Arrays are placed in global RAM, so a bracket inside a procedure is an error; the same
        // test follows the type below.
        if (local)
            return fail(failLocalArray(st));
        if (readDimensions(st, slot) == -1)
            return fail(-1);
        NextToken(st);
    }
    if (st.Token != "AS" && st.Token != "VAR")
        return fail(
            Fail(st, "Syntax Error !    Example : DIM I AS INTEGER", "문법에러 : AS를 찾을수 없습니다. "));

    NextToken(st);
    NameEntry& e = st.names[slot];
    const std::string type = st.Token;
    if (type == "BYTE") {
        e.NTTYPE = kTypeByte;
        e.NTLEN = 1;
    } else if (type == "INTEGER") {
        e.NTTYPE = kTypeInteger;
        e.NTLEN = 2;
    } else if (type == "LONG") {
        e.NTTYPE = kTypeLong;
        e.NTLEN = 4;
    } else if (type == "SINGLE") {
        e.NTTYPE = kTypeSingle;
        e.NTLEN = 4;
    } else if (type == "STRING") {
        int size = 64;
        // The star is only peeked at, so that without it the next token stays unread. With it, the
        // first NextToken takes the star and the second the size.
        PeekToken(st);
        if (st.Token == "*") {
            NextToken(st);
            NextToken(st);
            double v = TokenValue(sizeText(st));
            if (!(v >= 1 && v <= 127))
                return fail(Fail(st, "Syntax Error ! String Size is between 1 ~ 127",
                                 "문자열 변수의 최대크기는 127까지입니다."));
            size = NumberText::roundToInt16(v).value_or(0);
        }
        e.NTTYPE = kTypeString;
        // The variable takes one byte more than its text size: STRING * 10 occupies 11 bytes, and
        // the default of 64 occupies 65.
        e.NTLEN = static_cast<std::int16_t>(size + 1);
    } else {
        return fail(Fail(st, "Invalid Variable Mode ! ", "잘못된 변수형입니다."));
    }

    if (local) {
        // The procedure's entry must already exist, since its NTLOCALSIZE is both the next free
        // offset and the total so far: at 6, a LONG gets offset 6 and the size becomes 10.
        int proc = FindName(st, st.CurrentProcedure);
        NameEntry& p = st.names[proc];
        e.NTADR = p.NTLOCALSIZE;
        p.NTLOCALSIZE = static_cast<std::int16_t>(p.NTLOCALSIZE + e.NTLEN);
    } else {
        e.NTADR = st.target.RamNext;
        // Room for one element only; an array adds the rest at the end, when its full size is
        // known.
        st.target.RamNext += e.NTLEN;
    }

    if (e.NTTYPE == kTypeString && e.NTINDEX == 0) {
        // The string's bytes, seen as a BYTE array over the same place.
        int view = NewEntry(st, local ? name + "_A_@_" + st.CurrentProcedure : name + "_A");
        ++added;
        NameEntry& v = st.names[view];
        const NameEntry& s = st.names[slot];
        v.NTSPELLING.clear();
        v.NTAREA = st.CurrentProcedure;
        v.NTKIND = kKindVariable;
        v.NTTYPE = kTypeByte;
        v.NTLEN = 1;
        v.NTINDEX = 1;
        // The view's row gets its byte step of 1 directly, because the conversion at the end of
        // this function covers slot alone.
        v.NTARGTYPE[1] = 1;
        v.NTARGDEF[1] = s.NTLEN;
        v.NTADR = s.NTADR;
        v.NTVALUE.clear();
        v.NTUSED = false;
    }

    NextToken(st);
    if (st.Token == "(") {
        // A value of added above 1 means the string already has its view, so a string array must
        // give its dimensions before AS.
        if (st.names[slot].NTINDEX > 0 || added > 1)
            return fail(Fail(st, "Already Define Array", "이미 배열선언이 되어 있습니다."));
        if (local)
            return fail(failLocalArray(st));
        if (readDimensions(st, slot) == -1)
            return fail(-1);
        NextToken(st);
    }

    NameEntry& a = st.names[slot];
    if (a.NTINDEX >= 1) {
        // f is the byte step of the current dimension. For an INTEGER A(3,4) it starts at 2, so
        // the first index steps by 2 and the second by 6, and f ends at 24, the size of the array.
        std::int32_t f = a.NTLEN;
        for (int k = 1; k <= a.NTINDEX; ++k) {
            std::int32_t size = a.NTARGTYPE[static_cast<std::size_t>(k)];
            a.NTARGTYPE[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(f);
            f *= size;
            // Testing after each factor keeps the product in range: f and size are both at most
            // 32767, which fits 32 bits, and the step fits its 16-bit row.
            if (f > 32767)
                return fail(Fail(st, "Out of RAM size, Too big array size", "배열의 크기가 너무 큽니다. "));
        }
        // One element was reserved earlier, so the example above adds 24 - 2 = 22 bytes.
        st.target.RamNext += f - a.NTLEN;
    }
    return 0;
}

} // namespace

std::int16_t DimStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    for (;;) {
        // Names declared earlier in the same statement keep their entries when a later one fails.
        if (declareOne(st) == -1)
            return -1;
        if (st.Token == "'" || st.Token.empty())
            return 0;
        if (st.Token != ",")
            return Fail(st, "Syntax Error !   Comma Not Found!", "문법에러 : ,을 찾을 수 없습니다. ");
    }
}

} // namespace kq::Compile
