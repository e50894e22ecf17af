#pragma once
// Small services of the audio dialogs: placing a stored rectangle on a screen, the
// common set-up of message boxes, and the lookup of a USB interface's control app.
//
// Threads: GUI thread only.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

// Nothing without a rectangle or when no screen holds its top-left corner; else at
// least 10 x 10, brought wholly onto that screen (half the screen where it is
// larger, centred), and given to the widget. `rect` keeps the changes.
void restoreGeometryOnScreen(QWidget* widget, QRect& rect);
// The first place of a window with none stored, as its geometry: `size`, grown to
// `share` of a larger screen's width and height (a window of lists then uses the
// room), its frame inside the screen and centred over its parent's window (the
// screen's centre without one).
QRect FirstPlace(const QWidget* window, QSize size, QSizeF share = QSizeF());
// A box without buttons gets Ok; every button expands both ways.
void prepareMessageBox(QMessageBox* box);

// Folders searched for a control app before PATH: only system-owned program
// locations. A folder at the root of the user's drive (or any folder the user can
// write) is never searched, so no one can plant a binary there.
QStringList ControlAppFolders(const QString& appName);
// The control app's executable, or empty. `folders` first, then PATH.
QString FindControlApp(const QString& appName, const QStringList& folders);
