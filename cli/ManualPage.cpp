// dover444_manpage LANGUAGE OUT: writes the manual page dover444.1 (roff) in
// LANGUAGE ("en" or "ru") to OUT, made from the command line's own table, as
// --help is. The build runs it; it is not installed.
#include "cli/CommandLine.h"
#include "translations/Language.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 ||
        (arguments[1] != QLatin1String("en") && arguments[1] != QLatin1String("ru"))) {
        std::fputs("usage: dover444_manpage en|ru OUT\n", stderr);
        return 2;
    }
    dover::Translations languages;
    languages.Use(arguments[1] == QLatin1String("en") ? dover::Language::English
                                                      : dover::Language::Russian);
    const QByteArray page = dover::ManualPage().toUtf8();
    QFile out(arguments[2]);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page) != page.size() ||
        !out.flush()) {
        std::fprintf(stderr, "dover444_manpage: %s: %s\n", qPrintable(arguments[2]),
                     qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
