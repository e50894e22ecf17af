#pragma once
// matrixSelection: the channel matrix of the audio I/O dialog. One row per device
// channel, one column per stream channel; a mark connects them and is exclusive in
// its row and in its column.
//
// Threads: a widget; GUI thread only.

#include <QItemSelection>
#include <QPixmap>
#include <QStringList>
#include <QTableWidget>

#include "binding/devices/audio_device.h"

class matrixSelection : public QTableWidget {
    Q_OBJECT
public:
    explicit matrixSelection(QWidget* parent = nullptr);

    QPixmap selectedPixmap;   // "theme:Selected" at 24 x 24: the mark
    QPixmap blankPixmap;   // 1 x 1: a cell unmarked after a change
    int IorO = 0;   // 0 input, 1 output

    // Marked cells as (row, column), row by row.
    QList<QPair<int, int>> MarkedCells() const;
    bool IsMarked(int row, int column) const;

public slots:
    // Rows are AudioChannels; the caller has set the columns and their labels.
    void InitAudioIO(QStringList AudioChannels, ZenuAudioDevice selected, int IorO);
    void check(int row, int column);
    void newselection(QItemSelection selected, QItemSelection deselected);

signals:
    void newSelectionAccepted();

private:
    void MakeCell(int row, int column, bool marked);
    void SetMark(int row, int column, bool marked);
};
