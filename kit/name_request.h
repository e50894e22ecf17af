#pragma once
// A window's request for a file name from the name builder: the answer goes to a
// typed callback, run only while `receiver` (the asking window) still exists.
// Threads: GUI thread only.

#include <QString>

#include <functional>

using NameAnswer = std::function<void(const QString& name, const QString& format)>;
