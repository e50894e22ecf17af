/*
 * Builds an editor window on a temporary folder and drives it without a user, with helpers that
 * make and inspect sound files through sox and soxi. Window owns the folder, the settings and the
 * editor, and points the global appSettings at its own settings while it lives. Make connects the
 * editor's hooks and signals to the lists and answers a test sets on Window. Some of that work is
 * queued, so a test has to run the event loop with Pump or Settle before it checks results.
 */
#include "editorwin_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include "envelope.h"
#include "globals.h"
#include "name_builder.h"
#include "playlist_file.h"
#include "process.h"

namespace ewt {

// Error output is merged into the result, so a failed command gives its message as text and no
// exit status. Trailing newlines and spaces are cut.
std::string Run(const std::string& command) {
    std::string out = zt::ShellOutput(command + " 2>&1");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

void Sox(const std::string& path, double seconds, int rate, int channels, int bits) {
    std::ostringstream c;
    c << "sox -n -r " << rate << " -c " << channels << " -b " << bits << " -e signed-integer -t wav '" << path
      << "' synth " << seconds << " sine 440 vol 0.5";
    Run(c.str());
}

// strtol leaves end at the start when the text does not begin with a number, as with an error
// message from soxi; that case gives -1.
long SoxFrames(const std::string& path) {
    const std::string out = Run("soxi -s '" + path + "'");
    char* end = nullptr;
    const long v = std::strtol(out.c_str(), &end, 10);
    return end && end != out.c_str() ? v : -1;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// names may be shorter than files; items beyond its end get no display name.
void WritePlaylist(const std::string& path, const QStringList& files, const QStringList& names) {
    std::vector<PlaylistItem> items(size_t(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        items[size_t(i)] = PlaylistItem{};
        SetItemPath(items[size_t(i)], files[i]);
        if (i < names.size()) SetItemDisplayName(items[size_t(i)], names[i]);
    }
    PlaylistFile playlist;
    playlist.SaveAs(QString::fromStdString(path), items.data(), int(items.size()));
}

// done() is asked before the time is checked, so a condition that already holds succeeds without
// running any events.
bool Settle(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

Window::Window(const EditVideoHooks& video) : video_(video) {
    QDir().mkpath(QString::fromStdString(dir.File("files")));
    work = dir.File("work");
    settings.reset(new QSettings(QString::fromStdString(dir.File("settings.ini")), QSettings::IniFormat));
    appSettings = settings.get();
    Make();
}

// The editor goes first, while appSettings is still valid. The pointer is then cleared, because
// the settings object is destroyed right after this body.
Window::~Window() {
    edit.reset();
    appSettings = nullptr;
}

void Window::Make() {
    edit.reset(new Edit(nullptr, QString::fromStdString(work), video_));
    Edit* e = edit.get();
    e->hooks.ask = [this](const QString& t, const QString& x) {
        // answer is read after whenAsked has run, so the callback may still change it.
        asked << t + "|" + x;
        if (whenAsked) whenAsked();
        return answer;
    };
    e->hooks.critical = [this](const QString& t, const QString& x) { failures << t + "|" + x; };
    e->core()->hooks.warning = [this](const QString& t, const QString& x) { failures << t + "|" + x; };
    e->core()->hooks.question = [this](const QString& t, const QString& x) {
        asked << t + "|" + x;
        return answer;
    };
    // The live panel: a path is loaded and handed back; "" only re-reads.
    QObject::connect(
        e, &Edit::NewPlayFile, e,
        [this, e](const QString& p) {
            // Empty paths are recorded too, though they load nothing.
            played << p;
            if (!p.isEmpty()) e->newfileselected(p, 0);
        },
        Qt::QueuedConnection);
    QObject::connect(e, &Edit::hideme, e, [this] { ++hidemes; });
    // Inside this lambda answer is the dialog's callback, not the bool member of Window. The
    // dialog is deleted only after the final Pump.
    QObject::connect(e, &Edit::ChooseName, e,
                     [this](const QObject* receiver, NameAnswer answer, QString title, QString label,
                            QString comment, QString name, QString format) {
                         nameRequests << title;
                         std::unique_ptr<choosename> d(
                             OpenChooseName(nullptr, receiver, answer, title, label, comment, name, format));
                         if (typedName.isEmpty()) {
                             d->findChild<QPushButton*>("Cancel")->click();
                         } else {
                             d->nameEdit()->setText(typedName);
                             d->okButton()->click();
                         }
                         Pump(20);   // the answer is queued
                     });
    e->resize(915, 516);
    e->show();
    QApplication::processEvents();
}

void Window::Reopen() {
    // The old editor is deleted before Make, which would otherwise construct the new one first and
    // have two on the same work folder.
    edit.reset();
    Make();
}

void Window::Open(const std::string& name) {
    edit->SetBrowsePath(QString::fromStdString(dir.File("files")));
    edit->newfileselected(QPath(name), 0);
    Pump(30);
}

// A file must be open, since the current item and its parts are used without a check.
void Window::Select(int32_t start, int32_t end) {
    PlaylistItem* it = edit->core()->currentItem();
    it->parts[0] = {start, end};
    edit->env->SetItems(edit->core()->items().data(), int(edit->core()->items().size()),
                        edit->core()->currentIndex());
}

}   // namespace ewt
