#pragma once
// Runs a small Python 3 script as an independent reader of the files we write: the script gets
// the arguments and the input on stdin, and what it prints comes back. Tests skip when python3 is
// missing.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

// The script's standard output; nullopt (after a test failure) when it did not run cleanly.
inline std::optional<QByteArray> RunPython(const char* script, const QStringList& args = {},
                                           const QByteArray& input = {}) {
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty())
    return std::nullopt;
  QProcess process;
  process.start(python, QStringList{"-c", QString::fromUtf8(script)} + args);
  process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << "python3 failed: " << process.readAllStandardError().toStdString();
    return std::nullopt;
  }
  return process.readAllStandardOutput();
}

inline bool HavePython() {
  return !QStandardPaths::findExecutable("python3").isEmpty();
}
