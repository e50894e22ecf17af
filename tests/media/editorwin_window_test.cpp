// The editor window over real files: the file view, loading, playlists, file
// operations, save as, render, shortcuts and window life. Files are made by sox
// and read back by soxi; playlists are read back by PlaylistFile.

#include <fstream>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "editorwin_fixture.h"
#include "envelope.h"
#include "looks/looks.h"
#include "modal_closer.h"
#include "playlist_file.h"
#include "style_images.h"

using ewt::Bytes;
using ewt::Pump;
using ewt::Settle;
using ewt::Sox;
using ewt::SoxFrames;

namespace {

// Collects the rows that the model has loaded under the view's root so far, so callers wait with
// ViewFilled first. The names are sorted, which makes the comparison independent of the view's own
// sort column.
QStringList ViewNames(Edit& e) {
    QStringList out;
    QFileSystemModel* m = e.fileModel();
    const QModelIndex root = e.fileView->rootIndex();
    for (int r = 0; r < m->rowCount(root); ++r) out << m->fileName(m->index(r, 0, root));
    out.sort();
    return out;
}

// QFileSystemModel reads folders in the background, so the row count is polled until it equals the
// wanted number exactly. Rows must be there before a test selects a file or compares names.
bool ViewFilled(Edit& e, int rows) {
    return Settle([&] { return e.fileModel()->rowCount(e.fileView->rootIndex()) == rows; });
}

// Keeps the model's order on purpose, unlike ViewNames: the order of the rows is what the reorder
// tests check.
QStringList RowTexts(Edit& e) {
    QStringList out;
    for (int r = 0; r < e.playlistModel()->rowCount(); ++r) out << e.playlistModel()->item(r)->text();
    return out;
}

// A plain copy of what the tests compare for one playlist item. The values are copied out because
// the items belong to a PlaylistFile that is gone once ReadPlaylist returns.
struct Stored {
    QString file;
    QString name;
    int start, end;
};

// Reads the file from disk with a PlaylistFile of its own, so it shows what was really saved and
// not what the editor holds in memory. A load that yields no items gives an empty vector, which
// the size checks of the callers then report.
std::vector<Stored> ReadPlaylist(const QString& path) {
    PlaylistFile p;
    std::vector<Stored> out;
    const int n = p.Load(path, true);
    for (int i = 0; i < n; ++i) {
        const PlaylistItem& it = p.items()[i];
        // The folder is dropped so that tests can compare short names. Only the first part of an
        // item is kept, and -1 marks an item without parts, as 0 is a valid start.
        out.push_back({QFileInfo(ItemPath(it)).fileName(), ItemDisplayName(it),
                       it.parts ? it.parts[0].start : -1, it.parts ? it.parts[0].end : -1});
    }
    return out;
}

// The action as a click runs it, and what it queued.
void Trigger(QAction* action) {
    action->trigger();
    Pump(30);
}

// A name already taken: one question, which offers `next` instead.
void ExpectOffered(const ewt::Window& w, const QString& next) {
    // The size check guards the index below. A fatal assertion leaves only this helper, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well. The list of questions grows over the
    // life of the window, so this fits only where exactly one has been asked so far.
    ASSERT_EQ(w.asked.size(), 1);
    EXPECT_EQ(w.asked[0], "File exists|Use " + next + " instead ?");
}

void Screenshot(QWidget* w, const QString& name) {
    // Saving does not create folders, so the target folder is made first. The image format follows
    // from the extension in the name.
    QDir().mkpath(zt::paths::kScreenshotDir);
    ASSERT_TRUE(w->grab().save(QString(zt::paths::kScreenshotDir) + "/" + name));
}

}   // namespace

// The transport's icons and every image the window's styles name load, with a skin
// set as the program sets one: a missing image leaves a blank button.
TEST(EditorWindow, EveryImageTheWindowNamesLoads) {
    ASSERT_TRUE(looks::ApplySkin(1));
    ewt::Window w;
    Edit& e = *w.edit;
    // Names found in the style sheets of the window and its children, joined with three resource
    // names listed by hand.
    const QStringList named = zt::StyleSheetImages(zt::WidgetStyleSheets(&e)) +
                              QStringList{":/pushbuttongreen", ":/EditKickBack", ":/EditKickFwd"};
    // Proves that the gathering found something: an empty list would pass the next check without
    // testing anything.
    EXPECT_TRUE(named.contains("theme:SliderKnob"));
    // The failing names are joined into one string, so a failure prints which images are missing
    // instead of a bare count.
    EXPECT_EQ(zt::ImagesThatDoNotLoad(named).join(" ").toStdString(), "");
    for (QPushButton* b : {e.ZoomOut, e.ZoomIn, e.SetStart, e.KickBack, e.KickFwd, e.SetEnd, e.Previous,
                           e.Rew, e.Stop, e.Play, e.FFwd, e.Next}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Asking for a pixmap makes the icon produce its image, which tells more than asking
        // whether an icon was set.
        EXPECT_FALSE(b->icon().pixmap(24, 24).isNull());
    }
}

// The extension filter is tried with an upper-case extension, with files of other types and with a
// folder named like a sound file. Renaming goes through the model's setData, the path an edit in
// the view takes.
TEST(EditorWindow, FileViewListsSoundFilesAndPlaylistsOnlyAndRenamesKeepingTheExtension) {
    ewt::Window w;
    for (const char* name : {"a.wav", "b.bwf", "c.WAV"}) Sox(w.File(name), 0.2);
    for (const char* name : {"d.mp3", "e.mp4", "f.txt"}) std::ofstream(w.File(name)) << "x";
    ewt::WritePlaylist(w.File("list.zpl"), {w.QPath("a.wav")});
    QDir().mkpath(w.QPath("sub.wav"));   // a folder never shows
    w.Open("a.wav");
    // Four rows are expected: three sound files and the playlist. The result is not checked here
    // because the comparison of names below fails with a clearer message.
    ViewFilled(*w.edit, 4);
    EXPECT_EQ(ViewNames(*w.edit), QStringList({"a.wav", "b.bwf", "c.WAV", "list.zpl"}));

    // In place: the edit shows the name without extension; a new name keeps it.
    fileview* m = w.edit->fileModel();
    const QModelIndex b = m->index(w.QPath("b.bwf"));
    EXPECT_EQ(m->data(b, Qt::EditRole).toString(), "b");
    ASSERT_TRUE(m->setData(b, "renamed", Qt::EditRole));
    EXPECT_TRUE(QFileInfo::exists(w.QPath("renamed.bwf")));
    EXPECT_FALSE(QFileInfo::exists(w.QPath("b.bwf")));
    // Onto a taken name nothing moves.
    Sox(w.File("x.wav"), 0.1);
    // The two files differ in length, so replacing one with the other would show in the bytes
    // compared at the end.
    Sox(w.File("y.wav"), 0.3);
    const std::string y = Bytes(w.File("y.wav"));
    // Six rows: the four from before, one of them under its new name, plus x.wav and y.wav.
    ASSERT_TRUE(ViewFilled(*w.edit, 6));
    // Must exist before setData runs: the message box is modal and would hold up the test until
    // someone closed it.
    zt::ModalCloser closer;   // the view tells the user the name cannot be used
    EXPECT_FALSE(m->setData(m->index(w.QPath("x.wav")), "y", Qt::EditRole));
    EXPECT_EQ(closer.Closed().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(w.QPath("x.wav")));
    EXPECT_TRUE(Bytes(w.File("y.wav")) == y);
}

// A ".mp4" with the same base name marks a recording as having video. That changes its icon in the
// file view and blocks cutting, while saving under another name stays possible.
TEST(EditorWindow, CompanionVideoShowsTheVideoIconAndDisablesEditing) {
    ewt::Window w;
    Sox(w.File("take.wav"), 0.5);
    Sox(w.File("plain.wav"), 0.5);
    std::ofstream(w.File("take.mp4")) << "video";
    w.Open("take.wav");
    // Two rows for three files, since the video itself is not listed.
    ASSERT_TRUE(ViewFilled(*w.edit, 2));
    fileview* m = w.edit->fileModel();
    const QIcon video = qvariant_cast<QIcon>(m->data(m->index(w.QPath("take.wav")), Qt::DecorationRole));
    const QIcon plain = qvariant_cast<QIcon>(m->data(m->index(w.QPath("plain.wav")), Qt::DecorationRole));
    // Copies of a QIcon share their cache key, so equal keys mean that the model handed out its
    // video icon itself and not a lookalike.
    EXPECT_EQ(video.cacheKey(), m->videoIcon.cacheKey());
    EXPECT_NE(plain.cacheKey(), m->videoIcon.cacheKey());
    EXPECT_TRUE(w.edit->core()->hasVideo);
    EXPECT_FALSE(w.edit->core()->cutAction.isEnabled());
    EXPECT_TRUE(w.edit->saveAction->isEnabled());
    // Switching to a file without a companion must bring editing back: the flag and the actions
    // follow the file shown, not the first one loaded.
    w.edit->newfileselected(w.QPath("plain.wav"), 0);
    EXPECT_FALSE(w.edit->core()->hasVideo);
    EXPECT_TRUE(w.edit->core()->cutAction.isEnabled());
}

// A playlist whose items are missing still opens, showing their rows, so that it
// can be mended; one without items, or with an item without a name, does not.
TEST(EditorWindow, LoadingTakesOnlySoundFilesAndPlaylistsWithItems) {
    ewt::Window w;
    Sox(w.File("a.wav"), 0.3);
    std::ofstream(w.File("x.mp3")) << "no";
    ewt::WritePlaylist(w.File("gone.zpl"), {w.QPath("missing.wav")});
    ewt::WritePlaylist(w.File("half.zpl"), {w.QPath("a.wav"), w.QPath("missing.wav")});
    ewt::WritePlaylist(w.File("empty.zpl"), {});
    {
        // The inner block ends the life of the QSettings object, which writes the file out before
        // the editor reads it. The size says 2 while only item_0 is given, so one item has no
        // name.
        QSettings unnamed(w.QPath("unnamed.zpl"), QSettings::IniFormat);
        unnamed.setValue("item_0/name", "a.wav");
        unnamed.setValue("size/size", 2);
    }
    // The expected focus is -1 when nothing is loaded, 0 for the file view and 1 for the playlist.
    // A playlist with no item present keeps the focus on the files (gone.zpl), and one with a
    // usable item takes it (half.zpl).
    struct Case {
        const char* file;
        QStringList rows;   // none: not loaded
        int focus;
    } cases[] = {{"a.wav", {}, 0},
                 {"x.mp3", {}, -1},
                 {"gone.zpl", {"missing.wav"}, 0},
                 {"half.zpl", {"a.wav", "missing.wav"}, 1},
                 {"empty.zpl", {}, -1},
                 {"unnamed.zpl", {}, -1},
                 {"nothing.wav", {}, -1}};
    // One window goes through the cases in turn, so each refused file also shows that the one
    // before was cleared away. After half.zpl with its two rows, for instance, empty.zpl must
    // leave no items, no file name and a hidden playlist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        w.Open(c.file);
        const bool loaded = c.focus >= 0;
        EXPECT_EQ(!w.edit->core()->items().empty(), loaded);
        EXPECT_EQ(w.edit->saveAction->isEnabled(), loaded);
        EXPECT_EQ(w.edit->focusView, c.focus);
        EXPECT_EQ(w.edit->filename->text().isEmpty(), !loaded);
        EXPECT_EQ(RowTexts(*w.edit).join("|").toStdString(), c.rows.join("|").toStdString());
        EXPECT_EQ(w.edit->Playlistview->isHidden(), c.rows.isEmpty());
    }
}

// The file picker and the import step are replaced by hooks, so the test decides what an import
// returns and then looks at which path the editor went on to play.
TEST(EditorWindow, ImportLoadsOnlyWhatWasImported) {
    ewt::Window w;
    // The source lies outside the browsed folder and has a namesake inside it, so the full path
    // tells the imported copy from the original.
    zt::TempDir outside("outside");
    const std::string source = outside.File("song.wav");
    Sox(source, 0.2);
    Sox(w.File("song.wav"), 0.2);
    // The result and path are what the import hook hands back. Only result 1 together with a path
    // in the browsed folder leads to a load.
    struct Case {
        const char* what;
        int result;
        QString path;
        bool loads;
    } cases[] = {
        {"imported", 1, w.QPath("song.wav"), true},
        // Nothing came in and the outside file itself is handed back: not for editing.
        {"nothing imported", 1, QString::fromStdString(source), false},
        {"cancelled", 0, QString(), false},
        {"for FT", 2, QString::fromStdString(source), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied in each round, as the path from the "imported" case would otherwise still be
        // found in the later ones.
        w.played.clear();
        w.edit->hooks.importFile = [&](const QString&) { return QString::fromStdString(source); };
        w.edit->hooks.import = [&](const QString&, const QString&, bool) {
            return qMakePair(c.result, c.path);
        };
        w.edit->importAction->trigger();
        Pump(20);
        // An empty path can be recorded as played too, when nothing is shown, so the cancelled
        // case must not count a match on its own empty path.
        EXPECT_EQ(w.played.contains(c.path) && !c.path.isEmpty(), c.loads);
    }
}

// Follows one playlist through drops, a drag, a rename and the making of a new playlist, reading
// the file back after the changes because each is expected on disk without a separate save.
TEST(EditorWindow, PlaylistDropsReorderRenameAndCreate) {
    ewt::Window w;
    Sox(w.File("one.wav"), 0.3);
    Sox(w.File("two.wav"), 0.4);
    ewt::WritePlaylist(w.File("show.zpl"), {w.QPath("one.wav")});
    w.Open("show.zpl");
    ASSERT_EQ(w.edit->core()->items().size(), 1u);
    EXPECT_TRUE(w.edit->Playlistview->isVisible());
    EXPECT_FALSE(w.edit->createPlaylistAction->isVisible());

    // The same file dropped twice more: "1_", then "2_".
    for (int i = 0; i < 2; ++i) w.edit->filesdropped({QUrl::fromLocalFile(w.QPath("one.wav"))});
    w.edit->filesdropped({QUrl::fromLocalFile(w.QPath("two.wav"))});
    EXPECT_EQ(RowTexts(*w.edit), QStringList({"one.wav", "1_one.wav", "2_one.wav", "two.wav"}));
    auto stored = ReadPlaylist(w.QPath("show.zpl"));
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[3].file, "two.wav");
    EXPECT_EQ(stored[3].end, 3200);   // probed: 0.4 s at 8 kHz

    // A drag inside the list: the model's own move (insert a copy, remove the source).
    PlaylistModel* m = w.edit->playlistModel();
    // The caller owns the object that mimeData returns, hence the delete after the drop.
    QMimeData* mime = m->mimeData({m->index(3, 0)});
    ASSERT_TRUE(m->dropMimeData(mime, Qt::MoveAction, 0, 0, QModelIndex()));
    delete mime;
    // The copy went in at row 0 and pushed the others down, so the source that was row 3 is now
    // row 4. Removing row 3 here would lose "2_one.wav" and leave "two.wav" twice.
    m->removeRow(4);
    EXPECT_EQ(RowTexts(*w.edit), QStringList({"two.wav", "one.wav", "1_one.wav", "2_one.wav"}));
    stored = ReadPlaylist(w.QPath("show.zpl"));
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].file, "two.wav");
    // The last path announced after the reorder is empty, so no file is left playing from the old
    // order.
    EXPECT_EQ(w.played.last(), QString());

    // Rename a row in place: the display name goes into the file.
    m->item(1)->setText("Opening");
    EXPECT_EQ(ReadPlaylist(w.QPath("show.zpl"))[1].name, "Opening");

    // Create from a single file under a taken name: "_0" is offered.
    w.Open("two.wav");
    EXPECT_TRUE(w.edit->createPlaylistAction->isVisible());
    w.edit->fileView->selectionModel()->select(
        w.edit->fileModel()->index(w.QPath("two.wav")),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The name the window is given where a user would type one. It has no extension, and show.zpl
    // exists already, which brings up the question.
    w.typedName = "show";
    Trigger(w.edit->createPlaylistAction);
    ASSERT_NO_FATAL_FAILURE(ExpectOffered(w, "show_0.zpl"));
    stored = ReadPlaylist(w.QPath("show_0.zpl"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].file, "two.wav");
    // The browser opens the new playlist when its row appears.
    EXPECT_TRUE(Settle(
        [&] { return w.edit->currentPath == w.QPath("show_0.zpl") && w.edit->Playlistview->isVisible(); }));
    // The playlist whose name was typed still has its four items, so nothing was written over it.
    EXPECT_EQ(ReadPlaylist(w.QPath("show.zpl")).size(), 4u);

    // A file that appears under the offered name while the question is open stays as
    // it is, and the playlist is not made.
    w.Open("two.wav");
    // Runs while the question is open, which is the moment between choosing a free name and
    // writing the file. With show.zpl and show_0.zpl both taken, the name on offer is show_1.zpl.
    w.whenAsked = [&] {
        QFile appeared(w.QPath("show_1.zpl"));
        ASSERT_TRUE(appeared.open(QIODevice::WriteOnly));
        appeared.write("not ours\n");
    };
    // Failures pile up over the life of the window; clearing them lets the count below speak for
    // this step alone.
    w.failures.clear();
    Trigger(w.edit->createPlaylistAction);
    // Taken away again so that the question in the cancel step does not create the file a second
    // time.
    w.whenAsked = nullptr;
    {
        QFile appeared(w.QPath("show_1.zpl"));
        ASSERT_TRUE(appeared.open(QIODevice::ReadOnly));
        EXPECT_EQ(appeared.readAll(), QByteArray("not ours\n"));
    }
    ASSERT_EQ(w.failures.size(), 1);
    EXPECT_TRUE(w.failures[0].startsWith("Save error|")) << w.failures[0].toStdString();
    // Makes show_1.zpl a free name again. Otherwise the check after Cancel would find this file
    // and say nothing about what Cancel did.
    ASSERT_TRUE(QFile::remove(w.QPath("show_1.zpl")));

    // Cancel creates nothing.
    w.answer = false;
    w.Open("two.wav");
    Trigger(w.edit->createPlaylistAction);
    EXPECT_FALSE(QFileInfo::exists(w.QPath("show_1.zpl")));
}

// Two rows share both path and display name and differ only in their region. If a reorder matched
// rows to items by either of these, both rows would come back with the same region.
TEST(EditorWindow, SameFileTwiceKeepsBothRegionsThroughAReorder) {
    ewt::Window w;
    Sox(w.File("take.wav"), 1.0);
    Sox(w.File("other.wav"), 0.5);
    {
        // Two items of one file, same (empty) display name, different regions.
        std::vector<PlaylistItem> items(3);
        // The items only point at these parts, so the array has to live until SaveAs has written
        // them; both sit in the same block.
        ItemPart parts[3] = {{0, 2000}, {4000, 8000}, {0, 4000}};
        const QString files[3] = {w.QPath("take.wav"), w.QPath("take.wav"), w.QPath("other.wav")};
        for (int i = 0; i < 3; ++i) {
            items[size_t(i)] = PlaylistItem{};
            SetItemPath(items[size_t(i)], files[i]);
            items[size_t(i)].partCount = 1;
            items[size_t(i)].parts = &parts[i];
            // Lengths in samples at 8 kHz: 1.0 s of take.wav is 8000 and 0.5 s of other.wav is
            // 4000.
            items[size_t(i)].totalSamples = i == 2 ? 4000 : 8000;
        }
        PlaylistFile p;
        p.SaveAs(w.QPath("twice.zpl"), items.data(), 3);
    }
    w.Open("twice.zpl");
    ASSERT_EQ(w.edit->core()->items().size(), 3u);
    PlaylistModel* m = w.edit->playlistModel();
    QMimeData* mime = m->mimeData({m->index(2, 0)});
    ASSERT_TRUE(m->dropMimeData(mime, Qt::MoveAction, 0, 0, QModelIndex()));
    delete mime;
    // The list is now other, take, take, other, so the source of the move is row 3, one below
    // where it started.
    m->removeRow(3);
    const auto stored = ReadPlaylist(w.QPath("twice.zpl"));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].file, "other.wav");
    EXPECT_EQ(stored[1].file, "take.wav");
    // Both regions survive in their old order: 0 to 2000 first, then 4000 to 8000.
    EXPECT_EQ(stored[1].start, 0);
    EXPECT_EQ(stored[1].end, 2000);
    EXPECT_EQ(stored[2].file, "take.wav");
    EXPECT_EQ(stored[2].start, 4000);
    EXPECT_EQ(stored[2].end, 8000);
}

// A rename has to carry along whatever depends on the name: the companion video and the playlists
// that refer to the file. The refused rename comes first and must leave all of them as they were.
TEST(EditorWindow, RenameFollowsPlaylistsAndCompanionAndStopsOnATakenName) {
    ewt::Window w;
    Sox(w.File("take.wav"), 0.3);
    Sox(w.File("other.wav"), 0.3);
    std::ofstream(w.File("take.mp4")) << "video";
    ewt::WritePlaylist(w.File("p1.zpl"), {w.QPath("take.wav"), w.QPath("other.wav")});
    ewt::WritePlaylist(w.File("p2.zpl"), {w.QPath("take.wav")});
    w.Open("take.wav");
    // Taken after loading, so that anything opening the file may write to it is part of the
    // reference.
    const std::string takeBytes = Bytes(w.File("take.wav"));   // as loaded

    // Onto an existing name: nothing changes anywhere.
    w.typedName = "other";
    w.edit->renameAction->trigger();
    Pump(30);
    EXPECT_TRUE(Bytes(w.File("take.wav")) == takeBytes);
    EXPECT_EQ(ReadPlaylist(w.QPath("p1.zpl"))[0].file, "take.wav");
    EXPECT_TRUE(QFileInfo::exists(w.QPath("take.mp4")));
    EXPECT_EQ(w.edit->currentPath, w.QPath("take.wav"));

    w.typedName = "final";
    w.edit->renameAction->trigger();
    Pump(30);
    EXPECT_TRUE(Bytes(w.File("final.wav")) == takeBytes);
    EXPECT_FALSE(QFileInfo::exists(w.QPath("take.wav")));
    EXPECT_EQ(ReadPlaylist(w.QPath("p1.zpl"))[0].file, "final.wav");
    // The second item of p1.zpl names another file and must come through the rewrite unchanged.
    EXPECT_EQ(ReadPlaylist(w.QPath("p1.zpl"))[1].file, "other.wav");
    EXPECT_EQ(ReadPlaylist(w.QPath("p2.zpl"))[0].file, "final.wav");
    EXPECT_TRUE(QFileInfo::exists(w.QPath("final.mp4")));
    EXPECT_FALSE(QFileInfo::exists(w.QPath("take.mp4")));
    // The editor moves to the new name only when the browser has caught up with the folder, so
    // this has to wait.
    EXPECT_TRUE(Settle([&] { return w.edit->currentPath == w.QPath("final.wav"); }));
}

// One question covers all playlists that refer to the file. The loop runs both answers, each in a
// window with fresh files, because Ok destroys them.
TEST(EditorWindow, DeleteWithTwoReferringPlaylistsAsksOnce) {
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "Ok" : "Cancel");
        ewt::Window w;
        Sox(w.File("take.wav"), 0.3);
        Sox(w.File("keep.wav"), 0.3);
        std::ofstream(w.File("take.mp4")) << "video";
        ewt::WritePlaylist(w.File("p1.zpl"), {w.QPath("take.wav")});
        ewt::WritePlaylist(w.File("p2.zpl"), {w.QPath("keep.wav"), w.QPath("take.wav")});
        ewt::WritePlaylist(w.File("p3.zpl"), {w.QPath("keep.wav")});
        w.Open("take.wav");
        // Five rows are two sound files and three playlists. The row must exist before it can be
        // selected.
        ASSERT_TRUE(ViewFilled(*w.edit, 5));
        w.edit->fileView->selectionModel()->select(
            w.edit->fileModel()->index(w.QPath("take.wav")),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        w.answer = ok;
        w.edit->trashcanAction->trigger();
        Pump(30);
        ASSERT_EQ(w.asked.size(), 1);
        // The two files counted are p1.zpl and p2.zpl; the companion video goes along without
        // being counted.
        EXPECT_EQ(w.asked[0], "File referral|This file is referred to by 2 other files.\nDelete all files ?");
        // Ok removes a referring playlist whole, even p2.zpl, which also holds keep.wav. Cancel
        // keeps all four files.
        for (const char* f : {"take.wav", "take.mp4", "p1.zpl", "p2.zpl"})
            EXPECT_EQ(QFileInfo::exists(w.QPath(f)), !ok) << f;
        for (const char* f : {"keep.wav", "p3.zpl"}) EXPECT_TRUE(QFileInfo::exists(w.QPath(f))) << f;
    }
}

// With every row selected, the first one stays, so the playlist does not end up empty. An empty
// one could not be opened again, as the loading test shows.
TEST(EditorWindow, DeletingPlaylistRowsKeepsTheLowest) {
    ewt::Window w;
    Sox(w.File("a.wav"), 0.2);
    Sox(w.File("b.wav"), 0.2);
    Sox(w.File("c.wav"), 0.2);
    ewt::WritePlaylist(w.File("p.zpl"), {w.QPath("a.wav"), w.QPath("b.wav"), w.QPath("c.wav")});
    w.Open("p.zpl");
    // The trashcan works on whichever list has the focus: 1 means playlist rows and 0 means files.
    // It is set by hand because no click gives the list the focus here.
    w.edit->focusView = 1;
    w.edit->Playlistview->selectAll();
    w.edit->trashcanAction->trigger();
    const auto stored = ReadPlaylist(w.QPath("p.zpl"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].file, "a.wav");
    // Removing a row takes the item out of the playlist and leaves the sound file on disk.
    EXPECT_TRUE(QFileInfo::exists(w.QPath("b.wav")));
}

// Renders three times under one typed name: first it is free, then "cut_0.wav" is offered and
// accepted, then the next offer is refused.
TEST(EditorWindow, RenderWritesTheSelectionAndOffersAFreeName) {
    ewt::Window w;
    Sox(w.File("take.wav"), 1.0);
    w.Open("take.wav");
    // Positions are in samples and the end is not included: 2000 to 6000 gives the 4000 frames
    // checked below.
    w.Select(2000, 6000);
    w.typedName = "cut";
    Trigger(w.edit->renderAction);
    EXPECT_TRUE(w.asked.isEmpty());
    EXPECT_EQ(SoxFrames(w.File("cut.wav")), 4000);
    Trigger(w.edit->renderAction);
    // Checked before the third render, because that one adds a second question to the list.
    ASSERT_NO_FATAL_FAILURE(ExpectOffered(w, "cut_0.wav"));
    EXPECT_EQ(SoxFrames(w.File("cut_0.wav")), 4000);
    w.answer = false;
    Trigger(w.edit->renderAction);
    EXPECT_FALSE(QFileInfo::exists(w.QPath("cut_1.wav")));
}

// Two deletions are made, so giving the old file its audio back means going back to the state
// before the first one; undoing a single step would leave 6000 frames instead of 8000.
TEST(EditorWindow, SaveAsKeepsTheEditsInTheNewFileAndGivesTheOldOneItsAudioBack) {
    ewt::Window w;
    Sox(w.File("take.wav"), 1.0);
    std::ofstream(w.File("take.mp4")) << "video";
    w.Open("take.wav");
    // The video companion blocks edits: edit without it, then bring it back.
    QFile::rename(w.QPath("take.mp4"), w.QPath("held.mp4"));
    w.Open("take.wav");
    // Selection changes rewrite the file's cue chunks: the original is what is
    // on disk once the selection is set and reloaded.
    w.Select(2000, 4000);
    Pump(30);
    const std::string original = Bytes(w.File("take.wav"));
    w.edit->core()->delAction.trigger();
    // 8000 frames less the 2000 selected leaves 6000. Removing another 1000 below leaves 5000, the
    // length the new file must have.
    ASSERT_TRUE(Settle([&] { return SoxFrames(w.File("take.wav")) == 6000; }));
    Pump(30);
    w.Select(0, 1000);
    w.edit->core()->delAction.trigger();
    ASSERT_TRUE(Settle([&] { return SoxFrames(w.File("take.wav")) == 5000; }));
    Pump(30);
    QFile::rename(w.QPath("held.mp4"), w.QPath("take.mp4"));
    // The flag is set by hand because the file is not loaded again after its video returns, and
    // the edits under test belong to the current session.
    w.edit->core()->hasVideo = true;

    w.typedName = "take_copy";
    w.edit->saveAction->trigger();
    Pump(50);
    EXPECT_TRUE(w.failures.isEmpty()) << w.failures.join("\n").toStdString();
    EXPECT_EQ(SoxFrames(w.File("take_copy.wav")), 5000);
    // Compared byte for byte, so the chunks beside the audio must be restored too and not just the
    // frame count.
    EXPECT_TRUE(Bytes(w.File("take.wav")) == original);
    EXPECT_TRUE(Bytes(w.File("take_copy.mp4")) == "video");
    // The new file is shown once the browser lists it.
    EXPECT_TRUE(Settle([&] { return w.edit->currentPath == w.QPath("take_copy.wav"); }));
}

// Sends each key to the window and counts how often its action fires. Exactly one is wanted: Qt
// triggers neither action when two claim the same key, so a clash shows up as zero.
TEST(EditorWindow, EveryActionsShortcutTriggersIt) {
    ewt::Window w;
    Sox(w.File("take.wav"), 1.0);
    w.Open("take.wav");
    // Qt hands shortcuts to the active window only, so the keys would go nowhere before activation
    // is complete.
    QApplication::setActiveWindow(w.edit.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.edit.get()));
    Edit& e = *w.edit;
    EditorCore& c = *e.core();
    // Fresh the undo/redo/insert actions are hidden: show them for the key test.
    for (QAction* a : {&c.undoAction, &c.redoAction, &c.insertAction, &c.revertAction}) a->setVisible(true);
    struct Case {
        QAction* action;
        QKeySequence key;
    } cases[] = {
        {e.setStartAction, Qt::Key_Home},
        {e.setEndAction, Qt::Key_End},
        {e.previousAction, Qt::Key_BracketLeft},
        {e.nextAction, Qt::Key_BracketRight},
        {e.kickFwdAction, Qt::Key_Right},
        {e.kickBackAction, Qt::Key_Left},
        {e.ffwdAction, Qt::Key_F},
        {e.rewAction, Qt::Key_R},
        {e.stopAction, Qt::SHIFT + Qt::Key_Space},
        {e.playStopAction, Qt::Key_Space},
        {e.zoomInAction, QKeySequence::ZoomIn},
        {e.zoomOutAction, QKeySequence::ZoomOut},
        {&c.fadeInAction, Qt::Key_F1},
        {&c.fadeOutAction, Qt::Key_F4},
        {&c.cutAction, QKeySequence::Cut},
        {&c.copyAction, QKeySequence::Copy},
        {&c.insertAction, QKeySequence::Paste},
        {&c.delAction, QKeySequence::Delete},
        {&c.cropAction, Qt::CTRL + Qt::Key_Delete},
        {&c.undoAction, QKeySequence::Undo},
        {&c.redoAction, QKeySequence::Redo},
        {&c.revertAction, QKeySequence::Cancel},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key.toString().toStdString());
        const bool enabled = k.action->isEnabled();
        // A disabled action ignores its shortcut, and some are disabled depending on the state of
        // the editor. The old state is put back afterwards so that one case does not change the
        // next.
        k.action->setEnabled(true);
        int hits = 0;
        auto conn = QObject::connect(k.action, &QAction::triggered, [&] { ++hits; });
        QTest::keySequence(w.edit.get(), k.key);
        QObject::disconnect(conn);
        k.action->setEnabled(enabled);
        EXPECT_EQ(hits, 1);
        // Some of these keys start playback. Stopping it lets the next key meet an editor at rest.
        if (c.playing) c.on_Stop_pressed();
        Pump(10);
    }
    EXPECT_TRUE(e.isVisible());   // Escape reverts, it does not close the window
}

TEST(EditorWindow, MenusHoldTheirEntriesInOrder) {
    ewt::Window w;
    // Lists hidden actions as well, since QMenu::actions returns them, so the order can be checked
    // apart from what is visible. That is why "FTP" is in the list below although its action is
    // hidden.
    auto texts = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions()) out << (a->isSeparator() ? "|" : a->text());
        return out;
    };
    EXPECT_EQ(texts(w.edit->fileMenu), QStringList({"Open ...", "Import", "|", "Save as..", "|",
                                                    "Create playlist", "|", "Rename", "Delete file"}));
    EXPECT_EQ(texts(w.edit->editMenu),
              QStringList({"Undo (-1)", "Redo (0)", "|", "Crop", "Delete", "Cut", "Copy", "Insert", "|",
                           "Fade In", "Fade Out", "|", "Revert"}));
    EXPECT_EQ(texts(w.edit->publishMenu), QStringList({"FTP", "DIRA", "AFT", "|", "Render", "|"}));
    EXPECT_FALSE(w.edit->uploadFTPAction->isVisible());
    // The archive entries stay hidden while no uploads subsystem fills them.
    emit w.edit->publishMenu->aboutToShow();
    EXPECT_FALSE(w.edit->uploadDIRAAction->isVisible());
    EXPECT_FALSE(w.edit->uploadAFTAction->isVisible());
    w.edit->ShowUploadFTP(true);
    EXPECT_TRUE(w.edit->uploadFTPAction->isVisible());
}

// Closing has to stop playback, tell the outside and ask the owner to hide the window. Reopening
// then has to start without the undo files and history of the session before, while the edited
// file keeps its edit.
TEST(EditorWindow, ClosingWhilePlayingStopsAndAReopenedEditorIsClean) {
    ewt::Window w;
    Sox(w.File("take.wav"), 1.0);
    w.Open("take.wav");
    w.Select(0, 4000);
    w.edit->core()->delAction.trigger();
    ASSERT_TRUE(Settle([&] { return SoxFrames(w.File("take.wav")) == 4000; }));
    Pump(30);
    // Shows that there is an undo copy to clean up; without it the check for an empty work folder
    // would prove little.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(w.work + "/undo_0.wav")));
    // Both spies are set up before playback starts, so they also see what is emitted on closing.
    QSignalSpy stops(w.edit.get(), &Edit::EditStop);
    QSignalSpy shows(w.edit.get(), &Edit::EditShow);
    w.edit->playStopAction->trigger();
    ASSERT_TRUE(w.edit->core()->playing);
    w.edit->close();
    EXPECT_FALSE(w.edit->core()->playing);
    EXPECT_EQ(stops.count(), 1);
    ASSERT_GE(shows.count(), 1);
    // The last position sent is -1, which is no valid sample position and so cannot be mistaken
    // for one.
    EXPECT_EQ(shows.last().at(0).toLongLong(), -1);
    EXPECT_EQ(w.hidemes, 1);
    EXPECT_TRUE(w.edit->isVisible());   // the owner hides and deletes it
    w.Reopen();
    EXPECT_TRUE(QDir(QString::fromStdString(w.work)).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(w.edit->core()->undoAction.isVisible());
    EXPECT_FALSE(w.edit->core()->revertAction.isVisible());
    EXPECT_EQ(SoxFrames(w.File("take.wav")), 4000);   // the edit itself stays
}

TEST(EditorWindow, ScreenshotWithAPlaylistLoaded) {
    ewt::Window w;
    Sox(w.File("interview.wav"), 2.0);
    Sox(w.File("jingle.wav"), 0.5);
    ewt::WritePlaylist(w.File("show.zpl"), {w.QPath("jingle.wav"), w.QPath("interview.wav")},
                       {"Jingle", "Interview"});
    w.Open("show.zpl");
    ASSERT_TRUE(ViewFilled(*w.edit, 3));
    // Gives the window time to paint before it is grabbed.
    Pump(100);
    // The names stored in the playlist are shown in place of the file names.
    EXPECT_EQ(RowTexts(*w.edit), QStringList({"Jingle", "Interview"}));
    // The waveform has a length, so the picture is not taken of an editor without audio.
    EXPECT_GT(w.edit->env->total, 0);
    EXPECT_TRUE(w.edit->Playlistview->isVisible());
    Screenshot(w.edit.get(), "editorwin_playlist.png");
}

namespace {

// The MP4 muxer's part, recorded: what it was given and whether the audio it
// was given was there to read.
struct MuxCall {
    // The audio size is taken during the call, since the editor deletes that file afterwards. It
    // starts at -1, a size no file can have.
    QString output, video, audio;
    qint64 start = 0, end = 0;
    long audioBytes = -1;
};

}   // namespace

TEST(EditorWindow, RenderOfARecordingWithVideoHandsTheMuxerTheRenderedAudio) {
    struct Case {
        const char* what;
        // Positions are samples at 48 kHz and the muxer gets milliseconds: 12000 / 48000 s is 250
        // ms and 36000 / 48000 s is 750 ms. For the whole file both times are -1, meaning no cut.
        int32_t start, end;
        qint64 startMs, endMs;
    } cases[] = {
        {"selection", 12000, 36000, 250, 750},
        {"whole file", 0, 48000, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MuxCall> calls;
        EditVideoHooks video;
        video.mux = [&](const QString& out, const QString& v, const QString& a, qint64 s, qint64 e) {
            calls.push_back({out, v, a, s, e, long(QFileInfo(a).size())});
            // Keeps a copy for ffprobe, as the original is gone when the render returns. An older
            // copy is removed first because QFile::copy does not overwrite.
            QFile::remove(a + ".kept");
            QFile::copy(a, a + ".kept");
            std::ofstream(out.toStdString()) << "mp4";
            return true;
        };
        // The recorder and the hook are declared before the window, so they are still alive while
        // it can call them.
        ewt::Window w(video);
        Sox(w.File("a.b.wav"), 1.0, 48000, 2);
        std::ofstream(w.File("a.b.mp4")) << "video";
        w.Open("a.b.wav");
        ASSERT_TRUE(w.edit->core()->hasVideo);
        w.Select(c.start, c.end);
        w.typedName = "a.b_final";
        Trigger(w.edit->renderAction);
        // The sound file is rendered as well; the video comes in addition to it.
        EXPECT_EQ(SoxFrames(w.File("a.b_final.wav")), c.end - c.start);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].output, w.QPath("a.b_final.mp4"));
        EXPECT_EQ(calls[0].video, w.QPath("a.b.mp4"));
        // The sound for the muxer is an intermediate of the work folder.
        EXPECT_EQ(calls[0].audio, QString::fromStdString(w.work + "/render_audio.aac"));
        EXPECT_GT(calls[0].audioBytes, 0);
        // ffprobe reads what the muxer was given: AAC of the rendered length.
        const std::string probe =
            ewt::Run("ffprobe -v error -f aac -show_entries stream=codec_name -of csv=p=0 '" +
                     calls[0].audio.toStdString() + ".kept'");
        EXPECT_EQ(probe, "aac");
        EXPECT_EQ(calls[0].start, c.startMs);
        EXPECT_EQ(calls[0].end, c.endMs);
        EXPECT_FALSE(QFileInfo::exists(calls[0].audio));   // removed after the mux
        EXPECT_FALSE(QFileInfo::exists(w.QPath("a.b_final.aac")));
        EXPECT_TRUE(QFileInfo::exists(w.QPath("a.b_final.mp4")));
    }
}

// A render with video makes "<name>.mp4" too: a user's file under that name (or
// under the intermediate sound's old name) is never replaced nor deleted, the
// next free name is offered instead, and a failed mux is reported.
TEST(EditorWindow, RenderWithVideoKeepsTheUsersFilesOfEveryNameItMakes) {
    struct Case {
        const char* what;
        // Files that exist before the render. In the "both" case take_final is blocked by its
        // video and take_final_0 by its sound file, so take_final_1 is offered. A lone ".aac"
        // blocks nothing, because the intermediate sound is made in the work folder.
        std::vector<std::string> users;
        bool muxes;
        const char* offered;   // "" = no question
        const char* failure;   // "" = none
    } cases[] = {
        {"sound of the old intermediate's name", {"take_final.aac"}, true, "", ""},
        {"video of the name", {"take_final.mp4"}, true, "take_final_0.wav", ""},
        {"both", {"take_final.aac", "take_final.mp4", "take_final_0.wav"}, true, "take_final_1.wav", ""},
        {"the muxer fails", {}, false, "", "File error|The video of take_final.wav cannot be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MuxCall> calls;
        EditVideoHooks video;
        video.mux = [&](const QString& out, const QString& v, const QString& a, qint64 st, qint64 e) {
            calls.push_back({out, v, a, st, e, long(QFileInfo(a).size())});
            if (c.muxes) std::ofstream(out.toStdString()) << "mp4";
            return c.muxes;
        };
        ewt::Window w(video);
        Sox(w.File("take.wav"), 0.5, 48000, 2);
        std::ofstream(w.File("take.mp4")) << "video";
        // Each file holds its own name, so a file replaced by another one of the set would be
        // noticed too.
        for (const std::string& u : c.users) std::ofstream(w.File(u)) << "the user's " << u;
        w.Open("take.wav");
        ASSERT_TRUE(w.edit->core()->hasVideo);
        w.typedName = "take_final";
        Trigger(w.edit->renderAction);
        if (*c.offered) {
            ASSERT_NO_FATAL_FAILURE(ExpectOffered(w, c.offered));
        } else {
            EXPECT_TRUE(w.asked.isEmpty()) << w.asked.join("\n").toStdString();
        }
        for (const std::string& u : c.users) EXPECT_EQ(Bytes(w.File(u)), "the user's " + u) << u;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].audio.startsWith(QString::fromStdString(w.work + "/")))
            << calls[0].audio.toStdString();
        const std::string made = *c.offered ? std::string(c.offered) : std::string("take_final.wav");
        // Four characters, the ".wav", are cut off: an offered take_final_0.wav must come with
        // take_final_0.mp4, so that sound and video keep the same base name.
        EXPECT_EQ(calls[0].output.toStdString(), w.File(made.substr(0, made.size() - 4) + ".mp4"));
        // 0.5 s at 48 kHz is 24000 frames. This holds for the failing muxer too: the sound file
        // stays even when its video cannot be made.
        EXPECT_EQ(SoxFrames(w.File(made)), 24000);
        if (*c.failure) {
            ASSERT_EQ(w.failures.size(), 1);
            EXPECT_EQ(w.failures[0], c.failure);
        } else {
            EXPECT_TRUE(w.failures.isEmpty()) << w.failures.join("\n").toStdString();
        }
    }
}

// "Save as" replaces the companion too: an existing "<target>.mp4" asks like an
// existing target, and a No keeps it.
TEST(EditorWindow, SaveAsAsksBeforeReplacingAnExistingVideoOfTheTarget) {
    ewt::Window w;
    Sox(w.File("take.wav"), 0.5);
    std::ofstream(w.File("take.mp4")) << "video";
    // Only the video of the target exists and copy.wav does not, so the question can come from the
    // video alone.
    std::ofstream(w.File("copy.mp4")) << "the user's video";
    w.Open("take.wav");
    ASSERT_TRUE(w.edit->core()->hasVideo);
    w.answer = false;
    w.typedName = "copy";
    w.edit->saveAction->trigger();
    Pump(50);
    ASSERT_EQ(w.asked.size(), 1);
    EXPECT_EQ(w.asked[0], "File exists|File Exists, Overwrite ?");
    EXPECT_EQ(Bytes(w.File("copy.mp4")), "the user's video");
    EXPECT_FALSE(QFileInfo::exists(w.QPath("copy.wav")));
}

// "Delete file" takes the video beside a recording only: deleting "take.zpl"
// keeps "take.mp4", the video of "take.wav".
TEST(EditorWindow, DeleteTakesOnlyARecordingsOwnVideo) {
    struct Case {
        const char* deleted;
        bool videoGone;
    } cases[] = {{"take.zpl", false}, {"take.wav", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        ewt::Window w;
        Sox(w.File("take.wav"), 0.3);
        Sox(w.File("other.wav"), 0.3);
        std::ofstream(w.File("take.mp4")) << "video of take.wav";
        ewt::WritePlaylist(w.File("take.zpl"), {w.QPath("other.wav")});
        w.Open("other.wav");
        // The three rows are take.wav, other.wav and take.zpl.
        ASSERT_TRUE(ViewFilled(*w.edit, 3));   // the video is not listed
        w.edit->fileView->selectionModel()->select(
            w.edit->fileModel()->index(w.QPath(c.deleted)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Points the trashcan at the file view, so that it deletes the selected file and not
        // playlist rows.
        w.edit->focusView = 0;
        w.edit->trashcanAction->trigger();
        Pump(30);
        EXPECT_FALSE(QFileInfo::exists(w.QPath(c.deleted)));
        EXPECT_EQ(QFileInfo::exists(w.QPath("take.mp4")), !c.videoGone);
        if (!c.videoGone) { EXPECT_EQ(Bytes(w.File("take.mp4")), "video of take.wav"); }
    }
}

// A drop adds only what the player can play and what a playlist item can hold;
// the rest is named in one box, and the playlist on disk reads back whole.
TEST(EditorWindow, ADropTakesOnlyPlayableFilesWithPathsThatFit) {
    ewt::Window w;
    Sox(w.File("one.wav"), 0.3);
    Sox(w.File("two.wav"), 0.4);
    std::ofstream(w.File("notes.txt")) << "not audio";
    // Has the right extension but no audio in it, so a check of the name alone would let it in.
    std::ofstream(w.File("fake.wav")) << "not audio either";
    const std::string deep = "files/" + std::string(100, 'd') + "/" + std::string(100, 'e');
    QDir().mkpath(QString::fromStdString(w.dir.File(deep)));
    // The three long parts with their separators and extension make 266 characters, enough to pass
    // the limit of 255 bytes whatever the temporary folder is called. Each single part stays short
    // enough for a file name.
    const std::string longPath = w.dir.File(deep + "/" + std::string(60, 'l') + ".wav");
    ASSERT_GE(longPath.size(), 256u);
    Sox(longPath, 0.3);
    ewt::WritePlaylist(w.File("show.zpl"), {w.QPath("one.wav")});
    w.Open("show.zpl");
    ASSERT_EQ(w.edit->core()->items().size(), 1u);
    // The one good file sits between refused ones, so a drop that gave up at the first refusal
    // would miss it.
    w.edit->filesdropped({QUrl::fromLocalFile(w.QPath("notes.txt")), QUrl::fromLocalFile(w.QPath("two.wav")),
                          QUrl::fromLocalFile(QString::fromStdString(longPath)),
                          QUrl::fromLocalFile(w.QPath("fake.wav"))});
    EXPECT_EQ(RowTexts(*w.edit), QStringList({"one.wav", "two.wav"}));
    ASSERT_EQ(w.failures.size(), 1);
    for (const QString& refused :
         {w.QPath("notes.txt"), QString::fromStdString(longPath), w.QPath("fake.wav")})
        EXPECT_TRUE(w.failures[0].contains(refused)) << w.failures[0].toStdString();
    const auto stored = ReadPlaylist(w.QPath("show.zpl"));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].file, "two.wav");
    // A playlist made from the file view refuses a path that does not fit.
    w.failures.clear();
    // Opening takes a path relative to the "files/" folder, so those six characters are cut off
    // the front.
    w.Open(deep.substr(6) + "/" + std::string(60, 'l') + ".wav");
    w.edit->fileView->selectionModel()->select(
        w.edit->fileModel()->index(QString::fromStdString(longPath)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w.typedName = "long";
    Trigger(w.edit->createPlaylistAction);
    ASSERT_EQ(w.failures.size(), 1);
    EXPECT_TRUE(w.failures[0].startsWith("File error|A playlist item's path holds 255 bytes at most"));
    EXPECT_TRUE(QDir(QString::fromStdString(w.dir.File(deep))).entryList({"*.zpl"}).isEmpty());
}

// The window is made without a video hook. The render then writes the sound only, and having no
// muxer is not an error: renderVideo called directly returns an empty text.
TEST(EditorWindow, RenderWithoutAMuxerMakesNoVideo) {
    ewt::Window w;
    Sox(w.File("take.wav"), 0.5);
    std::ofstream(w.File("take.mp4")) << "video";
    w.Open("take.wav");
    w.typedName = "take_final";
    Trigger(w.edit->renderAction);
    EXPECT_EQ(SoxFrames(w.File("take_final.wav")), 4000);
    EXPECT_TRUE(w.edit->renderVideo(w.QPath("take_final.wav")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(w.QPath("take_final.mp4")));
    EXPECT_FALSE(QFileInfo::exists(w.QPath("take_final.aac")));
}

// Works in both directions: the player moves the selection and the shown item, and a new selection
// is announced through NewPlaylistStart. The announcement must come once and not bounce back and
// forth.
TEST(EditorWindow, PlaylistSelectionFollowsAndLeadsTheLivePlayer) {
    ewt::Window w;
    Sox(w.File("a.wav"), 0.3);
    Sox(w.File("b.wav"), 0.6);
    ewt::WritePlaylist(w.File("p.zpl"), {w.QPath("a.wav"), w.QPath("b.wav")});
    w.Open("p.zpl");
    QSignalSpy starts(w.edit.get(), &Edit::NewPlaylistStart);
    w.edit->PlayListFileNrUpdated(1);
    EXPECT_EQ(w.edit->core()->currentIndex(), 1);
    EXPECT_EQ(w.edit->core()->currentItemPath(), w.QPath("b.wav"));
    ASSERT_EQ(starts.count(), 1);
    EXPECT_EQ(starts[0][0].toInt(), 1);
    // While the editor plays, a selection does not change the shown item.
    w.edit->core()->playing = true;
    w.edit->Playlistview->setCurrentIndex(w.edit->playlistModel()->index(0, 0));
    EXPECT_EQ(w.edit->core()->currentIndex(), 1);
    EXPECT_EQ(starts.count(), 1);
    w.edit->core()->playing = false;
    // The playlist has two items, so 0 and 1 are the valid numbers.
    w.edit->PlayListFileNrUpdated(7);   // past the end: nothing
    EXPECT_EQ(w.edit->core()->currentIndex(), 1);
}

TEST(EditorWindow, BrowsePathFollowsFilesAndFolders) {
    ewt::Window w;
    Sox(w.File("a.wav"), 0.3);
    QDir().mkpath(w.QPath("Takes.2024"));
    QDir().mkpath(w.QPath("other"));
    w.Open("a.wav");
    // The path built from an empty name ends in a slash, while the browse folder is kept without
    // one.
    EXPECT_EQ(w.edit->browseFolder, w.QPath("").chopped(1));
    // A folder without the current file becomes the current path; the file stays loaded.
    w.edit->SetBrowsePath(w.QPath("other"));
    EXPECT_EQ(w.edit->browseFolder, w.QPath("other"));
    EXPECT_EQ(w.edit->currentPath, w.QPath("other"));
    EXPECT_EQ(w.edit->core()->items().size(), 1u);
    // A last component with a dot counts as a file: its parent is shown.
    w.edit->SetBrowsePath(w.QPath("Takes.2024"));
    EXPECT_EQ(w.edit->browseFolder, w.QPath("").chopped(1));
    // The path was taken for a file, and as such it cannot be loaded, so the editor is empty
    // afterwards.
    EXPECT_TRUE(w.edit->core()->items().empty());
    // Without a path the view falls back to the user's music folder.
    w.edit->SetBrowsePath(QString());
    EXPECT_EQ(w.edit->browseFolder, QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
}

TEST(EditorWindow, DeletingTheShownFileEmptiesTheEditor) {
    ewt::Window w;
    Sox(w.File("a.wav"), 0.3);
    Sox(w.File("b.wav"), 0.3);
    w.Open("a.wav");
    ASSERT_TRUE(ViewFilled(*w.edit, 2));
    // Opening files may already have recorded entries; after this, an empty one can only come from
    // the deletion.
    w.played.clear();
    w.edit->fileView->selectionModel()->select(
        w.edit->fileModel()->index(w.QPath("a.wav")),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w.edit->trashcanAction->trigger();
    EXPECT_TRUE(Settle([&] { return w.played.contains(QString()); }));
    EXPECT_FALSE(QFileInfo::exists(w.QPath("a.wav")));
    EXPECT_TRUE(QFileInfo::exists(w.QPath("b.wav")));
}

TEST(EditorWindow, TheFileViewsSortIsKept) {
    ewt::Window w;
    // Column 3 of QFileSystemModel is the date of change, so a new editor lists the newest files
    // first.
    EXPECT_EQ(w.edit->fileView->header()->sortIndicatorSection(), 3);
    EXPECT_EQ(w.edit->fileView->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    w.edit->fileView->sortByColumn(0, Qt::AscendingOrder);
    // A new editor object has to pick up the order from where the old one stored it.
    w.Reopen();
    EXPECT_EQ(w.edit->fileView->header()->sortIndicatorSection(), 0);
    EXPECT_EQ(w.edit->fileView->header()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST(EditorWindow, SaveAsOverAnExistingFileAsksAndReplacesTheFileAndItsVideo) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "Ok" : "Cancel");
        ewt::Window w;
        Sox(w.File("take.wav"), 1.0);
        Sox(w.File("old.wav"), 0.2);
        std::ofstream(w.File("old.mp4")) << "old video";
        w.Open("take.wav");
        w.Select(0, 4000);
        w.edit->core()->delAction.trigger();
        ASSERT_TRUE(Settle([&] { return SoxFrames(w.File("take.wav")) == 4000; }));
        Pump(30);
        // Written only after the edit, because a video beside the file while it is loaded would
        // block the deletion above.
        std::ofstream(w.File("take.mp4")) << "new video";
        w.edit->core()->hasVideo = true;
        const std::string oldBytes = Bytes(w.File("old.wav"));
        w.answer = ok;
        w.typedName = "old";
        w.edit->saveAction->trigger();
        Pump(50);
        ASSERT_EQ(w.asked.size(), 1);
        EXPECT_EQ(w.asked[0], "File exists|File Exists, Overwrite ?");
        if (ok) {
            EXPECT_EQ(SoxFrames(w.File("old.wav")), 4000);
            EXPECT_TRUE(Bytes(w.File("old.mp4")) == "new video");
            // 8000 frames is the full second again, as the edit now lives in old.wav. After Cancel
            // the file keeps its 4000 edited frames and can still be undone.
            EXPECT_EQ(SoxFrames(w.File("take.wav")), 8000);   // its pre-edit audio back
        } else {
            EXPECT_TRUE(Bytes(w.File("old.wav")) == oldBytes);
            EXPECT_TRUE(Bytes(w.File("old.mp4")) == "old video");
            EXPECT_EQ(SoxFrames(w.File("take.wav")), 4000);   // the edit and its history stay
            EXPECT_TRUE(w.edit->core()->undoAction.isVisible() || w.edit->core()->revertAction.isVisible());
        }
    }
}

// Here source and target are one file, so giving the old file its audio back would wipe out the
// edit just saved. The edit must stay, and the history goes because the saved state is the new
// starting point.
TEST(EditorWindow, SaveAsUnderTheCurrentNameKeepsTheEditsAndEndsTheHistory) {
    ewt::Window w;
    Sox(w.File("take.wav"), 1.0);
    w.Open("take.wav");
    w.Select(0, 4000);
    w.edit->core()->delAction.trigger();
    ASSERT_TRUE(Settle([&] { return SoxFrames(w.File("take.wav")) == 4000; }));
    Pump(30);
    ASSERT_TRUE(w.edit->core()->revertAction.isVisible());
    w.typedName = "take";
    w.edit->saveAction->trigger();
    Pump(50);
    // The current name counts as an existing file, so the overwrite question is asked here as
    // well.
    ASSERT_EQ(w.asked.size(), 1);
    EXPECT_EQ(SoxFrames(w.File("take.wav")), 4000);
    EXPECT_FALSE(w.edit->core()->undoAction.isVisible());
    EXPECT_FALSE(w.edit->core()->redoAction.isVisible());
    EXPECT_FALSE(w.edit->core()->revertAction.isVisible());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(w.work + "/undo_0.wav")));
}
