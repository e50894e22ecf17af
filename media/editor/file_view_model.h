#pragma once

// The editor's file view model: the sound files (.wav, .bwf) and playlists
// (.zpl) of one folder, files only. Names are edited without their extension,
// which a rename keeps; a file with a video recorded beside it shows the video
// icon.
//
// Threads: GUI thread only (the base model reads the folder on its own thread).

#include <QFileSystemModel>
#include <QIcon>

// The video recorded beside a sound file: same folder, same complete base name, ".mp4".
QString VideoCompanionPath(const QString& file);

class fileview : public QFileSystemModel {
    Q_OBJECT
public:
    explicit fileview(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QIcon videoIcon;
};
