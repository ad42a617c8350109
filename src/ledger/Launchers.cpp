/*
 * Prepares what the help and bank menus open or show, and opens nothing itself. Failure is
 * reported through the return value: an invalid URL or an empty file name.
 */
#include "ledger/Launchers.h"

#include <QDir>
#include <QFileInfo>

#include "store/Qv_tools.h"
#include "store/data.h"

QUrl BankAddressUrl(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty())
    return {};
  QUrl url = QUrl::fromUserInput(text);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
    return {};
  // Without a scheme of its own the address gets the safe one.
  if (!text.contains(QStringLiteral("://")))
    url.setScheme(QStringLiteral("https"));
  return url;
}

QString RefusedBankAddressMessage(const QString& address) {
  return QStringLiteral(
             "Die Adresse \"%1\" wird nicht geöffnet: Es können nur Internet-Adressen "
             "(http:// oder https://) geöffnet werden.")
      .arg(address.trimmed());
}

QString ReadmeFile(const QvToolsState& tools) {
  // The name is appended directly, so ResourcesDir must end with a separator.
  const QString file = tools.ResourcesDir + QStringLiteral("Liesmich.TXT");
  return QFileInfo(file).isFile() ? QFileInfo(file).absoluteFilePath() : QString();
}

QList<QPair<QString, QString>> DirectoryInfoRows(const QvToolsState& tools, const TDataState& data) {
  const QString makerFolder = QStringLiteral("quorvelan/") + ProgramFileName;
  return {
      {QStringLiteral("Programmverzeichnis standard"), QDir::homePath() + u'/' + makerFolder},
      {QStringLiteral("Programmverzeichnis aktuell"), GetExeDir()},
      {QStringLiteral("Programmdatenverzeichnis"), tools.ProgDataDir},
      {QStringLiteral("Programm-Ini-Datei"), tools.IniPath},
      {QStringLiteral("Datenverzeichnis standard"), IncludeTrailingSlash(tools.DocumentsDir) + makerFolder},
      {QStringLiteral("Datenverzeichnis aktuell"), data.Datapath},
  };
}
