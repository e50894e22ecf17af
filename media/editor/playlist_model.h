#pragma once

// The rows of the editor's playlist view and the view itself. A row's text is
// the item's display name (or its file name), its path sits under kPathRole and
// the index of the editor item it shows under kItemRole (none for a new row), so
// two rows of the same name keep their own items through a reorder. A drag
// inside the list moves rows; files dropped from outside go to filesdropped.
//
// Threads: GUI thread only.

#include <QList>
#include <QListView>
#include <QStandardItemModel>
#include <QUrl>

constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kItemRole = Qt::UserRole + 2;

class PlaylistModel : public QStandardItemModel {
    Q_OBJECT
public:
    explicit PlaylistModel(QObject* parent = nullptr) : QStandardItemModel(parent) {}
    // First row whose text / path equals the argument exactly, or -1.
    int FindText(const QString& text) const;
    int FindPath(const QString& path) const;

public slots:
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
};

class DropList : public QListView {
    Q_OBJECT
public:
    explicit DropList(QWidget* parent = nullptr) : QListView(parent) {}
    ~DropList() override = default;

    bool acceptingFiles = false;   // a drag carrying .wav or .zpl files is over the view

signals:
    void filesdropped(QList<QUrl> urls);

public slots:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
