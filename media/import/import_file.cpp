/*
 * Asks in a modal dialog what to do with one file and carries out the choice. AskImport prepares
 * the widgets and runs exec(), whose code is 0 for cancelled or failed, 1 for converted to a
 * recording and 2 for the FT choice. Before ending the dialog with done(), the button handlers
 * leave the outcome in result_ and source_, and a failed conversion also fills failure_.
 */
#include "import_file.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "kit/globals.h"

ImportFile::ImportFile(QWidget* parent) : QDialog(parent) {
    setObjectName("ImportFile");
    resize(356, 462);
    auto* outer = new QVBoxLayout(this);
    frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMidLineWidth(1);
    outer->addWidget(frame);
    auto* inner = new QVBoxLayout(frame);
    labelFilename = new QLabel(frame);
    labelFilename->setObjectName("labelFilename");
    QFont bold = labelFilename->font();
    bold.setBold(true);
    labelFilename->setFont(bold);
    labelFilename->setAlignment(Qt::AlignCenter);
    labelFilename->setWordWrap(true);
    label = new QLabel(frame);
    label->setObjectName("label");
    label->setAlignment(Qt::AlignCenter);
    progressBar = new QProgressBar(frame);
    progressBar->setObjectName("progressBar");
    pushButton_PLAYEDIT = new QPushButton(frame);
    pushButton_PLAYEDIT->setObjectName("pushButton_PLAYEDIT");
    pushButton_FT = new QPushButton(frame);
    pushButton_FT->setObjectName("pushButton_FT");
    Cancel = new QPushButton(frame);
    Cancel->setObjectName("Cancel");
    // Keeps Cancel from becoming the default button that Enter presses when it takes the focus.
    Cancel->setAutoDefault(false);
    for (QWidget* w : {static_cast<QWidget*>(labelFilename), static_cast<QWidget*>(label),
                       static_cast<QWidget*>(progressBar), static_cast<QWidget*>(pushButton_PLAYEDIT),
                       static_cast<QWidget*>(pushButton_FT), static_cast<QWidget*>(Cancel)})
        inner->addWidget(w);
    setWindowTitle(tr("Audio file import"));
    label->setText(tr("What do you want to do ?"));
    pushButton_PLAYEDIT->setText(tr("Import to Recordings"));
    pushButton_FT->setText(tr("Import for FT"));
    Cancel->setText(tr("Cancel"));
    // Connects the on_<object name>_<signal> slots by name, so the children and their object names
    // must exist by now. Renaming one without its slot leaves the button dead.
    QMetaObject::connectSlotsByName(this);

    QRect def(QPoint(0, 0), size());
    if (parentWidget()) def.moveCenter(parentWidget()->geometry().center());
    // Read once here and applied at each show, so a size saved on close takes effect with the next
    // dialog object, not this one.
    storedRect_ = appSettings ? appSettings->value("Geometry/ImportFile", def).toRect() : def;
    if (storedRect_.top() < 20) storedRect_.setTop(20);
    setSizeGripEnabled(true);
    pushButton_FT->hide();
}

int ImportFile::AskImport(const QString& filePath, const QString& recordFolder, bool ftAllowed) {
    source_ = QFileInfo(filePath);
    // A starting value only; the button handlers replace or clear it.
    result_ = recordFolder;
    failure_.clear();
    labelFilename->setText(source_.fileName());
    static const QStringList kAudio = {"wav", "mus", "mp2", "mp3", "bwf"};
    // Goes by the last extension in any case: "Take.WAV" counts as audio. For "notes.txt" the
    // recording button is hidden, which leaves Cancel and, if allowed, FT.
    audio_ = kAudio.contains(source_.suffix(), Qt::CaseInsensitive);
    setWindowTitle(audio_ ? tr("Audio file import") : tr("File import"));
    progressBar->hide();
    pushButton_FT->setVisible(ftAllowed);
    pushButton_PLAYEDIT->setVisible(audio_);
    return exec();
}

void ImportFile::on_pushButton_PLAYEDIT_clicked() {
    progressBar->show();
    progressBar->reset();
    const QString source = source_.absoluteFilePath();
    QString out;
    if (liveLib) {
        // Connected for this one conversion, so that others run by the same library object do not
        // move this bar.
        const QMetaObject::Connection c =
            connect(liveLib, &CLiveLib::convertProgress, progressBar, &QProgressBar::setValue);
        out = liveLib->ConvertToRecording(source);
        disconnect(c);
    }
    // The source path back means nothing was brought into the recording folder,
    // unless the file lies there already under its own name.
    const bool inPlace =
        liveLib && QFileInfo(liveLib->recordFolder + "/" + source_.fileName()).absoluteFilePath() == source;
    if (out.isEmpty() || (out == source && !inPlace)) {
        result_.clear();
        source_ = QFileInfo();
        failure_ = tr("\"%1\" holds no audio that can be imported.").arg(QFileInfo(source).fileName());
        QMessageBox box(QMessageBox::Warning, tr("Audio file import"), failure_, QMessageBox::Ok, this);
        prepareMessageBox(&box);
        box.exec();
        done(0);
        return;
    }
    result_ = out;
    source_ = QFileInfo(out);
    done(1);
}

void ImportFile::on_pushButton_FT_clicked() {
    // Hands on the file's own path with no conversion.
    result_ = source_.absoluteFilePath();
    source_ = QFileInfo(result_);
    done(2);
}

void ImportFile::on_Cancel_clicked() {
    result_.clear();
    source_ = QFileInfo();
    done(0);
}

void ImportFile::showEvent(QShowEvent* event) {
    restoreGeometryOnScreen(this, storedRect_);
    QDialog::showEvent(event);
    // Comes after the geometry is restored, because the fit depends on the label's final width.
    fitLabel(labelFilename);
}

void ImportFile::closeEvent(QCloseEvent* event) {
    if (appSettings) appSettings->setValue("Geometry/ImportFile", geometry());
    QDialog::closeEvent(event);
}

void ImportFile::fitLabel(QLabel* label) {
    if (!label || label->text().isEmpty() || label->isHidden()) return;
    // Drops the size set by an earlier fit, so the text is measured in the label's own font and
    // does not shrink further at each show.
    label->setStyleSheet(QString());
    const int w = label->fontMetrics().horizontalAdvance(label->text());
    if (w <= 0 || label->width() >= w) return;
    // Fixed-point scale in 1/256. A width of 200 for a text of 400 gives 128, and 16 pixels become
    // 128 * 16 / 256 = 8. At a width of 100 the product is 1024, below 1792 = 7 * 256, so the
    // floor of 7 applies. The check above keeps w from being zero.
    const int ratio = label->width() * 256 / w;
    // pixelSize() is -1 for a font set in points; QFontInfo then gives the size really used.
    const int p =
        label->font().pixelSize() > 0 ? label->font().pixelSize() : QFontInfo(label->font()).pixelSize();
    const int s = ratio * p < 1792 ? 7 : ratio * p / 256;
    // A font already at or below the floor is left alone, so the fit never enlarges the text.
    if (s < p) label->setStyleSheet(QStringLiteral("QLabel{font: normal %1px; } ").arg(s));
}
