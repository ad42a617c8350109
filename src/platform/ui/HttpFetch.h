#pragma once
// The program's HTTP client: one GET of an HTTPS address, the body written into a device as it
// arrives. Certificates are checked as Qt Network checks them and an SSL error is never ignored;
// a redirect is followed only when it stays on HTTPS. The call blocks its caller (the event loop
// keeps running) until the transfer has ended.

#include <QString>

class QIODevice;

// Returns an empty text when the whole body arrived with a success status, else a German cause.
QString HttpsGet(const QString& url, QIODevice& sink, qint64 maxBytes);
