#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/OpenDocument.h"

// Addresses and paths come from data files (bank pages, attachment lists): only web and mail
// addresses and files that exist are handed on; anything that could start a program is refused.
TEST(OpenDocument, OnlyWebAndMailAddressesAndExistingFilesAreHandedOn) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/Beleg 1.pdf";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  struct Case {
    QString input;
    QString expected;  // empty: refused
  } cases[] = {
      {"https://bank.example.de/login", "https://bank.example.de/login"},
      {"  http://bank.example.de  ", "http://bank.example.de"},
      {"mailto:info@bank.example.de", "mailto:info@bank.example.de"},
      {file, QUrl::fromLocalFile(file).toString()},
      {QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded()), QUrl::fromLocalFile(file).toString()},
      {"", ""},
      {"http://", ""},
      {"mailto:", ""},
      {"javascript:alert(1)", ""},
      {"ftp://bank.example.de/datei", ""},
      {"smb://server/freigabe", ""},
      {"/bin/sh -c ls", ""},
      {dir.path() + "/fehlt.pdf", ""},
      {"file://" + dir.path() + "/fehlt.pdf", ""},
  };
  for (const Case& c : cases) {
    const QUrl url = DocumentUrl(c.input);
    if (c.expected.isEmpty())
      EXPECT_FALSE(url.isValid()) << c.input.toStdString() << " -> " << url.toString().toStdString();
    else
      EXPECT_EQ(url.toString(), c.expected) << c.input.toStdString();
  }
}
