#pragma once

// The interface's languages: Russian, the language of every source text, and
// English, translated in translations/dover444_en.ts and carried inside the
// program. One setting, chosen in the editor's Вид → Язык, picks the language
// of the editor and of the command line alike; until one is chosen the
// system's language decides: Russian for a Russian system or none (the C or
// POSIX locale), English for any other.

#include <QTranslator>

class QSettings;

namespace dover {

enum class Language { Russian, English };

// The language `settings` remember; when they remember none, or one this
// version does not know, the system's (SystemLanguage).
Language SavedLanguage(const QSettings& settings);
void SaveLanguage(QSettings& settings, Language language);

// The language for a system locale named `localeName` as the environment
// names it ("ru_RU.UTF-8", "de_DE@euro", "C", "POSIX", or empty when unset):
// Russian for a Russian locale or none, English for any other.
Language LanguageOfLocale(const QString& localeName);
// The locale the system's messages are in: LC_ALL, else LC_MESSAGES, else
// LANG, the first one set and not empty; empty when none is.
QString MessagesLocaleName();
// LanguageOfLocale(MessagesLocaleName()).
Language SystemLanguage();

// The translators of one language, installed in the running application: the
// program's own (none for Russian) and Qt's own, so that the standard dialogs
// and buttons speak the same language. One object of this kind per
// application; it needs the application object to exist.
class Translations {
public:
    // Installs `language`'s translators in place of those installed before,
    // and makes its locale the default one. Installing a translator sends a
    // LanguageChange event to every widget.
    void Use(Language language);
    Language Current() const { return Used; }

private:
    QTranslator Own;
    QTranslator Toolkit;
    Language Used = Language::Russian;
};

} // namespace dover
