// Screenshots of every page of the options dialog, for review, and the window's own
// shape: its size, its buttons below the pages.
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "dialog_fixture.h"

namespace {

class OptionsScreens : public zot::OptionsDialog {};

TEST_F(OptionsScreens, EveryPageIsDrawnAndSaved) {
    settings->setValue("Options/eDefaultUser", "");
    settings->setValue("Options/DefaultSipServer", "sip.example.net");
    settings->setValue("Upload/FTP/NrServers", 1);
    settings->setValue("Upload/FTP/Server0", "archive,ftp://archive.example,/in,,");
    Open();
    Show();
    const QString dir = QString(zt::paths::kScreenshotDir);
    ASSERT_TRUE(QDir().mkpath(dir));
    QTabWidget* tabs = W<QTabWidget>("tabWidget");
    ASSERT_EQ(tabs->count(), 5);
    for (int i = 0; i < tabs->count(); ++i) {
        form->selectTab(i);
        QApplication::processEvents();
        const QImage shot = options->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), options->size() * options->devicePixelRatioF());
        // Something is drawn: more than the background's colour.
        bool varied = false;
        const QRgb first = shot.pixel(0, 0);
        for (int y = 0; y < shot.height() && !varied; y += 3)
            for (int x = 0; x < shot.width() && !varied; x += 3) varied = shot.pixel(x, y) != first;
        EXPECT_TRUE(varied) << i;
        const QString file = dir + "/options-" + tabs->tabText(i) + ".png";
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
        // The buttons stay below the pages on every page.
        QPushButton* ok = W<QPushButton>("OK");
        EXPECT_TRUE(ok->isVisible());
        EXPECT_GE(ok->mapTo(options.get(), QPoint(0, 0)).y(),
                  tabs->mapTo(options.get(), QPoint(0, tabs->height())).y());
    }
}

}   // namespace
