#pragma once
// What the main window needs from windows built elsewhere, kept to the calls it
// makes. Threads: GUI thread only.

#include <QObject>
#include <QRect>
#include <QWidget>

class MainWindow;

// The live call panel as the main window uses it. The live window derives from it.
class ShellLivePanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Reason 0 is the main window closing; false keeps the window open (the panel
    // asks before ending a live connection).
    virtual bool confirmDisconnect(int reason) = 0;
    virtual void refreshControls() {}
    // The screen's available area changed; the panel lays itself out again.
    virtual void availableGeometryChanged(const QRect& area) { Q_UNUSED(area); }
};

// Builds the live panel with the main window as parent; null until the live window
// is installed, and the window then keeps its logo screen.
using LivePanelFactory = ShellLivePanel* (*)(MainWindow* parent);
extern LivePanelFactory livePanelFactory;
