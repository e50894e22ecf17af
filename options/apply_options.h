#pragma once
// The configuration's hand-over to the engine binding: what MainWindow::applyOptions
// does for CLiveLib on every start and after every NewOptions. The live panel and the
// station list take their members from the main window itself.
// Thread ownership: the GUI thread only.

#include <QString>

class CLiveLib;
class Options;

// Returns the binding's complaint about the RTP port list (items outside 1..65535
// are left out), else empty.
QString applyOptionsToBinding(const Options& options, CLiveLib& lib);
