#pragma once
// The question asked for a file that reached the program and is neither a station
// link, a phonebook nor a backup: import it into the recording folder (MPEG audio
// is decoded into a WAV recording, with a progress bar), take it for FT, or cancel.
// Made, asked once and deleted by its caller.
//
// Threads: GUI thread only; the conversion runs inside the button's slot.

#include <QDialog>
#include <QFileInfo>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class ImportFile : public QDialog {
    Q_OBJECT
public:
    explicit ImportFile(QWidget* parent = nullptr);

    // 0 cancelled, closed or nothing imported; 1 imported into the recordings;
    // 2 chosen for FT.
    int AskImport(const QString& filePath, const QString& recordFolder, bool ftAllowed);
    // After AskImport: for 1 the imported recording, for 2 the source; empty after
    // Cancel or a failed import; the recording folder when the window was closed.
    QString resultPath() const { return result_; }
    // Why the last import brought nothing in; empty when it did.
    QString failureText() const { return failure_; }
    bool isAudio() const { return audio_; }
    static void fitLabel(QLabel* label);

    QLabel* fileLabel() const { return labelFilename; }
    QProgressBar* progress() const { return progressBar; }
    QPushButton* importButton() const { return pushButton_PLAYEDIT; }
    QPushButton* ftButton() const { return pushButton_FT; }
    QPushButton* cancelButton() const { return Cancel; }

public slots:
    void on_Cancel_clicked();
    void on_pushButton_PLAYEDIT_clicked();
    void on_pushButton_FT_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QFrame* frame;
    QLabel* labelFilename;
    QLabel* label;
    QProgressBar* progressBar;
    QPushButton* pushButton_PLAYEDIT;
    QPushButton* pushButton_FT;
    QPushButton* Cancel;
    QRect storedRect_;
    bool audio_ = false;
    QFileInfo source_;
    QString result_;
    QString failure_;
};
