#include "rtl/SaveFile.h"

#include <QSaveFile>

bool CommitSaveFile(QSaveFile& file) {
  if (!file.flush() || file.error() != QFileDevice::NoError) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool WriteFileSafely(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    return false;
  return CommitSaveFile(file);
}
