/*
 * Adapts Qt's file system model to a filtered list whose names are shown for editing without their
 * last extension. data() strips the extension for the editor and setData() puts it back, so the
 * two must agree on where the name ends.
 */
#include "file_view_model.h"

#include <QFileIconProvider>
#include <QFileInfo>

QString VideoCompanionPath(const QString& file) {
    const QFileInfo info(file);
    return info.absolutePath() + "/" + info.completeBaseName() + ".mp4";
}

fileview::fileview(QObject* parent) : QFileSystemModel(parent) {
    videoIcon = QFileIconProvider().icon(QFileInfo("*.mp4"));
    if (videoIcon.isNull()) videoIcon = QIcon(":/mime_video");
    // The base model is read-only by default and would refuse the renames.
    setReadOnly(false);
    setFilter(QDir::Files);
    setNameFilters({"*.wav", "*.bwf", "*.zpl"});
    setNameFilterDisables(false);   // hidden, not shown disabled
}

QVariant fileview::data(const QModelIndex& index, int role) const {
    if (index.isValid() && index.column() == 0) {
        if (role == Qt::EditRole) return fileInfo(index).completeBaseName();
        if (role == Qt::DecorationRole && QFileInfo::exists(VideoCompanionPath(filePath(index))))
            return videoIcon;
    }
    return QFileSystemModel::data(index, role);
}

bool fileview::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0)
        return QFileSystemModel::setData(index, value, role);
    // Only the last extension is split off: "a.b.wav" is edited as "a.b", and typing "c" renames
    // it to "c.wav", which still passes the name filters.
    const QString suffix = fileInfo(index).suffix();
    const QString name = value.toString();
    // An unchanged name is no rename (the base model would report one).
    if (name.isEmpty() || name == fileInfo(index).completeBaseName()) return false;
    return QFileSystemModel::setData(index, suffix.isEmpty() ? name : name + "." + suffix, role);
}
