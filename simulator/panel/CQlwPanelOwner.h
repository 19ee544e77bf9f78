// CQlwPanelOwner: what the engine window's parts (the widget controls, the screen list and the
// Control Box) ask of the window that owns them: the engine, the widget they live in, the
// off-screen picture, the guard around their handlers and word of a moved slider.
#pragma once

#include <filesystem>
#include <functional>

class QWidget;

namespace kq {

class CFxMemDC;
class CQlwPanelEngine;

class CQlwPanelOwner {
public:
    virtual ~CQlwPanelOwner() = default;

    virtual CQlwPanelEngine& Engine() = 0;
    // The window the parts are children of, and repaint.
    virtual QWidget& PanelWidget() = 0;
    // The panel's off-screen picture; null before the window has one.
    virtual CFxMemDC* ScreenDC() const = 0;
    // Runs the work of an event handler: what it throws is shown on the panel and goes no further.
    virtual void guard(const std::function<void()>& work) = 0;
    // A slider widget was moved (its scroll notification).
    virtual void NoteSliderMoved(QWidget* slider) = 0;
    // The developers' overlay marker file.
    virtual const std::filesystem::path& OverlayMarkerPath() const = 0;
};

} // namespace kq
