#pragma once
#include <QString>

// A new random GUID as 38 characters: "{", 8-4-4-4-12 upper-case hex digits, "}".
QString NewGUIDString();
// True for text of that form; lower-case hex digits are accepted as well, as the runtime reads them.
bool IsGUIDString(const QString& s);
