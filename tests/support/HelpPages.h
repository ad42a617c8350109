#pragma once
// The help pages as written (resources/help-src), and captions without their accelerator mark, for
// the tests that hold the help against the program's captions.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

struct HelpSourcePage {
  QString Name;  // file name
  QString Html;
};

inline QList<HelpSourcePage> HelpSourcePages() {
  QList<HelpSourcePage> pages;
  QDirIterator files(QStringLiteral(TALLIBO_SOURCE_DIR "/resources/help-src"), {QStringLiteral("*.htm")},
                     QDir::Files);
  while (files.hasNext()) {
    QFile page(files.next());
    if (page.open(QIODevice::ReadOnly))
      pages << HelpSourcePage{QFileInfo(page.fileName()).fileName(), QString::fromUtf8(page.readAll())};
  }
  return pages;
}

// A caption as shown: the accelerator mark "&" removed, "&&" kept as one "&".
inline QString WithoutAccelerator(QString caption) {
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
  return caption;
}
