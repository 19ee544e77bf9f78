// The definition scan of one line: procedure headers and ends, declarations, defines and labels,
// the scope marks of procedure blocks, and the completion prefix before the caret.
#include "editor/engine/DefinitionScan.h"

#include "editor/engine/CEdtEditContext.h"
#include "editor/engine/CEdtGXJChar.h"
#include "editor/engine/CEdtKCData.h"
#include "editor/engine/CEdtWDResume.h"
#include "editor/engine/EngineText.h"

namespace kq::edt {

namespace {

// Reads a program line by line and files the names it declares in symbol tables shared through the
// view, marking each line's scope on the way. A scan state carried from one line to the next tells
// whether the scan is outside a procedure, inside one, or holding blank and comment lines that may
// belong to a coming header, so lines must be scanned in order. Names are keyed in lower case, and
// a later entry replaces the earlier spelling and line number. The completion prefix uses the same
// division into runs but leaves the scan state alone.
void record(CEdtEditContext& view, NameTable& table, const std::string& name, int index) {
    const std::string key = LowerAscii(name);
    table[key] = name;
    view.Symbols().m_nameLines[key] = index;
}

} // namespace

int ParseDefineLine(std::string_view text, std::string& name, std::string& value) {
    // Skips the 8 bytes of "#define "; the minimum keeps substr from throwing on a shorter text.
    // "#define MAX 10" gives the name MAX and the value 10.
    const std::string body = trimBoth(text.substr(std::min<std::size_t>(8, text.size())));
    const std::size_t gap = body.find_first_of(" \t");
    if (gap == std::string::npos) {
        name = body;
        value.clear();
    } else {
        name = body.substr(0, gap);
        value = trimLeft(std::string_view(body).substr(gap));
    }
    return IsIdentifierText(name);
}

void CEdtXJChar::SVXDParse(CEdtEditContext& view, int index, int dimLine, int start) {
    static const CharMap kBounds = {{'(', '"'}, {')', '"'}};
    CEdtWDResume division(&view);
    division.WDivide(*this, 1, dimLine ? &kBounds : nullptr, start);
    const auto& runs = division.Runs();
    auto blank = [&](std::size_t i) { return trimLeft(runs[i].text).empty(); };
    // Starts at 2 because a name run and a blank run must stand before "as".
    for (std::size_t i = 2; i < runs.size(); ++i) {
        if (!equalsNoCase(runs[i].text, "as") || !blank(i - 1))
            continue;
        std::string name;
        // The name normally stands two runs before "as". In a dim line that place may hold array
        // bounds, seen as a quoted run without a quote mark in it; the name is then one run
        // further back, or two when blanks separate it from the bounds.
        if (IsNameRun(runs[i - 2].kind)) {
            name = runs[i - 2].text;
        } else if (dimLine && runs[i - 2].kind == kRunQuoted && i >= 3 &&
                   runs[i - 2].text.find('"') == std::string::npos) {
            if (IsNameRun(runs[i - 3].kind))
                name = runs[i - 3].text;
            else if (runs[i - 3].kind == kRunMisc && blank(i - 3) && i >= 4)
                name = runs[i - 4].text;
        }
        if (!name.empty())
            record(view, view.Symbols().m_variables, name, index);
    }
}

void CEdtXJChar::SKCheck(CEdtEditContext& view, int index) {
    CEdtKCData& scan = view.Symbols();
    const std::string packed = GUJCPressXJCharWhole();
    const std::string t = trimBoth(packed);
    const std::size_t lead = packed.find_first_not_of(" \t\r\n\v\f");
    if (t.empty() || t[0] == '\'') {
        // Outside a procedure, blank and comment lines are only counted, since the next header may
        // still claim them. Inside one they change nothing.
        if (scan.m_scanState == kScanOutside) {
            scan.m_scanState = kScanPending;
            scan.m_pendingLines = 1;
        } else if (scan.m_scanState == kScanPending) {
            ++scan.m_pendingLines;
        }
        m_scopeMark = scan.m_scanState == kScanInside ? kScopeInside : kScopeOutside;
        return;
    }
    int keyword = 0;
    for (const char* k : {"function ", "function\t", "sub ", "sub\t"})
        if (startsWithNoCase(t, k)) {
            keyword = static_cast<int>(std::char_traits<char>::length(k));
            break;
        }
    const std::size_t paren =
        keyword ? FindByteDbcs(t, '(', static_cast<std::size_t>(keyword)) : std::string::npos;
    // A keyword without an opening parenthesis is no header; the line goes on to the tests below.
    if (keyword && paren != std::string::npos) {
        const std::string name = trimBoth(std::string_view(t).substr(
            static_cast<std::size_t>(keyword), paren - static_cast<std::size_t>(keyword)));
        record(view, (t[0] == 'f' || t[0] == 'F') ? scan.m_functions : scan.m_subs, name, index);
        SVXDParse(view, index, 0, FindCharIndexDbcs(packed, '(') + 1);
        if (scan.m_scanState == kScanPending) {
            m_scopeMark = kScopeInside;
            for (int k = 1; k <= scan.m_pendingLines; ++k)
                if (CEdtXJChar* above = view.Text().XJCIndexToXJChar_(index - k); above && index - k >= 0)
                    above->m_scopeMark = k == scan.m_pendingLines ? kScopeFirst : kScopeInside;
        } else {
            m_scopeMark = kScopeFirst;
        }
        scan.m_scanState = kScanInside;
        scan.m_pendingLines = 0;
        return;
    }
    if (startsWithNoCase(t, "end function") || startsWithNoCase(t, "end sub")) {
        m_scopeMark = kScopeEnd;
        scan.m_scanState = kScanOutside;
        scan.m_pendingLines = 0;
        return;
    }
    if (startsWithNoCase(t, "dim ") || startsWithNoCase(t, "dim\t")) {
        // The declarations start after "dim", wherever the line's indentation puts it.
        SVXDParse(view, index, 1, FxCountDbcsChars(std::string_view(packed).substr(0, lead)) + 4);
    } else if (startsWithNoCase(t, "#define ")) {
        std::string name, value;
        if (ParseDefineLine(t, name, value))
            record(view, scan.m_defines, name, index);
    } else if (startsWithNoCase(t, "const ")) {
        NKDParse(view, index);
    } else {
        std::string name;
        if (IsLabelLine(packed, view, name))
            record(view, scan.m_labels, name, index);
    }
    // Another kind of line breaks the pending run, so those lines keep their outside mark and a
    // later header cannot claim them.
    if (scan.m_scanState == kScanPending) {
        scan.m_scanState = kScanOutside;
        scan.m_pendingLines = 0;
    }
    m_scopeMark = scan.m_scanState == kScanInside ? kScopeInside : kScopeOutside;
}

std::string CEdtXJChar::GetZSPString(int index, CEdtEditContext& view) const {
    CEdtWDResume division(&view);
    division.WDivide(*this, 1, nullptr, 0);
    int run = -1;
    const int kind = division.JCIndexToWDAKind(index, &run);
    if (run < 0 || !IsNameRun(kind))
        return {};
    const std::string& text = division.Runs()[static_cast<std::size_t>(run)].text;
    if (text.empty())
        return {};
    // A run that begins with a digit is a number and gives no prefix.
    if (kind == kRunAlnum && !std::isalpha(static_cast<unsigned char>(text[0])))
        return {};
    return text;
}

} // namespace kq::edt
