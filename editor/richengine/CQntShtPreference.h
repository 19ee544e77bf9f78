// The preference sheet: the Appearance and Phrase pages over a working preference set; OK keeps
// the set, Cancel drops it (the engine decides).
#pragma once

#include <QDialog>

class QTabWidget;

namespace kq::qnt {

class CQntNoteEnvironment;
class RichEngineServices;
class CDlgPpAppearance;
class CDlgPpPhrase;

class CQntShtPreference : public QDialog {
public:
    CQntShtPreference(RichEngineServices* engine, CQntNoteEnvironment* work);

    QTabWidget* m_tabs;
    CDlgPpAppearance* m_appearance;
    CDlgPpPhrase* m_phrase;
};

} // namespace kq::qnt
