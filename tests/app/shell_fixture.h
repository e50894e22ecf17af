#pragma once
// Per-test XDG folders and the shell's trace, for the main window tests.

#include <QDir>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

#include "tempdir.h"

namespace zat {

// Points the XDG folders and both settings formats at a fresh folder of the test.
class XdgHome {
public:
    XdgHome();
    ~XdgHome();
    QString config() const { return root + "/config"; }
    QString data() const { return root + "/data"; }
    QString runtime() const { return root + "/runtime"; }

private:
    zt::TempDir dir_;

public:
    QString root;   // after dir_, which it is made from
};

// Collects the lines of the logging category "zenu.shell" while it lives; other
// messages go to the previous handler.
class ShellTrace {
public:
    ShellTrace();
    ~ShellTrace();
    QStringList lines() const;
    // The lines that start with phase, without the phase.
    QStringList phase(const QString& name) const;
    void add(const QString& line);
};

}   // namespace zat
