// The English translation against the sources. lupdate, run on a copy of the
// committed file as `update_translations` runs it, finds no text the file
// lacks and none it keeps in vain; every text of the file is translated, with
// the same placeholders, the same accelerator mark and the same blanks and
// line ends at its edges as its source text, since the program puts them
// together with the rest of a message; and no Russian text of the sources is
// left out of it, unmarked for translation.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

struct Message {
    QString Translation;
    QString Type;      // "unfinished", "vanished", "obsolete", or empty when done
    QStringList Forms; // a text with %n: each plural form (Translation the first)
};

using Key = QPair<QString, QString>; // the context and the source text
using Messages = QMap<Key, Message>;

Messages ReadTranslation(const QString& path, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return {};
    }
    Messages messages;
    QXmlStreamReader xml(&file);
    QString context;
    Key key;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            key = {context, xml.readElementText()};
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Plain text, or the plural forms of a text with %n.
            QString text;
            QStringList forms;
            while (xml.readNext() != QXmlStreamReader::EndElement && !xml.atEnd()) {
                if (xml.isCharacters()) {
                    text += xml.text();
                } else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
                    forms << xml.readElementText();
                }
            }
            messages.insert(key, {forms.isEmpty() ? text : forms.front(), type, forms});
        }
    }
    if (xml.hasError()) {
        *problem = xml.errorString();
    }
    return messages;
}

QStringList Placeholders(const QString& text) {
    QStringList found;
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    for (const auto& match : placeholder.globalMatch(text)) {
        found << match.captured();
    }
    found.sort();
    return found;
}

bool HasAccelerator(const QString& text) {
    return QString(text).remove(QLatin1String("&&")).contains(u'&');
}

// The blanks and line ends a text begins and ends with.
QString Edges(const QString& text) {
    static const QRegularExpression edges(QStringLiteral("^(\\s*).*?(\\s*)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = edges.match(text);
    return match.captured(1) + u'|' + match.captured(2);
}

QString Listed(const QList<Key>& keys) {
    QStringList lines;
    for (const Key& key : keys) {
        lines << key.first + QLatin1String(": ") + key.second.left(60);
    }
    return lines.join(u'\n');
}

// The string literals of C++ source `code` (escapes resolved; comments,
// character literals and raw strings skipped) that hold a Cyrillic letter.
QStringList RussianLiterals(const QString& code) {
    QStringList found;
    const auto cyrillic = [](const QString& text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (code.mid(i, 2) == QLatin1String("//")) {
            i = code.indexOf(u'\n', i);
        } else if (code.mid(i, 2) == QLatin1String("/*")) {
            i = code.indexOf(QLatin1String("*/"), i + 2) + 1;
        } else if (c == u'R' && code.mid(i + 1, 1) == QLatin1String("\"")) {
            const qsizetype open = code.indexOf(u'(', i);
            const QString end = u')' + code.mid(i + 2, open - i - 2) + u'"';
            i = code.indexOf(end, open) + end.size() - 1;
        } else if (c == u'"' || c == u'\'') {
            QString literal;
            for (++i; i < code.size() && code[i] != c; ++i) {
                if (code[i] == u'\\' && i + 1 < code.size()) {
                    ++i;
                    literal += code[i] == u'n'   ? QChar(u'\n')
                               : code[i] == u't' ? QChar(u'\t')
                                                 : code[i];
                } else {
                    literal += code[i];
                }
            }
            if (c == u'"' && cyrillic(literal)) {
                found << literal;
            }
        }
        if (i < 0) {
            break;
        }
    }
    return found;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

    Messages Committed;

private slots:
    void initTestCase() {
        QString problem;
        Committed = ReadTranslation(QStringLiteral(DOVER_TRANSLATION), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(!Committed.isEmpty());
    }

    // After a new tr() text, or one taken out, the committed file is out of
    // date until `cmake --build build --target update_translations` ran and
    // the new texts are translated.
    void fileFollowsTheSources() {
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("dover444_en.ts"));
        QVERIFY(QFile::copy(QStringLiteral(DOVER_TRANSLATION), copy));
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(DOVER_SOURCE_DIR));
        QStringList arguments = QStringLiteral(DOVER_LUPDATE_ARGUMENTS).split(u' ');
        arguments << QStringLiteral("-ts") << copy;
        lupdate.start(QStringLiteral(DOVER_LUPDATE), arguments);
        QVERIFY(lupdate.waitForFinished(60000));
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAllStandardError().constData());

        QString problem;
        const Messages updated = ReadTranslation(copy, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QList<Key> added;
        for (const Key& key : updated.keys()) {
            if (!Committed.contains(key)) {
                added << key;
            }
        }
        QList<Key> gone;
        for (const Key& key : Committed.keys()) {
            if (!updated.contains(key)) {
                gone << key;
            }
        }
        QVERIFY2(added.isEmpty(),
                 qPrintable(QLatin1String("texts not in the translation:\n") + Listed(added)));
        QVERIFY2(gone.isEmpty(),
                 qPrintable(QLatin1String("texts no longer in the sources:\n") + Listed(gone)));
    }

    // Each Russian string literal of the sources is, or is a piece of, a source
    // text of the translation; only these few stand as they are in every
    // language.
    void noRussianTextOutsideTheTranslation() {
        static const QStringList untranslated = {
            // Вид → Язык names each language in itself.
            QStringLiteral("&Русский"),
            // The running text's first text, the user's to type over: it is
            // drawn on the cube, not read in the interface.
            QStringLiteral("ПРИВЕТ"),
        };
        QStringList sources;
        for (auto it = Committed.cbegin(); it != Committed.cend(); ++it) {
            sources << it.key().second;
        }
        const QString all = sources.join(QChar(0));
        QStringList outside;
        for (const QString& folder : QStringLiteral(DOVER_TRANSLATED_FOLDERS).split(u' ')) {
            QDirIterator it(QStringLiteral(DOVER_SOURCE_DIR "/") + folder,
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                for (const QString& literal : RussianLiterals(QString::fromUtf8(file.readAll()))) {
                    if (!all.contains(literal) && !untranslated.contains(literal)) {
                        outside << it.fileName() + QLatin1String(": ") + literal;
                    }
                }
            }
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
    }

    // One row a context: every text of it translated as its source needs.
    void everyTextTranslated_data() {
        QTest::addColumn<QString>("context");
        QStringList contexts;
        for (const Key& key : Committed.keys()) {
            if (!contexts.contains(key.first)) {
                contexts << key.first;
                QTest::newRow(qPrintable(key.first)) << key.first;
            }
        }
    }
    void everyTextTranslated() {
        QFETCH(QString, context);
        QStringList faults;
        for (auto it = Committed.cbegin(); it != Committed.cend(); ++it) {
            if (it.key().first != context) {
                continue;
            }
            const QString& source = it.key().second;
            const Message& message = it.value();
            QString fault;
            if (!message.Type.isEmpty()) {
                fault = message.Type;
            } else if (message.Translation.trimmed().isEmpty()) {
                fault = QStringLiteral("empty");
            } else if (Placeholders(source) != Placeholders(message.Translation) ||
                       std::any_of(message.Forms.begin(), message.Forms.end(),
                                   [&](const QString& form) {
                                       return Placeholders(source) != Placeholders(form);
                                   })) {
                fault = QStringLiteral("other placeholders");
            } else if (HasAccelerator(source) != HasAccelerator(message.Translation)) {
                fault = QStringLiteral("accelerator mark");
            } else if (Edges(source) != Edges(message.Translation)) {
                fault = QStringLiteral("blanks or line ends at its edges");
            }
            if (!fault.isEmpty()) {
                faults << fault + QLatin1String(": ") + source;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
