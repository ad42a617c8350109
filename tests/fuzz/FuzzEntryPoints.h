#pragma once
// The loaders kept under fuzzing. Each entry point takes the bytes of one file as a user could
// hand it to the program and runs them through the code the program reads such a file with. The
// fuzz targets call one entry point each; the replay test runs every seed corpus through all of
// them in the normal (sanitizer) build.

#include <QByteArray>
#include <QString>
#include <vector>

struct FuzzEntryPoint {
  QString Name;  // also the folder of its seed corpus under tests/fuzz/corpus
  void (*Run)(const QByteArray& bytes);
};

const std::vector<FuzzEntryPoint>& FuzzEntryPoints();
// nullptr when no entry point has that name.
const FuzzEntryPoint* FindFuzzEntryPoint(const QString& name);
// Services that show nothing and cancel every question; the fuzz targets run without a test main.
void InstallQuietUi();
