// The program as main() runs it (the same entry hooks), driven by a script from
// inside its event loop as a user would drive it: choose a station, open and close
// every window from the menus, press every bound key once with the focus on each
// live-panel control, drop a WAV, an MP3 and a CSV, then close the main window with
// a dialog open. Each step writes a picture to the folder in ZENU_SCRIPT_SHOTS.
// Lines on stdout: "STEP <name>", "FAIL <what>", "CLOSING" just before the close.

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "choosestation.h"
#include "dialogs/about.h"
#include "dialogs/keycommands.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "mainwindow_form.h"
#include "process_entry.h"
#include "wiring.h"

namespace {

QString shots;
int shotNumber = 0;

QElapsedTimer scriptClock;

void Say(const char* tag, const QString& text) {
    std::printf("%s %s (%lld ms)\n", tag, text.toLocal8Bit().constData(), scriptClock.elapsed());
    std::fflush(stdout);
}

void Fail(const QString& what) { Say("FAIL", what); }

void Shoot(QWidget* w, const QString& name) {
    if (!w || shots.isEmpty()) return;
    QString file = name;
    file.replace(QRegularExpression("[^A-Za-z0-9_-]+"), "_");
    w->grab().save(QString("%1/%2-%3.png").arg(shots).arg(++shotNumber, 2, 10, QChar('0')).arg(file));
}

// Lets the program finish what a step set off (a window shown, a queued signal, a
// modal closed by the watch): events are handled until none is left.
void Settle() {
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    QElapsedTimer spent;
    spent.start();
    do QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (loop->processEvents(QEventLoop::AllEvents) && spent.elapsed() < 2000);
}

MainWindow* Main() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w)) return m;
    return nullptr;
}

// Modal dialogs of a step (file choosers, questions, the import question) are
// pictured and dismissed, as a user who cancels them.
void WatchModals() {
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == Main()) return;
        Shoot(w, QString("modal-") + w->metaObject()->className() + "-" + w->windowTitle());
        QString text;
        if (auto* box = qobject_cast<QMessageBox*>(w)) text = " | " + box->text();
        Say("MODAL", QString(w->metaObject()->className()) + " " + w->windowTitle() + text);
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
    });
    watch->start(30);
}

// Every visible window without a parent other than the main window, pictured and closed.
void CloseOthers(const QString& step) {
    MainWindow* m = Main();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == m || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
        if (w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) continue;
        Shoot(w, step + "-" + w->metaObject()->className());
        w->close();
    }
    Settle();
}

// What a key may change: the live levels and the on/off state of the live buttons,
// and which of the program's windows are open.
struct Snapshot {
    std::map<QString, int> values;
    bool operator==(const Snapshot& o) const { return values == o.values; }
};

Snapshot Take(LiveWindow* live) {
    Snapshot s;
    for (QAbstractSlider* slider : live->findChildren<QAbstractSlider*>())
        if (!slider->objectName().isEmpty()) s.values["slider " + slider->objectName()] = slider->value();
    for (QAbstractButton* b : live->findChildren<QAbstractButton*>())
        if (b->isCheckable() && !b->objectName().isEmpty())
            s.values["button " + b->objectName()] = b->isChecked();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != Main() && !qobject_cast<QMenu*>(w))
            s.values["window " + QString(w->metaObject()->className())] = 1;
    return s;
}

QString Difference(const Snapshot& a, const Snapshot& b) {
    QStringList out;
    std::map<QString, int> all = a.values;
    all.insert(b.values.begin(), b.values.end());
    for (const auto& [k, v] : all) {
        (void)v;
        const int x = a.values.count(k) ? a.values.at(k) : 0;
        const int y = b.values.count(k) ? b.values.at(k) : 0;
        if (x != y) out << QString("%1 %2").arg(k).arg(y - x);
    }
    return out.join(", ");
}

Snapshot Delta(const Snapshot& before, const Snapshot& after) {
    Snapshot d;
    std::map<QString, int> all = before.values;
    all.insert(after.values.begin(), after.values.end());
    for (const auto& [k, v] : all) {
        (void)v;
        const int x = before.values.count(k) ? before.values.at(k) : 0;
        const int y = after.values.count(k) ? after.values.at(k) : 0;
        if (x != y) d.values[k] = y - x;
    }
    return d;
}

// Puts the state back after a key: toggled buttons off again, levels as they were.
void Restore(LiveWindow* live, const Snapshot& s) {
    for (QAbstractSlider* slider : live->findChildren<QAbstractSlider*>()) {
        auto it = s.values.find("slider " + slider->objectName());
        if (it != s.values.end() && slider->value() != it->second) slider->setValue(it->second);
    }
    for (QAbstractButton* b : live->findChildren<QAbstractButton*>()) {
        auto it = s.values.find("button " + b->objectName());
        if (it != s.values.end() && b->isChecked() != bool(it->second)) b->setChecked(bool(it->second));
    }
    bool others = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        others = others || (w != Main() && w->isVisible() && !qobject_cast<QMenu*>(w));
    if (others) CloseOthers("key-window");
    Settle();
}

void ChooseStation(MainWindow* m) {
    m->form()->actionSelect_a_station->trigger();
    Settle();
    choosestation* list = m->stationListWindow();
    if (!list) return Fail("no station list");
    QTreeWidget* tree = list->tree();
    QTreeWidgetItem* pick = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !pick; ++i) {
        QTreeWidgetItem* book = tree->topLevelItem(i);
        if (book->childCount() > 1) pick = book->child(1);
        else if (book->childCount() == 1) pick = book->child(0);
    }
    if (!pick) return Fail("no station in the list");
    tree->scrollToItem(pick);
    Settle();
    const QRect r = tree->visualItemRect(pick);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    Settle();
    Shoot(list, "station-chosen");
    Say("STEP", "station " + pick->text(0));
    CloseOthers("station");
}

void EveryWindowFromTheMenus(MainWindow* m) {
    // Not these: the program's end, and the two that download from the internet.
    const QList<QAction*> skip = {m->form()->actionExit, m->form()->actionFrom_internet};
    for (QAction* top : m->menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu) continue;
        std::vector<QAction*> entries;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu()) {
                for (QAction* sub : a->menu()->actions())
                    if (!sub->isSeparator() && !sub->menu()) entries.push_back(sub);
                continue;
            }
            entries.push_back(a);
        }
        for (QAction* a : entries) {
            if (skip.contains(a) || !a->isEnabled() || a->isCheckable()) continue;
            const QString name = a->objectName().isEmpty() ? a->text() : a->objectName();
            Say("STEP", "menu " + name);
            a->trigger();
            Settle();
            CloseOthers(name);
            QApplication::setActiveWindow(m);
            m->activateWindow();
            Settle();
        }
    }
}

void EveryKeyOnEveryControl(MainWindow* m) {
    LiveWindow* live = m->livePanel();
    if (!live) return Fail("no live panel");
    QApplication::setActiveWindow(m);
    m->activateWindow();
    Settle();
    std::vector<QWidget*> controls;
    for (QWidget* w : live->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) controls.push_back(w);
    if (controls.size() < 2) return Fail("no controls on the live panel");
    for (const KeyBinding& b : keycmd::DefaultMap()) {
        if (b.live == 0 || b.key == 0) continue;
        const auto key = Qt::Key(b.key);
        const auto modifiers = Qt::KeyboardModifiers(b.modifiers);
        const QString keyName = keycmd::KeyName(b.key, b.modifiers);
        // What the key does from the first control is what it must do from every other.
        // The first press of a key may find the program not ready for its command: it
        // is pressed once before.
        QWidget* first = controls.front();
        QApplication::setActiveWindow(m);
        first->setFocus();
        Settle();
        const Snapshot warm = Take(live);
        QTest::keyClick(first, key, modifiers);
        Settle();
        Restore(live, warm);
        QApplication::setActiveWindow(m);
        first->setFocus();
        Settle();
        const Snapshot base = Take(live);
        QTest::keyClick(first, key, modifiers);
        Settle();
        const Snapshot expected = Delta(base, Take(live));
        Restore(live, base);
        for (QWidget* c : controls) {
            QApplication::setActiveWindow(m);
            c->setFocus();
            Settle();
            const Snapshot before = Take(live);
            QTest::keyClick(c, key, modifiers);
            Settle();
            const Snapshot after = Take(live);
            const Snapshot got = Delta(before, after);
            if (!(got == expected))
                Fail(QString("key %1 on %2: [%3] where %5 gives [%4]")
                         .arg(keyName,
                              c->objectName().isEmpty() ? c->metaObject()->className() : c->objectName(),
                              Difference(before, after), Difference(Snapshot{}, expected),
                              first->objectName()));
            Restore(live, before);
        }
        Say("STEP", "key " + keyName + " on " + QString::number(controls.size()) + " controls [" +
                        Difference(Snapshot{}, expected) + "]");
    }
    Shoot(m, "after-keys");
}

void Drop(MainWindow* m, const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m, &enter);
    if (enter.isAccepted()) {
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m, &drop);
    }
    Say("STEP",
        QString("drop %1 %2").arg(QFileInfo(file).fileName(), enter.isAccepted() ? "taken" : "refused"));
    Settle();
    CloseOthers("drop-" + QFileInfo(file).suffix());
}

void Script() {
    MainWindow* m = Main();
    if (!m) {
        Fail("no main window");
        QApplication::exit(3);
        return;
    }
    WatchModals();
    Settle();
    Shoot(m, "start");
    Say("STEP", "start");
    ChooseStation(m);
    EveryWindowFromTheMenus(m);
    EveryKeyOnEveryControl(m);
    for (const char* name : {"ZENU_SCRIPT_WAV", "ZENU_SCRIPT_MP3", "ZENU_SCRIPT_CSV"}) {
        const QString file = qEnvironmentVariable(name);
        if (!file.isEmpty()) Drop(m, file);
    }
    // The close with a window open that has no parent (the about box).
    m->form()->actionAbout->trigger();
    Settle();
    Shoot(m->aboutWindow(), "about-open-at-close");
    Say("CLOSING", "");
    m->close();
}

}   // namespace

int main(int argc, char* argv[]) {
    scriptClock.start();
    shots = qEnvironmentVariable("ZENU_SCRIPT_SHOTS");
    if (!shots.isEmpty()) QDir().mkpath(shots);
    EntryHooks hooks = ProgramEntryHooks();
    const auto run = hooks.runWindow;
    hooks.runWindow = [run](ProcessStart& start) {
        QTimer::singleShot(0, [] { Script(); });
        run(start);
    };
    const int code = ProcessMain(argc, argv, hooks);
    Say("ENDED", QString::number(code));
    return code;
}
