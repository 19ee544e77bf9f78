// Rung emission: series and parallel reduction, branch instructions, outputs and MCS levels.
#include "ide/ladder/LadderCompile.h"

#include "ide/ladder/LadderText.h"

#include <algorithm>

namespace kq::ladder {

namespace {

// Translates the element list of one rung into instruction text, failing with -1 when the wiring
// or a box can't be expressed. Neighbouring contacts in series or parallel are first folded into
// one element, whose block collects the instructions that follow its own. The remaining elements
// are then written in list order, with PUSHS, READS and POPS where several of them read the same
// net. An element whose outNet is 0 is an output. McsLevel and RungFirstLine carry over from rung
// to rung, so rungs must be emitted in program order.
const char* const kCrLf = "\r\n";
const char* const kCannotTranslate = "Can not translte Ladder logic";

struct Mnemonics {
    const char* load;
    const char* andText;
    const char* orText;
};

// Not, Dfn and Df have an instruction only in the series position; their load and parallel forms
// are blank.
Mnemonics SetContactMnemonics(int16_t kind) {
    switch (kind) {
    case NoContact:
        return {" LOAD ", " AN ", " IOR "};
    case NcContact:
        return {" LOADN ", " ANN ", " IORN "};
    case Not:
        return {" ", " NT ", " "};
    case Dfn:
        return {" ", " DFN ", " "};
    case Df:
        return {" ", " DF ", " "};
    default:
        return {" ", " ", " "};
    }
}

bool isContactLike(int16_t kind) {
    return kind == NoContact || kind == NcContact || kind == Not || kind == Dfn || kind == Df;
}

} // namespace

std::string LadderCompile::FormatPositionMarker(std::size_t k) const {
    const RungElement& e = RungElementList[k];
    return " ; __Pos " + hex4(e.column) + " " + hex4(e.row) + kCrLf;
}

void LadderCompile::RemoveElement(std::size_t k) {
    RungElementList.erase(RungElementList.begin() + static_cast<std::ptrdiff_t>(k));
}

bool LadderCompile::PushBranch(int net) {
    // Eight branch points may be open; a ninth would push the oldest out of reach.
    if (openBranches_ >= kBranchSlots) {
        return false;
    }
    // Slot 1 is the innermost branch. Shifting starts at the deep end so no open net is
    // overwritten before it has moved.
    for (int i = kBranchSlots; i > 1; --i) {
        branchStack_[i] = branchStack_[i - 1];
    }
    branchStack_[1] = net;
    ++openBranches_;
    return true;
}

// Returns the net of the enclosing branch, not the one just closed: after pushing 3 and then 5, a
// pop returns 3.
int LadderCompile::PopBranch() {
    for (int i = 1; i < kBranchSlots; ++i) {
        branchStack_[i] = branchStack_[i + 1];
    }
    if (openBranches_ > 0) {
        --openBranches_;
    }
    return branchStack_[1];
}

// Puts an output under each open MCS level: level 1 writes contacts H0 and H1, and level -1 writes
// none.
void LadderCompile::AppendMcsContacts() {
    for (int k = 0; k <= McsLevel; ++k) {
        RungText += " AN H" + std::to_string(k) + " " + kCrLf;
    }
}

// Counts how many element ends touch each net. The range check comes before the indexing, and
// EmitRung relies on it for the later tables as well.
int16_t LadderCompile::CountNetEnds() {
    netEndCount_.assign(static_cast<std::size_t>(kMaxNet) + 2, 0);
    for (const RungElement& e : RungElementList) {
        if (e.inNet > kMaxNet || e.outNet > kMaxNet || e.inNet < 0 || e.outNet < 0) {
            return failHere("Overflow Net size", "허용가능한 네트수를 넘었습니다.");
        }
        ++netEndCount_[static_cast<std::size_t>(e.inNet)];
        ++netEndCount_[static_cast<std::size_t>(e.outNet)];
    }
    return 0;
}

// Counts how many elements read each net and clears the use counts. It has no range check of its
// own, so CountNetEnds must have passed first.
int16_t LadderCompile::CountNetInputs() {
    netInputCount_.assign(static_cast<std::size_t>(kMaxNet) + 2, 0);
    netUseCount_.assign(static_cast<std::size_t>(kMaxNet) + 2, 0);
    for (const RungElement& e : RungElementList) {
        ++netInputCount_[static_cast<std::size_t>(e.inNet)];
    }
    return 0;
}

int16_t LadderCompile::ParseMcsLevel(const std::string& text) {
    const std::string field = GetField(text, 2);
    if (!startsWithNumber(field)) {
        return failHere("Not Found Number !", "숫자를 기입해야 합니다.");
    }
    const auto n = roundedNumber(field);
    if (!n || *n > 7 || *n < 0) {
        return failHere("Out of range ! Avaiable 0 ~ 7 !!! ", "0~7사이의 숫자를 기입해야 합니다.");
    }
    // Levels open strictly one deeper at a time. From -1 only 0 is accepted, and after MCS 0 only
    // 1.
    if (*n != McsLevel + 1) {
        return failHere("Invalid MCS starting level ! Must be make order 0 ~ 7 !!! ",
                        "MCS의 숫자 순서가 잘못되었습니다. 반드시 0부터 차례대로 사용해야합니다.");
    }
    McsLevel = *n;
    return 0;
}

int16_t LadderCompile::ParseMcsClearLevel(const std::string& text) {
    const std::string field = GetField(text, 2);
    if (field.empty() || !startsWithNumber(field)) {
        return failHere("Not Found Number !", "숫자를 기입해야 합니다.");
    }
    const auto n = roundedNumber(field);
    if (!n || *n > 7 || *n < 0) {
        return failHere("Out of range ! Avaiable 0 ~ 7 ", "0~7사이의 숫자를 기입해야 합니다.");
    }
    // Clearing a level leaves the one below it: MCSCLR 2 gives 1, and MCSCLR 0 gives -1, after
    // which the next MCS must be 0.
    McsLevel = *n - 1;
    return 0;
}

int16_t LadderCompile::EmitRung() {
    std::vector<RungElement>& list = RungElementList;
    if (list.empty()) {
        return 0;
    }
    // The last element has to be an output, or the rung has nothing to drive. After a later
    // failure RungText may hold only part of the rung.
    if (list.back().outNet != 0) {
        return fail(list.back().column, list.back().row, "Can't find OUTPUT command",
                    "출력명령을 찾을 수 없습니다.");
    }
    for (RungElement& e : list) {
        e.block.clear();
        e.output = e.outNet == 0 ? 1 : 0;
    }

    // Folding repeats until a pass changes nothing, since one kind makes room for the other. With
    // A from net 1 to 2, and B and C both from 2 to 3, net 2 has three ends and A can't take B.
    // The parallel step folds C into B, the recount gives two ends, and the next pass joins A and
    // B.
    for (bool changed = true; changed;) {
        changed = false;
        if (CountNetEnds() == -1) {
            return -1;
        }
        for (std::size_t k = 1; k < list.size();) {
            RungElement& prev = list[k - 1];
            RungElement& e = list[k];
            // Exactly two ends mean the net joins just these two elements. A series fold removes
            // both ends of that net and leaves the other counts unchanged, so no recount is needed
            // within this loop.
            if (!prev.output && !e.output && prev.outNet == e.inNet &&
                netEndCount_[static_cast<std::size_t>(e.inNet)] == 2) {
                const Mnemonics m = SetContactMnemonics(e.kind);
                const std::string op = CompareMnemonic(e.text);
                // An element with its own block must be evaluated apart and then combined. If B
                // already holds C in parallel, A's block gets LOAD B, IOR C, ANDLOAD; a plain B
                // would need only AN B.
                if (!e.block.empty()) {
                    prev.block += m.load + op + FormatPositionMarker(k) + e.block + " ANDLOAD" + kCrLf;
                } else {
                    prev.block += m.andText + op + FormatPositionMarker(k);
                }
                prev.outNet = e.outNet;
                // Erasing moves the next element to k, so k stays put and that element is tried
                // against the grown prev. The marker has to be built before this, as it reads
                // element k from the list.
                RemoveElement(k);
                changed = true;
                continue;
            }
            ++k;
        }
        for (std::size_t k = 1; k < list.size();) {
            RungElement& prev = list[k - 1];
            RungElement& e = list[k];
            if (!prev.output && !e.output && prev.inNet == e.inNet && prev.outNet == e.outNet) {
                const Mnemonics m = SetContactMnemonics(e.kind);
                const std::string op = CompareMnemonic(e.text);
                if (!e.block.empty()) {
                    // The same split for parallel: B followed by C beside A becomes LOAD B, AN C,
                    // ORLOAD.
                    prev.block += m.load + op + FormatPositionMarker(k) + e.block + " ORLOAD" + kCrLf;
                } else {
                    prev.block += m.orText + op + FormatPositionMarker(k);
                }
                RemoveElement(k);
                changed = true;
                continue;
            }
            ++k;
        }
    }

    const int last = CellRow;
    RungText = "' -------------------- Line " + strNumber(RungFirstLine);
    if (RungFirstLine != last) {
        RungText += " - " + strNumber(last);
    }
    RungText += kCrLf;
    // The next rung's heading starts on the row after this one: a rung on rows 4 to 6 leaves 7
    // here.
    RungFirstLine = last + 1;
    RungText += std::string(" STARTLD ") + kCrLf;

    {
        // The first element is written here and skipped by the loop below, so an MCSCLR box at the
        // head of a rung has its level parsed here.
        const RungElement& first = list.front();
        RungText += SetContactMnemonics(first.kind).load + CompareMnemonic(first.text) +
                    FormatPositionMarker(0) + first.block;
        if (GetField(first.text, 1) == "MCSCLR" && ParseMcsClearLevel(first.text) == -1) {
            CellColumn = first.column;
            CellRow = first.row;
            return -1;
        }
    }

    CountNetInputs();
    for (std::size_t k = 1; k < list.size(); ++k) {
        const RungElement& e = list[k];
        const int w = e.inNet;
        const std::string m = FormatPositionMarker(k);
        const bool contact = isContactLike(e.kind) && !e.output;
        const auto branchFail = [&](const char* korean) {
            return fail(e.column, e.row, kCannotTranslate, korean);
        };

        // A net with three readers gets PUSHS at the first, READS at the second and POPS at the
        // last; with two readers there is no READS.
        if ((contact || e.output) && netInputCount_[static_cast<std::size_t>(w)] > 1) {
            const std::size_t wi = static_cast<std::size_t>(w);
            if (netUseCount_[wi] == 0) {
                // Net 1 can't be pushed as a branch, so contacts that still share it after folding
                // make the rung untranslatable.
                if (w == 1) {
                    return branchFail(
                        contact ? "레더회로가 잘못 연결되었습니다. 흐름역행이 발생했습니다."
                                : "레더회로가 잘못 연결되었습니다. 흐름이 역행하는 부분이 있습니다.");
                }
                if (!PushBranch(w)) {
                    return fail(e.column, e.row, "Too many branch points ! Available 8 !",
                                "분기는 8개까지만 열 수 있습니다.");
                }
                RungText += " PUSHS ; Net" + std::to_string(w) + kCrLf;
                netUseCount_[wi] += 1;
                BranchTop = w;
            } else if (netUseCount_[wi] < netInputCount_[wi] - 1) {
                // The stored result can be read again only when the path before it has ended in an
                // output and this net is the innermost open branch.
                if (!list[k - 1].output || w != BranchTop) {
                    return branchFail(contact
                                          ? "레더회로가 잘못 연결되었습니다. 번역할 수 없는 부분이 있습니다."
                                          : "레더회로가 잘못 연결되었습니다. 역행된 부분이 있습니다.");
                }
                RungText += " READS ; Net" + std::to_string(w) + kCrLf;
                netUseCount_[wi] += 1;
            } else {
                if (!list[k - 1].output || w != BranchTop) {
                    return branchFail(
                        contact ? "레더회로가 잘못 연결되었습니다. 역행된 부분이 존재합니다."
                                : "레더회로가 잘못 연결되었습니다. 역행된 부분이 없는지 살펴보세요.");
                }
                RungText += " POPS ; Net" + std::to_string(w) + kCrLf;
                // The last reader closes the branch, and the enclosing one becomes the net that
                // later READS and POPS must match.
                BranchTop = PopBranch();
            }
        }

        if (contact) {
            const Mnemonics mn = SetContactMnemonics(e.kind);
            const std::string op = CompareMnemonic(e.text);
            if (!e.block.empty()) {
                RungText += mn.load + op + m + e.block + " ANDLOAD" + kCrLf;
            } else {
                RungText += mn.andText + op + m;
            }
        } else if (e.output) {
            switch (e.kind) {
            case Coil:
                AppendMcsContacts();
                RungText += " OT " + e.text + m;
                break;
            case Box: {
                const std::string first = GetField(e.text, 1);
                if (first == "MCS" && ParseMcsLevel(e.text) == -1) {
                    CellColumn = e.column;
                    CellRow = e.row;
                    return -1;
                }
                // These boxes are written without the MCS contacts. The MCS box has already raised
                // McsLevel above, but isn't put under its own level.
                if (first != "END" && first != "MCS" && first != "MCSCLR" && first != "JMP" &&
                    first != "TND" && first != "CALLS" && first != "RET") {
                    AppendMcsContacts();
                }
                RungText += " " + e.text + m;
                break;
            }
            case CounterBox:
                AppendMcsContacts();
                // The counter's text is held back until its reset leg, which writes it, so the
                // counter box must come earlier in the list.
                CounterText = e.text;
                RungText += std::string(" SAVECNT ") + kCrLf;
                break;
            case CounterResetLeg:
                // A counter text that is empty or doesn't begin with K gets an extra IOR F3 line
                // before it.
                if (CounterText.empty() || CounterText[0] != 'K') {
                    RungText += std::string(" IOR F3") + kCrLf;
                }
                RungText += " " + CounterText + m;
                break;
            default:
                return fail(e.column, e.row, "Can't use this symbol at this point",
                            "출력에서 사용할 수 없는 심볼입니다.");
            }
        }
    }
    return 0;
}

} // namespace kq::ladder
