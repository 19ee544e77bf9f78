// Text search: the byte-string search utilities, the double-byte-aware search inside a line, one
// search step with wrap-around and the find/replace dialog's logic.
#pragma once

#include "editor/engine/CEdtFCState.h"
#include "editor/engine/CEdtNPosition.h"
#include "editor/engine/FindRequest.h"

#include <string>
#include <string_view>
#include <vector>

namespace kq::edt {

class CEdtEViewCore;

// Byte-string search (indices are byte offsets; noCase folds ASCII letters only).
int FxFindSubstring(const std::string& text, const std::string& sub, bool noCase, int start);
void FxFindAllSubstrings(const std::string& text, const std::string& sub, std::vector<int>& positions,
                         bool noCase);
int FxReverseFind(const std::string& text, const std::string& sub, bool noCase, int limit);
int FxFindText(const std::string& text, const std::string& sub, bool noCase, int start, bool wholeWord,
               bool backward);
int FxFindInStringArray(const std::vector<std::string>& items, const std::string& text, bool noCase,
                        bool contains);

// Search inside one packed line of the ANSI code page, by characters: a match starts and ends on
// character boundaries, so a trail byte never starts or ends one, and case folding never touches a
// trail byte. Forward: the first match starting at or after character `startChar`. Backward: the
// last match that ends at or before `startChar` (-1: the end of the line). Whole word: the
// characters around the match are no ASCII letters or digits. Result: character index or -1.
int FindInLine(std::string_view packed, std::string_view sub, bool noCase, int startChar, bool wholeWord,
               bool backward);

// One search with optional wrap-around; a match is selected with the caret at its start.
void FindOneStep(CEdtEViewCore& view, stcFINDGJCHAR& request, int wrap, int silent);
// The host's string search from the start of the text; selects the first match.
void GotoStr(CEdtEViewCore& view, const std::string& text, int matchCase);
// The search message "Finished searching '<text>'." with its caption.
void ShowSearchMessage(CEdtEViewCore& view, const std::string& text);

// State of the engine window that the find/replace dialog's notifications use.
struct CEdtFindDialogState {
    int findMode = 0; // 0 find, 1 replace
    bool open = false;
    CEdtFCState savedSelection;
};

// One notification of the find/replace dialog; the flags are the dialog's. Returns true when the
// dialog is to be closed now (Find Next under "f3find").
bool OnFindReplaceNotify(CEdtEViewCore& view, CEdtFindDialogState& state, unsigned flags,
                         const std::string& what, const std::string& replaceWith);

} // namespace kq::edt
