/*
 * Downloads one HTTPS address into the caller's device while a local event loop waits for the
 * reply. Each chunk is counted against maxBytes and then written; the first local failure sets a
 * cause and aborts the transfer. After the loop that cause takes precedence over the network
 * error, and only without one are the status and the remaining bytes checked. An empty cause means
 * success at every stage.
 */
#include "platform/ui/HttpFetch.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {
constexpr int TransferTimeoutMs = 30000;

QString CauseOf(QNetworkReply& reply) {
  const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  switch (reply.error()) {
    case QNetworkReply::NoError:
      return QString();
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral(
          "Die sichere Verbindung zum Server kam nicht zustande (Zertifikat ungültig oder "
          "nicht vertrauenswürdig).");
    case QNetworkReply::InsecureRedirectError:
      return QStringLiteral("Der Server leitete auf eine unsichere Adresse um; das wurde abgelehnt.");
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
      return QStringLiteral("Die Übertragung wurde abgebrochen oder dauerte zu lange.");
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
      return QStringLiteral("Der Server ist nicht erreichbar. Bitte prüfen Sie die Internetverbindung.");
    default:
      // A 404, for example, is reported as an error without a case of its own and ends here with
      // its number. Without an HTTP answer the attribute is missing, status is 0 and the general
      // text follows.
      if (status >= 400)
        return QStringLiteral("Der Server meldet den Fehler %1.").arg(status);
      return QStringLiteral("Die Übertragung ist fehlgeschlagen.");
  }
}
}  // namespace

QString HttpsGet(const QString& url, QIODevice& sink, qint64 maxBytes) {
  const QUrl address(url, QUrl::StrictMode);
  if (!address.isValid() || address.scheme() != QStringLiteral("https"))
    return QStringLiteral("Es werden nur sichere HTTPS-Adressen geladen.");
  QNetworkAccessManager manager;
  manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkRequest request(address);
  // The timeout runs only while no bytes move, so a long download that keeps progressing is not
  // cut off.
  request.setTransferTimeout(TransferTimeoutMs);
  QNetworkReply* reply = manager.get(request);
  QString cause;
  qint64 received = 0;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    const QByteArray chunk = reply->readAll();
    received += chunk.size();
    // The chunk is counted before it is written, so the sink never gets more than maxBytes: with a
    // limit of 1000, 900 received and a chunk of 200, nothing of that chunk is written.
    if (received > maxBytes)
      cause = QStringLiteral("Die Datei ist größer als erwartet; die Übertragung wurde abgebrochen.");
    else if (sink.write(chunk) != chunk.size())
      cause = QStringLiteral("Die geladenen Daten konnten nicht gespeichert werden.");
    if (!cause.isEmpty())
      reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that has already finished will not emit finished() again, and the loop would never
  // end.
  if (!reply->isFinished())
    loop.exec();
  // After our own abort() the reply only reports a cancelled operation; the cause set in the
  // handler says why.
  if (cause.isEmpty()) {
    cause = CauseOf(*reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error page is no check file and no disk image.
    if (cause.isEmpty() && (status < 200 || status > 299))
      cause = QStringLiteral("Der Server meldet den Fehler %1.").arg(status);
    if (cause.isEmpty()) {
      // Takes what is still buffered after the last readyRead, under the same limit.
      const QByteArray rest = reply->readAll();
      if (received + rest.size() > maxBytes)
        cause = QStringLiteral("Die Datei ist größer als erwartet; die Übertragung wurde abgebrochen.");
      else if (sink.write(rest) != rest.size())
        cause = QStringLiteral("Die geladenen Daten konnten nicht gespeichert werden.");
    }
  }
  delete reply;
  return cause;
}
