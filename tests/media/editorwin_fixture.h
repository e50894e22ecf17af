#pragma once

// The editor window for the tests: a real Edit on a temporary folder and work
// folder, the live panel's part played by a queued loop (NewPlayFile with a path
// loads it again), name requests answered through the real name dialog, and
// boxes recorded instead of shown. Sound files are made by sox.

#include <functional>
#include <memory>
#include <string>

#include <QSettings>
#include <QStringList>

#include "editor_window.h"
#include "tempdir.h"

namespace ewt {

std::string Run(const std::string& command);
// A sox-made sine of `seconds` at rate, channels and bits.
void Sox(const std::string& path, double seconds, int rate = 8000, int channels = 1, int bits = 16);
// Frames of a file as soxi reads them; -1 when it cannot.
long SoxFrames(const std::string& path);
std::string Bytes(const std::string& path);
void WritePlaylist(const std::string& path, const QStringList& files, const QStringList& names = {});
// Pumps events until done() or the time is up.
bool Settle(const std::function<bool()>& done, int ms = 5000);
void Pump(int ms = 50);

struct Window {
    explicit Window(const EditVideoHooks& video = {});
    ~Window();
    std::string File(const std::string& name) const { return dir.File("files/" + name); }
    QString QPath(const std::string& name) const { return QString::fromStdString(File(name)); }
    void Open(const std::string& name);   // points the browser at files/ and loads name
    // Sets part 0 of the current item (samples) and shows it.
    void Select(int32_t start, int32_t end);
    void Reopen();   // deletes the editor and makes a fresh one

    zt::TempDir dir;
    std::string work;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Edit> edit;
    QStringList asked;   // "title|text"
    QStringList failures;
    bool answer = true;
    std::function<void()> whenAsked;   // runs while a question is open (before the answer)
    QString typedName;   // what the user types into the name dialog; empty = Cancel
    QStringList nameRequests;   // the dialog's titles
    QStringList played;   // NewPlayFile paths, in order
    int hidemes = 0;

private:
    void Make();
    EditVideoHooks video_;
};

}   // namespace ewt
