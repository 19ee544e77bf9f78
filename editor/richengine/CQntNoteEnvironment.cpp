// Defaults, copies and the preference file of the rich-text engine.
#include "editor/richengine/CQntNoteEnvironment.h"

#include "editor/engine/CEdtGOption.h"

namespace kq::qnt {

// Fills, copies, saves and loads the preference set. The inherited store and m_colorVars are two
// separate groups: SetDefault and CopyFrom cover both, while EnvToFile and FileToEnv pass only the
// store through a plain CFxAssignGroup, so the colours are neither written nor read.
void CQntNoteEnvironment::SetDefault() {
    SetInt(kEnvBackColor, 0xFFFFFF);
    SetInt(kEnvFontPixel, 9);
    SetString(kEnvFontFace, "Courier New");
    SetInt(kEnvTabSize, 4);
    SetInt(kEnvAutoIndent, 1);
    SetInt(kEnvCharLevelUndo, 0);
    m_colorVars.SetInt(kColRemark, static_cast<int>(edt::ColorNameToRgb("green")));
    m_colorVars.SetInt(kColString, static_cast<int>(edt::ColorNameToRgb("scarlet")));
    m_colorVars.SetInt(kColKeyword, static_cast<int>(edt::ColorNameToRgb("blue")));
    m_colorVars.SetInt(kColBasis, static_cast<int>(edt::ColorNameToRgb("black")));
}

void CQntNoteEnvironment::CopyFrom(const CQntNoteEnvironment& other) {
    Assign(other);
    m_colorVars.Assign(other.m_colorVars);
}

bool CQntNoteEnvironment::EnvToFile(const std::string& path) const {
    CFxAssignGroup copy;
    copy.Assign(*this);
    return copy.SaveToFile(path);
}

// The file is read into a temporary group first, so a failed read leaves the store as it was.
bool CQntNoteEnvironment::FileToEnv(const std::string& path) {
    CFxAssignGroup read;
    if (!read.LoadFromFile(path, false))
        return false;
    // Emptied first, so a key absent from the file does not keep its old value.
    RemoveAll();
    CFxAssignGroup::CopyFrom(read);
    return true;
}

} // namespace kq::qnt
