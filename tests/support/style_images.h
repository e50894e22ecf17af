#pragma once
// The images that style sheets name ("url(theme:X)", "url(:/X)"): which of them do
// not load. A name that resolves to nothing draws a blank button without any
// message, so windows are checked for it. GUI thread only.
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace zt {

// Every url(...) in the given style sheets.
inline QStringList StyleSheetImages(const QStringList& sheets) {
    static const QRegularExpression url(QStringLiteral("url\\(\\s*([^)\\s]+)\\s*\\)"));
    QStringList names;
    for (const QString& sheet : sheets) {
        auto it = url.globalMatch(sheet);
        while (it.hasNext()) {
            const QString name = it.next().captured(1);
            if (!names.contains(name)) names << name;
        }
    }
    return names;
}

// The style sheets of a window and all its children.
inline QStringList WidgetStyleSheets(const QWidget* root) {
    QStringList sheets{root->styleSheet()};
    for (const QWidget* w : root->findChildren<QWidget*>()) sheets << w->styleSheet();
    return sheets;
}

// The names among `names` that do not read as an image of some size.
inline QStringList ImagesThatDoNotLoad(const QStringList& names) {
    QStringList missing;
    for (const QString& name : names) {
        QImageReader reader(name);
        const QImage image = reader.read();
        if (image.isNull() || image.width() < 1 || image.height() < 1) missing << name;
    }
    return missing;
}

}   // namespace zt
