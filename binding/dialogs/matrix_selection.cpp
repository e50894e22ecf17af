/*
 * Shows which device channel feeds which stream channel and lets a click change it. The mark
 * itself is the selected state of the table item; the label in the same cell only draws it, so
 * both are changed together in SetMark. InitAudioIO fills the table from the device's channel
 * names, check() then edits it, and listeners read the result through MarkedCells after
 * newSelectionAccepted.
 */
#include "binding/dialogs/matrix_selection.h"

#include <QHeaderView>
#include <QLabel>

matrixSelection::matrixSelection(QWidget* parent) : QTableWidget(parent) {
    IorO = 0;
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The marks are the selection; a click must not move it before check() sees it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setRowCount(0);
    setColumnCount(0);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(this, &QTableWidget::cellPressed, this, &matrixSelection::check);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &matrixSelection::newselection);
    setIconSize(QSize(24, 24));
    selectedPixmap =
        QPixmap("theme:Selected").scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    blankPixmap = QPixmap(1, 1);
    blankPixmap.fill(Qt::transparent);
}

void matrixSelection::MakeCell(int row, int column, bool marked) {
    // The item has to be in the table before SetMark, which looks it up by position and does
    // nothing without one.
    setItem(row, column, new QTableWidgetItem());
    auto* label = new QLabel();
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setCellWidget(row, column, label);
    SetMark(row, column, marked);
}

void matrixSelection::SetMark(int row, int column, bool marked) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) return;
    cell->setSelected(marked);
    if (auto* label = qobject_cast<QLabel*>(cellWidget(row, column)))
        label->setPixmap(marked ? selectedPixmap : blankPixmap);
}

bool matrixSelection::IsMarked(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell && cell->isSelected();
}

QList<QPair<int, int>> matrixSelection::MarkedCells() const {
    QList<QPair<int, int>> cells;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (IsMarked(r, c)) cells.append({r, c});
    return cells;
}

void matrixSelection::InitAudioIO(QStringList AudioChannels, ZenuAudioDevice selected, int io) {
    IorO = io;
    clearContents();
    setRowCount(AudioChannels.size());
    setVerticalHeaderLabels(AudioChannels);
    const int rows = rowCount(), columns = columnCount();
    // A stereo device on a stereo stream has only the one sensible mapping.
    if (rows == 2 && columns == 2) {
        // Only the diagonal gets items. The other two cells stay empty, so check() ignores a press
        // on them and the mapping can't be crossed.
        MakeCell(0, 0, true);
        MakeCell(1, 1, true);
        return;
    }
    if (rows == 1 && columns == 1) MakeCell(0, 0, true);   // made anew below, by name
    // Column j is marked in the row named like the device's j-th selected channel. With rows L, R,
    // C and selected channels C, L the marks are (2,0) and (0,1); columns past the selected
    // channels stay blank.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            MakeCell(i, j, j < selected.channels.size() && selected.channels[j].name == AudioChannels[i]);
}

void matrixSelection::check(int row, int column) {
    if (!item(row, column)) return;
    if (IsMarked(row, column)) {
        SetMark(row, column, false);
    } else {
        // Clears the rest of the column, then the rest of the row. With marks at (0,0) and (1,1)
        // in a full matrix, pressing (0,1) leaves only (0,1).
        for (int r = 0; r < rowCount(); ++r)
            if (item(r, column)) SetMark(r, column, r == row);
        for (int c = 0; c < columnCount(); ++c)
            if (item(row, c)) SetMark(row, c, c == column);
    }
    clearFocus();
    // Sent after both loops, and for a removed mark too, so a listener sees the finished state.
    emit newSelectionAccepted();
}

void matrixSelection::newselection(QItemSelection, QItemSelection) { clearFocus(); }
