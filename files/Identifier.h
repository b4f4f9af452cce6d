#pragma once

// Turning any name into one that every compiler and assembler of the tables
// takes: the array and label names are "effect_" and the name, so the name
// must hold nothing but ASCII letters, digits and '_'.

#include <QString>

namespace dover {

// Whether `name` is made of ASCII letters, digits and '_' alone (an empty
// name is). After the "effect_" prefix such a name is a valid C identifier
// and assembler label.
bool IsIdentifierTail(QStringView name);
// Every character that is not an ASCII letter, digit or '_' becomes one '_'
// (a character outside the Basic Multilingual Plane too: one '_', not two).
QString IdentifierTail(QStringView name);
// Cyrillic letters in Latin letters by GOST 7.79-2000 system B ("волна" ->
// "volna", "щит" -> "shhit", "ц" -> "c" before i, e, y and j and "cz"
// elsewhere); a capital gives a capitalised spelling ("Щ" -> "Shh").
// Everything else is kept as it is.
QString Transliterated(QStringView name);

} // namespace dover
