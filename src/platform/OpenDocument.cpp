#include "platform/OpenDocument.h"

#include <QFileInfo>
#include <QUrl>

QUrl DocumentUrl(const QString& urlOrFile) {
  const QString text = urlOrFile.trimmed();
  if (text.isEmpty())
    return {};
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty())
    return url;
  if (url.isValid() && scheme == "mailto" && !url.path().isEmpty())
    return url;
  if (scheme == "file" && url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
    return url;
  // A plain path (no scheme, or a one-letter "scheme" that is really a drive letter).
  if (QFileInfo::exists(text))
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
  return {};
}
