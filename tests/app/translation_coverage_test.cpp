// Every text of the translated windows has a translation in each of the program's
// language files: Qt's lupdate extracts the texts of each window's sources and form
// (the same context, source and comment that tr() looks up) into a scratch file, and
// each extracted message must be finished and non-empty in every language, with the
// same %n place markers. A text added to one of these windows without its
// translations fails here. Texts without a letter (numbers, "...") are left as they are.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "tempdir.h"

namespace {

struct Message {
    QString translation;
    bool finished = false;
};

// (context, source, comment) → translation; every numerus form joined with '\n'.
using Catalogue = QMap<QString, Message>;

QString Key(const QString& context, const QString& source, const QString& comment) {
    return context + QChar(0x1f) + source + QChar(0x1f) + comment;
}

bool ReadTs(const QString& path, Catalogue* out, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot open " + path;
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context, source, comment;
    Message message;
    QStringList forms;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                source.clear();
                comment.clear();
                forms.clear();
                message = Message{};
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                message.finished = type.isEmpty();
                // Plain text, or numerus forms inside.
                QString text;
                while (!(xml.isEndElement() && xml.name() == QLatin1String("translation")) && !xml.atEnd()) {
                    xml.readNext();
                    if (xml.isCharacters()) text += xml.text();
                    if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                        forms << xml.readElementText();
                }
                message.translation = forms.isEmpty() ? text : forms.join('\n');
                if (!forms.isEmpty() && forms.contains(QString())) message.translation.clear();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            out->insert(Key(context, source, comment), message);
        }
    }
    if (xml.hasError()) {
        *error = path + ": " + xml.errorString();
        return false;
    }
    return true;
}

// The %n place markers a text uses, sorted, each once ("%1 %2").
std::string Markers(const QString& text) {
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("%L?\\d")).globalMatch(text);
    while (it.hasNext()) found << it.next().captured().remove('L');
    found.removeDuplicates();
    found.sort();
    return found.join(' ').toStdString();
}

struct Window {
    const char* name;
    QStringList sources;   // relative to the source tree
};

const Window kWindows[] = {
    {"options dialog", {"options/options.cpp", "options/dialog", "resources/forms/options/options.ui"}},
    {"update check", {"options/update"}},
    {"upload dialog", {"upload/upload_dialog.cpp", "upload/upload_dialog.h", "upload/transfer_file.cpp"}},
    {"AFT dialog", {"upload/aft"}},
    {"DIRA dialog", {"upload/dira"}},
    {"audio I/O dialog",
     {"binding/dialogs/chooseaudioio.cpp", "binding/dialogs/chooseaudioio.h",
      "resources/forms/binding/chooseaudioio.ui"}},
    {"video I/O dialog", {"video/decklink/choosevideoio.cpp", "video/decklink/choosevideoio.h"}},
};

const char* const kLanguages[] = {"de", "es", "fr", "it", "nl", "pt"};

TEST(TranslationCoverage, EveryTextOfTheWindowsIsTranslatedInEachLanguage) {
    const QString root = QStringLiteral(ZENU_SOURCE_DIR);
    std::vector<std::pair<const char*, Catalogue>> languages;
    for (const char* language : kLanguages) {
        Catalogue c;
        QString error;
        ASSERT_TRUE(ReadTs(root + "/resources/translations/translation_" + language + ".ts", &c, &error))
            << error.toStdString();
        languages.emplace_back(language, c);
    }
    zt::TempDir temp;
    int made = 0;
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        const QString scratch = QString::fromStdString(temp.File("window" + std::to_string(++made) + ".ts"));
        QStringList args{"-silent", "-locations", "none", "-no-obsolete"};
        for (const QString& s : w.sources) args << root + "/" + s;
        args << "-ts" << scratch;
        QProcess lupdate;
        lupdate.start(QStringLiteral(ZENU_LUPDATE), args);
        ASSERT_TRUE(lupdate.waitForFinished(120000));
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
        Catalogue extracted;
        QString error;
        ASSERT_TRUE(ReadTs(scratch, &extracted, &error)) << error.toStdString();
        // An extraction that finds nothing would pass everything below.
        ASSERT_FALSE(extracted.isEmpty()) << "lupdate found no text";
        for (auto it = extracted.cbegin(); it != extracted.cend(); ++it) {
            const QStringList parts = it.key().split(QChar(0x1f));
            const QString& source = parts[1];
            if (!source.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) continue;
            for (const auto& [language, catalogue] : languages) {
                const std::string what = std::string(language) + " [" + parts[0].toStdString() + "] \"" +
                                         source.toStdString() + "\"";
                const auto found = catalogue.constFind(it.key());
                if (found == catalogue.cend()) {
                    ADD_FAILURE() << "no translation: " << what;
                    continue;
                }
                EXPECT_TRUE(found->finished) << "unfinished: " << what;
                EXPECT_FALSE(found->translation.isEmpty()) << "empty: " << what;
                EXPECT_EQ(Markers(found->translation), Markers(source)) << "place markers: " << what;
            }
        }
    }
}

}   // namespace
