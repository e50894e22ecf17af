#include "binding/dialogs/dialog_services.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

void restoreGeometryOnScreen(QWidget* widget, QRect& rect) {
    if (!widget || rect.isNull()) return;
    QScreen* screen = QGuiApplication::screenAt(rect.topLeft());
    if (!screen) return;
    if (rect.width() < 10) rect.setWidth(10);
    if (rect.height() < 10) rect.setHeight(10);
    const QRect area = screen->geometry();
    if (!area.contains(rect)) {
        if (rect.width() > area.width()) rect.setWidth(area.width() / 2);
        if (rect.height() > area.height()) rect.setHeight(area.height() / 2);
        rect.moveCenter(area.center());
    }
    widget->setGeometry(rect);
}

void prepareMessageBox(QMessageBox* box) {
    if (!box) return;
    if (box->buttons().isEmpty()) box->setStandardButtons(QMessageBox::Ok);
    for (QAbstractButton* b : box->buttons())
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QStringList ControlAppFolders(const QString& appName) {
    return {QStringLiteral("/opt/") + appName, QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")};
}

QString FindControlApp(const QString& appName, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo f(QDir(folder).filePath(appName));
        if (f.isFile() && f.isExecutable()) return f.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(appName);
}
