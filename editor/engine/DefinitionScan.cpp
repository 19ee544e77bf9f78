// The definition scan of one line: procedure headers and ends, declarations, defines and labels,
// the scope marks of procedure blocks, and the completion prefix before the caret.
#include "editor/engine/DefinitionScan.h"

#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/CEdtLineSplitter.h"
#include "editor/engine/EngineText.h"

namespace kq::edt {

namespace {

// Byte offset of the first single-byte c, skipping double-byte characters whole; npos if none.
std::size_t findByteDbcs(std::string_view text, char c, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size();) {
        const std::size_t n = std::max<std::size_t>(1, platform::charLength(text, i));
        if (n == 1 && text[i] == c)
            return i;
        i += n;
    }
    return std::string_view::npos;
}

// A text of one line as cells, measured with the view's style.
CEdtXJChar cellsOf(std::string_view text, CEdtEViewCore& view) {
    CEdtSplitSink sink;
    CEdtLineSplitter splitter(view.Options(), 0, platform::ansiCodePage());
    splitter.Feed(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true, sink);
    if (auto rest = splitter.TakeLine())
        sink.lines.push_back(std::move(rest));
    CEdtXJChar out;
    for (const auto& line : sink.lines)
        out.AppendCells(*line);
    return out;
}

void record(CEdtEViewCore& view, NameTable& table, const std::string& name, int index) {
    const std::string key = LowerAscii(name);
    table[key] = name;
    view.m_nameLines[key] = index;
}

} // namespace

int IsLabelLine(std::string_view text, CEdtEViewCore& view, std::string& name) {
    std::string_view cut = text.substr(0, std::min(text.size(), findByteDbcs(text, '\'')));
    const std::string t = trimRight(cut);
    if (t.size() < 2 || t.back() != ':')
        return 0;
    const std::string rest = trimBoth(std::string_view(t).substr(0, t.size() - 1));
    if (rest.empty())
        return 0;
    CEdtWDResume division(&view);
    division.WDivide(cellsOf(rest, view), 0, nullptr, 0);
    if (division.Runs().size() != 1 || !IsNameRun(division.Runs()[0].kind))
        return 0;
    name = rest;
    return 1;
}

int ParseDefineLine(std::string_view text, std::string& name, std::string& value) {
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

void CEdtXJChar::SVXDParse(CEdtEViewCore& view, int index, int dimLine, int start) {
    static const CharMap kBounds = {{'(', '"'}, {')', '"'}};
    CEdtWDResume division(&view);
    division.WDivide(*this, 1, dimLine ? &kBounds : nullptr, start);
    const auto& runs = division.Runs();
    auto blank = [&](std::size_t i) { return trimLeft(runs[i].text).empty(); };
    for (std::size_t i = 2; i < runs.size(); ++i) {
        if (!equalsNoCase(runs[i].text, "as") || !blank(i - 1))
            continue;
        std::string name;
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
            record(view, view.m_variables, name, index);
    }
}

void CEdtXJChar::SKCheck(CEdtEViewCore& view, int index) {
    const std::string packed = GUJCPressXJCharWhole();
    const std::string t = trimBoth(packed);
    const std::size_t lead = packed.find_first_not_of(" \t\r\n\v\f");
    if (t.empty() || t[0] == '\'') {
        if (view.m_scanState == kScanOutside) {
            view.m_scanState = kScanPending;
            view.m_pendingLines = 1;
        } else if (view.m_scanState == kScanPending) {
            ++view.m_pendingLines;
        }
        m_scopeMark = view.m_scanState == kScanInside ? kScopeInside : kScopeOutside;
        return;
    }
    int keyword = 0;
    for (const char* k : {"function ", "function\t", "sub ", "sub\t"})
        if (startsWithNoCase(t, k)) {
            keyword = static_cast<int>(std::char_traits<char>::length(k));
            break;
        }
    const std::size_t paren =
        keyword ? findByteDbcs(t, '(', static_cast<std::size_t>(keyword)) : std::string::npos;
    if (keyword && paren != std::string::npos) {
        const std::string name = trimBoth(std::string_view(t).substr(
            static_cast<std::size_t>(keyword), paren - static_cast<std::size_t>(keyword)));
        record(view, (t[0] == 'f' || t[0] == 'F') ? view.m_functions : view.m_subs, name, index);
        SVXDParse(view, index, 0, FindCharIndexDbcs(packed, '(') + 1);
        if (view.m_scanState == kScanPending) {
            m_scopeMark = kScopeInside;
            for (int k = 1; k <= view.m_pendingLines; ++k)
                if (CEdtXJChar* above = view.XJCIndexToXJChar_(index - k); above && index - k >= 0)
                    above->m_scopeMark = k == view.m_pendingLines ? kScopeFirst : kScopeInside;
        } else {
            m_scopeMark = kScopeFirst;
        }
        view.m_scanState = kScanInside;
        view.m_pendingLines = 0;
        return;
    }
    if (startsWithNoCase(t, "end function") || startsWithNoCase(t, "end sub")) {
        m_scopeMark = kScopeEnd;
        view.m_scanState = kScanOutside;
        view.m_pendingLines = 0;
        return;
    }
    if (startsWithNoCase(t, "dim ") || startsWithNoCase(t, "dim\t")) {
        // The declarations start after "dim", wherever the line's indentation puts it.
        SVXDParse(view, index, 1, FxCountDbcsChars(std::string_view(packed).substr(0, lead)) + 4);
    } else if (startsWithNoCase(t, "#define ")) {
        std::string name, value;
        if (ParseDefineLine(t, name, value))
            record(view, view.m_defines, name, index);
    } else if (startsWithNoCase(t, "const ")) {
        NKDParse(view, index);
    } else {
        std::string name;
        if (IsLabelLine(packed, view, name))
            record(view, view.m_labels, name, index);
    }
    if (view.m_scanState == kScanPending) {
        view.m_scanState = kScanOutside;
        view.m_pendingLines = 0;
    }
    m_scopeMark = view.m_scanState == kScanInside ? kScopeInside : kScopeOutside;
}

std::string CEdtXJChar::GetZSPString(int index, CEdtEViewCore& view) const {
    CEdtWDResume division(&view);
    division.WDivide(*this, 1, nullptr, 0);
    int run = -1;
    const int kind = division.JCIndexToWDAKind(index, &run);
    if (run < 0 || !IsNameRun(kind))
        return {};
    const std::string& text = division.Runs()[static_cast<std::size_t>(run)].text;
    if (text.empty())
        return {};
    if (kind == kRunAlnum && !std::isalpha(static_cast<unsigned char>(text[0])))
        return {};
    return text;
}

} // namespace kq::edt
