/*
 * Places dialog windows and finds a helper program, as free functions that share no state. A
 * stored rectangle is corrected in place and applied to the widget, while a first placement is
 * only computed and returned, so the caller has to apply it. The program lookup takes its folders
 * as an argument, which lets a caller pass the standard list or one of its own.
 */
#include "binding/dialogs/dialog_services.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

void restoreGeometryOnScreen(QWidget* widget, QRect& rect) {
    if (!widget || rect.isNull()) return;
    QScreen* screen = QGuiApplication::screenAt(rect.topLeft());
    if (!screen) return;
    // isNull() catches only rectangles with both sides 0, so one of 0 x 300 gets here and becomes
    // 10 x 300.
    if (rect.width() < 10) rect.setWidth(10);
    if (rect.height() < 10) rect.setHeight(10);
    const QRect area = screen->geometry();
    // Runs for a mere overhang too: the size is then kept and only the position is lost to the
    // centre. On a 1920 x 1080 screen, 2000 x 500 becomes 960 x 500.
    if (!area.contains(rect)) {
        if (rect.width() > area.width()) rect.setWidth(area.width() / 2);
        if (rect.height() > area.height()) rect.setHeight(area.height() / 2);
        rect.moveCenter(area.center());
    }
    widget->setGeometry(rect);
}

QRect FirstPlace(const QWidget* window, QSize size, QSizeF share) {
    const QWidget* over = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen) return QRect(QPoint(0, 0), size);
    const QRect area = screen->availableGeometry();
    // The frame the platform draws round it, known once it was shown.
    const QMargins frame = window ? QMargins(window->geometry().left() - window->frameGeometry().left(),
                                             window->geometry().top() - window->frameGeometry().top(),
                                             window->frameGeometry().right() - window->geometry().right(),
                                             window->frameGeometry().bottom() - window->geometry().bottom())
                                  : QMargins();
    const QSize room = area.size().shrunkBy(frame);
    // The default share is -1 x -1, whose negative product leaves `size` as it is. With a share of
    // 0.5 on 1920 x 1040, 800 x 600 grows to 960 x 600.
    size = size.expandedTo(QSize(int(area.width() * share.width()), int(area.height() * share.height())))
               .boundedTo(room);
    QRect r(QPoint(0, 0), size.grownBy(frame));
    r.moveCenter(over && over->isVisible() ? over->frameGeometry().center() : area.center());
    // QRect::right() is left + width - 1, hence the + 1. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow.
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    return r.marginsRemoved(frame);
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
