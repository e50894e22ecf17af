#pragma once

// The name dialog: asks for a file name (a recording, a rename, a copy, a render,
// a playlist), cleans it of the characters file names cannot hold and, for
// recordings, builds the name pattern from a few choices with an example. The
// answer goes out as newText (name, pattern); Cancel only hides the dialog.
//
// Threads: GUI thread only.

#include <functional>

#include <QDialog>
#include <QRect>
#include <QString>

#include "kit/name_request.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Blanks simplified, then \ < > : " / | ? * % ` ' removed; all else stays.
QString CleanFileName(const QString& typed);

class choosename : public QDialog {
    Q_OBJECT
public:
    // An empty format is the editor's mode: the pattern is "%b_%n" and the
    // pattern choices are hidden.
    choosename(QWidget* parent, const QString& title, const QString& label, const QString& name,
               const QString& format);

    Q_INVOKABLE void SetComment(const QString& comment);
    QString format() const { return format_; }
    // The station name shown for "%d" in the example.
    std::function<QString()> stationName;

    QLineEdit* nameEdit() const { return name_; }
    QLabel* exampleLabel() const { return example_; }
    QComboBox* comboBegin() const { return comboBegin_; }
    QComboBox* comboName() const { return comboName_; }
    QComboBox* comboEnd() const { return comboEnd_; }
    QPushButton* okButton() const { return ok_; }

signals:
    void newText(QString name, QString format);
    void hideme();

public slots:
    void on_OK_clicked();
    void on_Cancel_clicked();
    void on_name_textChanged(const QString& text);
    void showExample();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PresetCombos(const QString& format);

    QLabel* status_;
    QLabel* labelName_;
    QLineEdit* name_;
    QFrame* frameFormat_;
    QLabel* example_;
    QLabel* labelBegin_;
    QComboBox* comboBegin_;
    QComboBox* comboName_;
    QComboBox* comboEnd_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QString format_;
};

// Makes the dialog for one request and hands its answer, queued, to `answer` while
// receiver exists. The caller owns it.
choosename* OpenChooseName(QWidget* parent, const QObject* receiver, NameAnswer answer, const QString& title,
                           const QString& label, const QString& comment, const QString& name,
                           const QString& format);
