// Builds the help container from a folder of help sources (the table of contents first, then
// the caption list and the pages); entries are stored zlib-compressed.
//   tallibo_helpbuilder <source folder> <container file>

#include <QSaveFile>
#include <cstdio>

#include "output/HelpContainer.h"
#include "rtl/Exceptions.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source folder> <container file>\n", argv[0]);
    return 2;
  }
  try {
    const QByteArray container = BuildHelpContainer(ReadHelpSources(QString::fromLocal8Bit(argv[1])), true);
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(container) != container.size() || !out.commit())
      throw Exception("cannot write " + out.fileName());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tallibo_helpbuilder: %s\n", error.what());
    return 1;
  }
  return 0;
}
