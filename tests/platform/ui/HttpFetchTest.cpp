/*
 * Checks that HttpsGet reports a cause and leaves the sink empty, both for a plain http address
 * and for an https peer that cannot complete a TLS handshake. A local plain-text server plays the
 * peer and counts its connections, which tells a refusal made up front (0) from a handshake that
 * failed (1).
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/ui/HttpFetch.h"

namespace {
// A plain-text web server on 127.0.0.1 that answers every connection with a small page.
class PlainServer {
 public:
  PlainServer() {
    // Port 0 lets the system pick a free port; Url reads the chosen one back.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++Connections;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
          socket->readAll();
          socket->write("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\nVersion=9.99");
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString Url(const QString& scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2/Setup_Tallibo_MAC.dat").arg(scheme).arg(server_.serverPort());
  }
  int Connections = 0;

 private:
  QTcpServer server_;
};
}  // namespace

TEST(HttpsGet, PlainHttpIsRefusedBeforeAnyConnection) {
  PlainServer server;
  QByteArray body;
  QBuffer sink(&body);
  sink.open(QIODevice::WriteOnly);
  EXPECT_FALSE(HttpsGet(server.Url("http"), sink, 1000).isEmpty());
  EXPECT_EQ(server.Connections, 0);
  EXPECT_TRUE(body.isEmpty());
}

TEST(HttpsGet, ServerWithoutAValidCertificateGivesNothing) {
  PlainServer server;
  QByteArray body;
  QBuffer sink(&body);
  sink.open(QIODevice::WriteOnly);
  const QString cause = HttpsGet(server.Url("https"), sink, 1000);
  EXPECT_FALSE(cause.isEmpty());
  // The TCP connection comes first and is counted; the plain-text answer then breaks the
  // handshake.
  EXPECT_EQ(server.Connections, 1);
  EXPECT_TRUE(body.isEmpty());
}
