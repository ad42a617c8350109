#pragma once
#include <QString>

// Hands exactly one http, https or mailto address, or one local file or folder, to the desktop.
// Never a shell, never a program with arguments. Returns false for anything else.
bool OpenDocumentWithDesktop(const QString& urlOrFile);
// The check alone: the URL that would be opened, or an invalid URL when it is refused.
class QUrl;
QUrl DocumentUrl(const QString& urlOrFile);
