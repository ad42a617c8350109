/*
 * Hands a text to the desktop only if it yields a valid URL.
 */
#include <QDesktopServices>
#include <QUrl>

#include "platform/OpenDocument.h"

bool OpenDocumentWithDesktop(const QString& urlOrFile) {
  const QUrl url = DocumentUrl(urlOrFile);
  return url.isValid() && QDesktopServices::openUrl(url);
}
