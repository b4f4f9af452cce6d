#pragma once

// The model keeps the Russian source texts of its tables (menu texts, names of
// generators and their parameters) and translates none of them: the widgets
// that show one pass it through QCoreApplication::translate with the context
// its table names. The model uses the standard library only, so it marks the
// texts with Qt's own marker, defined here exactly as Qt defines it, for the
// translation tools to find.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
