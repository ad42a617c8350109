/*
 * Reads a file's modification time and copies, moves or deletes single files. A move tries a
 * rename first and falls back to copy and delete.
 */
#include "output/FmxUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "store/Qv_tools.h"

TDateTime FileDateTime(const QString& fileName) {
  return FromQDateTime(QFileInfo(fileName).lastModified());
}

bool CopyFileForced(const QString& source, const QString& target) {
  return CopyFileTo(source, target);
}

bool MoveFileForced(const QString& source, const QString& target) {
  const QFileInfo sourceInfo(source);
  if (!sourceInfo.isFile() || !QDir().mkpath(QFileInfo(target).absolutePath()))
    return false;
  // Moving a file onto itself counts as done, before anything could touch it.
  if (sourceInfo.absoluteFilePath() == QFileInfo(target).absoluteFilePath())
    return true;
  // A rename replaces an existing target in one step; it fails across file systems.
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
                          std::filesystem::path(target.toStdU16String()), error);
  if (!error)
    return true;
  // The && keeps the source when the copy fails; a failed deletion gives false although the target
  // is complete.
  return CopyFileForced(source, target) && DeleteFileTracked(source);
}

bool DeleteFileTracked(const QString& fileName) {
  return QFile::remove(fileName);
}
