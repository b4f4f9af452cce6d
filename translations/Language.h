#pragma once

// The interface's languages: Russian, the language of every source text, and
// English, translated in translations/dover444_en.ts and carried inside the
// program. Russian is the default whatever the system's locale; one setting,
// chosen in the editor's Вид → Язык, picks the language of the editor and of
// the command line alike.

#include <QTranslator>

class QSettings;

namespace dover {

enum class Language { Russian, English };

// The language `settings` remember: Russian when they remember none, or one
// this version does not know.
Language SavedLanguage(const QSettings& settings);
void SaveLanguage(QSettings& settings, Language language);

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
