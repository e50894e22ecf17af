/*
 * Looks up playlist rows and sorts drags into file drops and row moves. The view decides once,
 * when a drag enters, and keeps the result in acceptingFiles for the move and drop events that
 * follow.
 */
#include "playlist_model.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

int PlaylistModel::FindText(const QString& text) const {
    for (int r = 0; r < rowCount(); ++r)
        if (item(r) && item(r)->text() == text) return r;
    return -1;
}

int PlaylistModel::FindPath(const QString& path) const {
    for (int r = 0; r < rowCount(); ++r)
        if (item(r) && item(r)->data(kPathRole).toString() == path) return r;
    return -1;
}

void DropList::dragEnterEvent(QDragEnterEvent* event) {
    // Reset on each entry, so an earlier drag cannot decide for this one. One matching URL is
    // enough.
    acceptingFiles = false;
    const QMimeData* mime = event->mimeData();
    if (mime && mime->hasFormat("text/uri-list") && mime->hasUrls()) {
        for (const QUrl& url : mime->urls()) {
            const QString text = url.toString();
            if (text.endsWith(".wav", Qt::CaseInsensitive) || text.endsWith(".zpl", Qt::CaseInsensitive))
                acceptingFiles = true;
        }
    }
    if (acceptingFiles) event->acceptProposedAction();
    else QListView::dragEnterEvent(event);
}

void DropList::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptingFiles) return;
    QListView::dragMoveEvent(event);
}

void DropList::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    // The signal carries all URLs of the drop, not just the .wav and .zpl ones; the receiver has
    // to pick.
    if (mime && mime->hasUrls()) emit filesdropped(mime->urls());
    if (!acceptingFiles) QListView::dropEvent(event);
    else event->acceptProposedAction();
}
