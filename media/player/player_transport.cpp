// The player's transport: play modes, the play and stop buttons, the reports of
// the live panel, the position display, the play level and the key commands.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

#include "player.h"
#include "kit/globals.h"
#include "player_row.h"

namespace {

// The key command codes of the shell's key routing.
enum KeyCode {
    kPlayPause = 2,
    kPlayStopKey = 3,
    kStop = 4,
    kVolumeUp = 12,
    kVolumeDown = 13,
    kPrevious = 14,
    kNext = 15,
};

}   // namespace

// Flips between playing and paused. playing_ changes before the signal goes out, so a
// PlayerStopped that answers PlayerStop finds it false and neither rewinds nor loops. That is how
// a pause keeps position_ for the next PlayerPlay.
void Player::toggle() {
    if (playing_) {
        playing_ = false;
        emit PlayerStop();
    } else {
        // No file the live panel accepted: nothing could play.
        if (currentFile_.isEmpty()) return;
        playing_ = true;
        emit PlayerPlay(position_);
    }
}

// fromSignal tells that something other than PlayButton caused the change. On its own press a
// checkable button flips its checked state itself at release, so setting it here as well would
// leave it reversed.
void Player::buttonFace(bool fromSignal) {
    PlayButton->setStyleSheet(playing_ ? "image: url(:/EditPause);" : "image: url(:/EditPlay);");
    if (fromSignal) PlayButton->setChecked(playing_);
}

// Stores the mode as well as choosing the cursor: on_PlayButton_pressed restores the user's mode
// through it, and a call with playmode_ itself just refreshes the cursor after playing_ changed.
void Player::updateCursor(int mode) {
    playmode_ = mode;
    for (QTableWidget* t : {PlayerTable, PinnedTable}) {
        // A single press plays nothing in PlayDoubleClick, hence the ordinary cursor. PlayOnHit
        // keeps the play cursor even during play, because a press there starts over instead of
        // stopping.
        if (mode == PlayDoubleClick) t->viewport()->unsetCursor();
        else t->viewport()->setCursor(playing_ && mode != PlayOnHit ? stopCursor_ : playCursor_);
    }
}

void Player::PlayCurrent(int mode) {
    switch (mode) {
    case PlayStop:
    case PlayLoop:
        rewind();
        toggle();
        break;
    case PlayPause: toggle(); break;
    // A hit during play starts over, so playing_ is set rather than flipped. As toggle is
    // bypassed, its check for an accepted file has to be made here too.
    case PlayOnHit:
        if (currentFile_.isEmpty()) break;
        playing_ = true;
        rewind();
        emit PlayerPlay(position_);
        break;
    default: break;
    }
    QObject* s = sender();
    buttonFace(s && s != PlayButton);
}

void Player::on_itemPlayerPressed(QTableWidgetItem*) {
    PlayCurrent(playmode_);
    updateCursor(playmode_);
}

// PlayCurrent has no case for PlayDoubleClick, so the double press is handled as PlayStop while
// playmode_ keeps the user's choice.
void Player::on_itemPlayerDoublePressed(QTableWidgetItem*) {
    const int mode = playmode_;
    PlayCurrent(mode == PlayDoubleClick ? PlayStop : mode);
    QObject* s = sender();
    buttonFace(s && s != PlayButton);
    updateCursor(mode);
}

// Pauses or resumes whatever the chosen mode. playmode_ holds PlayPause while toggle's signals
// run, and updateCursor(mode) puts the chosen mode back.
void Player::on_PlayButton_pressed() {
    const int mode = playmode_;
    playmode_ = PlayPause;
    toggle();
    QObject* s = sender();
    buttonFace(s && s != PlayButton);
    updateCursor(mode);
}

void Player::on_StopButton_pressed() {
    if (playing_) {
        rewind();
        toggle();
        QObject* s = sender();
        buttonFace(s && s != PlayButton);
    }
    // A paused file goes back to its beginning too.
    rewind();
    updateCursor(playmode_);
}

// The cast relies on the type check. Selecting the file already in currentFile_ leaves play alone.
// A new path goes to requestedFile_ and out with NewPlayFile; currentFile_ is not set here,
// because toggle takes it to mean an accepted file.
void Player::on_currentPlayerItemChanged(QTableWidgetItem* current, QTableWidgetItem*) {
    if (!current || current->type() != QTableWidgetItem::UserType) return;
    const QString path = static_cast<playerWidgetItem*>(current)->path();
    if (path == currentFile_) return;
    if (playing_) emit PlayerStop();
    playing_ = false;
    rewind();
    buttonFace(true);
    requestedFile_ = path;
    emit NewPlayFile(path);
}

// After toggle or a hit playing_ is already true, and only the cursor is refreshed. Otherwise the
// start came from elsewhere and the button and state follow it.
void Player::PlayerStarted() {
    if (!playing_) {
        PlayButton->setStyleSheet("image: url(:/EditPause);");
        PlayButton->setChecked(true);
        playing_ = true;
    }
    updateCursor(playmode_);
}

void Player::PlayerStopped() {
    if (playing_) {
        rewind();
        PlayButton->setStyleSheet("image: url(:/EditPlay);");
        PlayButton->setChecked(false);
        playing_ = false;
        // playing_ must be false by now: PlayCurrent flips it through toggle, which would
        // otherwise send PlayerStop instead of starting the next round. A hidden player does not
        // loop.
        if (playmode_ == PlayLoop && isVisible()) PlayCurrent(PlayLoop);
    }
    updateCursor(playmode_);
}

void Player::newPlayingSample(int ms) {
    // With play off and a negative position_, a late report is dropped and cannot move the
    // position.
    if (playing_ || position_ >= 0) position_ = ms;
    showPosition();
}

void Player::redrawPlay() { showPosition(); }

void Player::showPosition() {
    const qint64 p = position_ < 0 ? 0 : position_;
    // 75250 ms gives 1 minute, 15 seconds and 250 ms, shown as "1:15.250"; a negative position
    // shows as zero.
    playcounter->setText(QStringLiteral("%1:%2.%3")
                             .arg(p / 60000)
                             .arg((p / 1000) % 60, 2, 10, QLatin1Char('0'))
                             .arg(p % 1000, 3, 10, QLatin1Char('0')));
}

void Player::selectPlayMode(QAction* sel) { updateCursor(sel ? sel->data().toInt() : playmode_); }

void Player::on_PlayLevel_valueChanged(int) { levelChanged(); }

void Player::on_SoloButton_stateChanged(int) { levelChanged(); }

void Player::levelChanged() {
    const bool solo = SoloButton->isChecked();
    const double level = double(PlayLevel->value());
    if (liveLib) {
        liveLib->solo = solo;
        liveLib->playLevelDb = level;
        if (liveLib->engine.load()) LivelibSetPlayerGain(&liveLib->engineSlot, level, level, solo);
    }
    showLevelTip();
    showLevelBubble(PlayLevel, levelBubble_, level);
}

void Player::showLevelTip() {
    PlayLevel->setToolTip(tr("Play level\n%1 dB").arg(double(PlayLevel->value()), 3, 'f', 0));
}

void Player::showLevelBubble(QSlider* slider, QLabel* label, double level) {
    // -12 shows as "-12 dB", -12.5 keeps its one decimal.
    const bool whole = level == double(qint64(level));
    label->setText(QStringLiteral("%1 dB").arg(level, 0, 'f', whole ? 0 : 1));
    QPoint at = slider->mapToGlobal(QPoint(0, 0));
    at += QPoint((slider->width() - label->width()) / 2, (slider->height() - label->height()) / 2);
    const int span = slider->maximum() - slider->minimum();
    // Moves the label from the slider's middle to its handle, and avoids dividing by an empty
    // range. With range 0 to 100, height 200 and position 75 the shift is 25 * 164 / 100 = 41
    // pixels up.
    if (span > 0)
        at.ry() -=
            (slider->sliderPosition() - slider->minimum() - span / 2) * int(slider->height() * 0.82) / span;
    at.ry() -= int(label->height() * 1.4);
    // Above the top edge the label is held at 0 and moved one width to the left, so that it does
    // not cover the handle.
    if (at.y() < 0) {
        at.setY(0);
        at.rx() -= label->width();
    }
    // move() takes the parent's coordinates, or global ones for a label without a parent.
    label->move(label->parentWidget() ? label->parentWidget()->mapFromGlobal(at) : at);
    label->setStyleSheet(
        QStringLiteral("color: black; font-size: %1px; background-color:none; border: none; ")
            .arg(int(label->height() * 0.4)) +
        "image: url(:/sliderValueUp);");
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    if (isVisible()) {
        label->raise();
        label->show();
        bubbleTimer_->start();
    }
}

// The first table with a selection takes the step, even when it is at its end: from row 0 a step
// of -1 changes nothing and does not go on to the other table.
void Player::stepSelection(int delta) {
    for (QTableWidget* t : {PlayerTable, PinnedTable}) {
        if (t->selectedItems().isEmpty()) continue;
        const int row = t->currentRow() + delta;
        if (row >= 0 && row < t->rowCount()) t->setCurrentCell(row, 0);
        return;
    }
}

// Returns 1 when the command or key was used, 0 when it was not, and -1 while a text field has the
// focus, so that typing does not start or stop play.
int Player::KeyCommand(int command, QKeyEvent* event) {
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()))
        if (!edit->isHidden()) return -1;
    switch (command) {
    case kPlayPause:
    case kPlayStopKey: on_PlayButton_pressed(); return 1;
    case kStop: on_StopButton_pressed(); return 1;
    // The slider limits the value to its range, and a real change reaches levelChanged through
    // valueChanged.
    case kVolumeUp: PlayLevel->setValue(PlayLevel->value() + 1); return 1;
    case kVolumeDown: PlayLevel->setValue(PlayLevel->value() - 1); return 1;
    case kPrevious: stepSelection(-1); return 1;
    case kNext: stepSelection(1); return 1;
    default: break;
    }
    if (!event) return 0;
    // The key code alone: a row key with modifiers is left to the row's own shortcut.
    const QKeySequence keys(event->key());
    // The first matching row wins, with PlayerTable searched before PinnedTable.
    for (QTableWidget* t : {PlayerTable, PinnedTable})
        for (int r = 0; r < t->rowCount(); ++r)
            if (playerWidgetItem* row = rowItem(t, r))
                if (!row->shortcutKeys().isEmpty() && row->shortcutKeys() == keys) {
                    row->on_iconButton();
                    return 1;
                }
    return 0;
}

void Player::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) {
            // The undo comes first, so whoever handles editingFinished reads the text after it.
            edit->undo();
            emit edit->editingFinished();
        }
        return;
    }
    QDialog::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control || event->key() == Qt::Key_Alt)
        updateCursor(playmode_);
}
