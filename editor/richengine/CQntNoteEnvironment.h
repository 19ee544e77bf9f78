// The rich-text engine's preference set: font, tab size, background and editing switches in the
// store itself (kept in SrcEditPref.bin), and the colours of the clause classes beside it.
#pragma once

#include "editor/richengine/CFxClauseDivision.h"

#include <string>

namespace kq::qnt {

class CQntRichEditCtrl;
class CQntMainWnd;

// Keys of the store.
inline constexpr const char* kEnvBackColor = "backcolor";
inline constexpr const char* kEnvFontPixel = "font_pixel";
inline constexpr const char* kEnvFontFace = "font_face";
inline constexpr const char* kEnvTabSize = "tab_size";
inline constexpr const char* kEnvAutoIndent = "auto_indent";
inline constexpr const char* kEnvCharLevelUndo = "char_level_undo";
inline constexpr const char* kEnvF3Find = "f3find";
// Keys of the colour variables.
inline constexpr const char* kColRemark = "col_quoter:vb_remark";
inline constexpr const char* kColString = "col_quoter:double_quotation";
inline constexpr const char* kColKeyword = "col_keyword";
inline constexpr const char* kColBasis = "col_basis";

class CQntNoteEnvironment : public CFxAssignGroup {
public:
    ~CQntNoteEnvironment() override = default;

    // The default values of the store (all but "f3find") and of the four colours.
    void SetDefault();
    void CopyFrom(const CQntNoteEnvironment& other);
    bool EnvToFile(const std::string& path) const;
    // Replaces the store by the file's variables; false (store kept) when it cannot be read.
    bool FileToEnv(const std::string& path);
    // Applies font, tab stops and background to the control; [from, to) is the range formatted
    // (0, -1 everything). The character width measured is kept in m_charWidth.
    void EnvToRichEditCtrl(bool caretToStart, CQntRichEditCtrl* edit, bool freeze, int from, int to);

    CFxClauseColorVars m_colorVars;
    double m_charWidth = 0;
};

} // namespace kq::qnt
