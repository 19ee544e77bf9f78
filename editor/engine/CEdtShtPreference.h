// The preference sheet: the Appearance page (font, colours, bold flags, a live preview) and the
// Phrase/etc page (tab size, editing switches, tooltip, background browsing, completion). Both
// edit the preview option set; OK hands it to the main set.
#pragma once

#include "editor/engine/CEdtDisplayStyle.h"

#include <QDialog>
#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace kq::edt {

class CEdtEView;
class CEdtGOption;
class EngineServices;

// Font faces for the font list: vertical ("@") faces, "Terminal" and "Fixedsys" left out; names
// of other scripts first, then names starting with an ASCII letter, then plain ASCII names, each
// group in byte order.
std::vector<std::string> FxEnumFontNames(bool fixedPitchOnly, bool plainNamesOnly, bool skipVertical);

class CDlgPkAppearance : public QWidget {
    Q_OBJECT
public:
    CDlgPkAppearance(EngineServices* engine, QWidget* parent);
    // Fills the page from the preview set (applied first when asked).
    void Fill(int apply);
    CEdtEView* Preview() const { return m_preview; }
    QComboBox* ClassList() const { return m_classes; }
    QCheckBox* Bold() const { return m_bold; }
    QLineEdit* FontEdit() const { return m_fontEdit; }
    QListWidget* FontList() const { return m_fontList; }
    QLineEdit* SizeEdit() const { return m_sizeEdit; }
    QListWidget* SizeList() const { return m_sizeList; }
    QCheckBox* FixedOnly() const { return m_fixedOnly; }
    void OnSelectClass(int entry);
    void OnColor();
    void OnBold(bool on);
    void SetFontFace(const QString& face);
    void SetFontSize(const QString& size);
    void OnFixedOnly(bool on);
    void OnDefault();
    // The colour of an entry: 0 the background, n the class n - 1.
    void SetPreviewClassColor(int entry, COLORREF colour);
    QRect SwatchRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyPreview(int apply);
    EngineServices* m_engine;
    CEdtGOption& m_set;
    CEdtEView* m_preview;
    QComboBox* m_classes;
    QPushButton* m_color;
    QCheckBox* m_bold;
    QLineEdit* m_fontEdit;
    QListWidget* m_fontList;
    QLineEdit* m_sizeEdit;
    QListWidget* m_sizeList;
    QCheckBox* m_fixedOnly;
    bool m_filling = false;
    bool m_firstPaint = true;
};

class CDlgPkPhrase : public QWidget {
    Q_OBJECT
public:
    CDlgPkPhrase(EngineServices* engine, QWidget* parent);
    void Fill();
    void SetEnableStates();
    void OnDefault();
    QLineEdit* TabSize() const { return m_tabSize; }
    QCheckBox* Check(const char* option) const;
    QComboBox* AcceptKey() const { return m_acceptKey; }
    QComboBox* MaxCount() const { return m_maxCount; }
    QComboBox* MinLetters() const { return m_minLetters; }
    // The controls that follow Background Browsing and Auto Completion.
    std::vector<QWidget*> m_browsingDependents;
    std::vector<QWidget*> m_completionDependents;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EngineServices* m_engine;
    CEdtGOption& m_set;
    QLineEdit* m_tabSize;
    std::vector<std::pair<std::string, QCheckBox*>> m_checks;
    QComboBox* m_acceptKey;
    QComboBox* m_maxCount;
    QComboBox* m_minLetters;
    bool m_filling = false;
};

class CEdtShtPreference : public QDialog {
    Q_OBJECT
public:
    explicit CEdtShtPreference(EngineServices* engine);
    CDlgPkAppearance* Appearance() const { return m_appearance; }
    CDlgPkPhrase* Phrase() const { return m_phrase; }
    QTabWidget* Tabs() const { return m_tabs; }

private:
    QTabWidget* m_tabs;
    CDlgPkAppearance* m_appearance;
    CDlgPkPhrase* m_phrase;
};

} // namespace kq::edt
