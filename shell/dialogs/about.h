#pragma once
// The about box: name and version, the maker's logo and notice, the build number on a
// click on the product logo, and on every fifth click on the maker's logo a line of
// diagnostic details for support calls. A frameless top-level window; hidden, never
// deleted, between uses. Threads: GUI thread only.

#include <QWidget>

namespace Ui {
class about;
}

class about : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kBuildNumber = "5030";

    about();
    ~about() override;

    void updateTexts();
    // "%1 Dpi/%2 Dpi - Qt %3-%4r %5": physical and logical DPI, Qt, 64 bits, the system.
    QString diagnosticLine() const;
    QString versionText() const;
    QString noticeText() const;
    static int detailClicks();

signals:
    void SwitchToLive();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_Close_clicked();
    void on_ZenuLogo_clicked();
    void on_ORVLogo_clicked();

private:
    Ui::about* ui;
    bool showBuild_ = false;
};
