// The Appearance page of the preference sheet: background colour, font name and size, and a
// coloured preview of two lines of BASIC.
#pragma once

#include "framework/FxSystemUtil.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace kq::qnt {

class RichEngineServices;
class CQntNoteEnvironment;
class CQntRichEditCtrl;

// Fixed-pitch font families whose names are ASCII letters, digits and blanks only, sorted; built
// once per process.
const std::vector<std::string>& EnumDisplayFonts();

class CDlgPpAppearance : public QWidget {
public:
    CDlgPpAppearance(RichEngineServices* engine, CQntNoteEnvironment* work);

    // Fills the controls from the working set.
    void EnvToDlgppAppearance();
    // The colour the user chose for the selected class.
    void OnColorChosen(COLORREF colour);
    void OnFontName(const QString& name);
    void OnSize(const QString& text);
    void RefreshPreview();

    QComboBox* m_classes;
    QPushButton* m_colorButton;
    QLabel* m_swatch;
    QComboBox* m_fontNames;
    QComboBox* m_sizes;
    CQntRichEditCtrl* m_preview;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RichEngineServices* m_engine;
    CQntNoteEnvironment* m_work;
    bool m_filled = false;
};

} // namespace kq::qnt
