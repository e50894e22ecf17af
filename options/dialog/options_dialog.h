#pragma once
// The options dialog's form. OptionsForm builds the form (resources/forms/options)
// into an Options dialog and drives it: every show refills each control from the
// configuration (Options::refresh, then the controls from Options::fields); OK copies
// the controls back into the fields and runs Options::on_OK_clicked, which stores them;
// Cancel copies nothing. The pages: General, Config, Recording, SIP and Upload; the
// Network and Instance pages are removed at set-up, and the sections hidden there still
// carry their members through show and OK. "Load now" and the recording-folder test
// act before OK.
// Thread ownership: the GUI thread only.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Options;
class QEvent;
namespace Ui {
class Options;
}

class OptionsForm : public QObject {
    Q_OBJECT
public:
    // Builds the form into `options` and becomes its child.
    explicit OptionsForm(Options& options);
    ~OptionsForm() override;
    OptionsForm(const OptionsForm&) = delete;
    OptionsForm& operator=(const OptionsForm&) = delete;

    Ui::Options& ui() { return *ui_; }

    // What every show does; provisioning calls it to refresh a visible dialog.
    void refreshControls();
    // Page `tab` when it is one of the pages; otherwise nothing. `object` is not used.
    void selectTab(int tab, const QString& object = QString());
    // The Recording page's index, -1 when it is not in the tab widget.
    int recordingTabIndex() const;
    void retranslate();
    void fillNetworkInterfaces();
    // Options::NewDefaultFolder with the form: the dialog shown with the folder in the
    // Recording page's field and its recording time left.
    void newDefaultFolder(const QString& folder);

    // The controls into Options::fields and the two list editors. False, with the
    // reason, when a value cannot be stored; the fields are then left as they were.
    bool takeControls(QString* refusal);

    // The folder dialog (title, start folder) → chosen folder, empty when cancelled.
    std::function<QString(const QString& title, const QString& start)> chooseFolder;
    // Backup and restore of all data; their buttons stay disabled while unset.
    void setBackupHandlers(std::function<void()> backup, std::function<void()> restore);

public slots:
    void on_OK_clicked();
    void on_Cancel_clicked();
    void on_AutoCallForward_toggled(bool checked);
    void on_ChooseLocation_Log_clicked();
    void on_ChooseLocation_clicked();
    void on_LoadPhonebook_clicked();
    void on_update_config_clicked();
    void on_RecordingComboChanged(int index);
    void on_RecordingFormatChanged();
    void on_FTP_toggled(bool checked);
    void on_AFT_toggled(bool checked);
    void on_DIRA_on_toggled(bool checked);
    void on_FT_toggled(bool checked);
    void on_STORY_on_toggled(bool checked);
    void on_StoryDir_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    // The desktop look's least button height would let the page squeeze the skin swatches
    // below their picture and name; the row keeps the size they ask for.
    void keepSkinSwatchesWhole();
    void connectControls();
    void fillLanguages();
    void fillRecordModes();
    void showServerEntry();
    void showServerList();
    void takeServerEntry();
    void showIdentityEntry();
    void showIdentityList();
    void takeIdentityEntry();
    void fillStoryDestinations();
    void storeGeometry();

    Options& o_;
    std::unique_ptr<Ui::Options> ui_;
    std::function<void()> backup_, restore_;
    bool filling_ = false;   // controls set by the program, not the user
};

// The Options dialog with its form: what the main window creates once at start-up.
Options* createOptionsDialog(QWidget* parent);
// The form of a dialog made by createOptionsDialog, else null.
OptionsForm* optionsForm(Options& options);
// Selects the page (-1: the page last shown) and shows and raises the dialog.
void showOptionsDialog(Options& options, int tab = -1);
