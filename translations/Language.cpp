/*
 * Maps the saved setting or the environment's locale to a Language and installs that language's
 * translators. RowOf is the one table behind it all: SavedLanguage and SaveLanguage go through its
 * codes, and Translations::Use takes its locale and translation file.
 */
#include "translations/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <iterator>

namespace dover {

namespace {

const QString LanguageKey = QStringLiteral("Language");

struct LanguageRow {
    Language Is;
    const char* Code; // as the settings keep it
    QLocale Locale;
    const char* OwnTranslation; // under :/translations, or none
};

const LanguageRow& RowOf(Language language) {
    static const LanguageRow rows[] = {
        {Language::Russian, "ru", QLocale(QLocale::Russian, QLocale::Russia), nullptr},
        {Language::English, "en", QLocale(QLocale::English, QLocale::UnitedStates), "dover444_en"},
    };
    // The result is dereferenced without a check, so every Language value must have a row above.
    return *std::find_if(std::begin(rows), std::end(rows),
                         [language](const LanguageRow& row) { return row.Is == language; });
}

} // namespace

Language SavedLanguage(const QSettings& settings) {
    // A missing key reads as an empty string, which matches no code, so the loop falls through to
    // the system's language.
    const QString code = settings.value(LanguageKey).toString();
    for (const Language language : {Language::Russian, Language::English}) {
        if (code == QLatin1String(RowOf(language).Code)) {
            return language;
        }
    }
    return SystemLanguage();
}

Language LanguageOfLocale(const QString& localeName) {
    // The language part: what comes before the territory, the code set and
    // the modifier ("ru" of "ru_RU.UTF-8").
    const QString language =
        localeName.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0).toLower();
    const bool none =
        language.isEmpty() || language == QLatin1String("c") || language == QLatin1String("posix");
    return none || language == QLatin1String("ru") ? Language::Russian : Language::English;
}

QString MessagesLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

Language SystemLanguage() {
    return LanguageOfLocale(MessagesLocaleName());
}

void SaveLanguage(QSettings& settings, Language language) {
    settings.setValue(LanguageKey, QLatin1String(RowOf(language).Code));
}

void Translations::Use(Language language) {
    // Removing both first keeps repeated calls from stacking translators; removing one that was
    // never installed does nothing, so the first call is fine too.
    QCoreApplication::removeTranslator(&Own);
    QCoreApplication::removeTranslator(&Toolkit);
    const LanguageRow& row = RowOf(language);
    QLocale::setDefault(row.Locale);
    // A load that fails leaves Own uninstalled, and the untranslated Russian source texts show.
    if (row.OwnTranslation != nullptr &&
        Own.load(QStringLiteral(":/translations/%1").arg(QLatin1String(row.OwnTranslation)))) {
        QCoreApplication::installTranslator(&Own);
    }
    // Without a Qt file for this locale only the program's own translator is installed.
    if (Toolkit.load(row.Locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&Toolkit);
    }
    Used = language;
}

} // namespace dover
