#pragma once
// Reading Qt Linguist .ts files and checking one against the texts lupdate found in
// the sources: every text there has a finished translation here, and the translation
// keeps what the program fills in or Qt reads (%n arguments, line breaks, HTML tags,
// leading and trailing blanks, the & of an accelerator). Test code, one thread.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <map>
#include <tuple>
#include <vector>

namespace zt {

struct TsMessage {
    QString context, source, comment, translation;
    bool unfinished = false;   // type="unfinished", or obsolete/vanished
};

// The messages of a .ts file in file order; an empty list with `error` set when the
// file is missing or not well-formed XML.
inline std::vector<TsMessage> ReadTs(const QString& path, QString* error = nullptr) {
    std::vector<TsMessage> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = "cannot open " + path;
        return out;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage m;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                m = TsMessage{};
                m.context = context;
                inMessage = true;
            } else if (inMessage && name == QLatin1String("source")) {
                m.source = xml.readElementText();
            } else if (inMessage && name == QLatin1String("comment")) {
                m.comment = xml.readElementText();
            } else if (inMessage && name == QLatin1String("translation")) {
                const QStringRef type = xml.attributes().value("type");
                m.unfinished = !type.isEmpty();
                // Plural forms: the first one stands for the message here.
                m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            out.push_back(m);
            inMessage = false;
        }
    }
    if (xml.hasError()) {
        if (error) *error = path + ": " + xml.errorString();
        return {};
    }
    return out;
}

// What a translation must keep of its source, as one comparable text.
inline QString TsShape(const QString& text) {
    QStringList args;
    static const QRegularExpression arg("%L?\\d+|%n");
    for (auto it = arg.globalMatch(text); it.hasNext();) args << it.next().captured();
    args.sort();
    QStringList tags;
    static const QRegularExpression tag("<[^>]*>");
    for (auto it = tag.globalMatch(text); it.hasNext();) tags << it.next().captured();
    // "&&" is a literal ampersand, a single & marks the accelerator.
    const int accelerators = QString(text).remove("&&").count('&');
    return QString("args[%1] lines[%2] tags[%3] amp[%4] lead[%5] trail[%6]")
        .arg(args.join(','))
        .arg(text.count('\n'))
        .arg(tags.join(""))
        .arg(accelerators)
        .arg(text.startsWith(' ') ? 1 : 0)
        .arg(text.endsWith(' ') ? 1 : 0);
}

// One line per text of `wanted` that `have` lacks, leaves unfinished or empty, or
// translates with another shape; empty when all are there.
inline QStringList TsGaps(const std::vector<TsMessage>& wanted, const std::vector<TsMessage>& have) {
    std::map<std::tuple<QString, QString, QString>, const TsMessage*> index;
    for (const TsMessage& m : have) index[{m.context, m.source, m.comment}] = &m;
    QStringList gaps;
    for (const TsMessage& w : wanted) {
        const QString where = w.context + " \"" + QString(w.source).replace('\n', "\\n") + "\"";
        const auto it = index.find({w.context, w.source, w.comment});
        if (it == index.end()) {
            gaps << "missing: " + where;
        } else if (it->second->unfinished || it->second->translation.isEmpty()) {
            gaps << "not translated: " + where;
        } else if (TsShape(it->second->translation) != TsShape(w.source)) {
            gaps << "changes " + TsShape(w.source) + " to " + TsShape(it->second->translation) + ": " + where;
        }
    }
    return gaps;
}

}   // namespace zt
