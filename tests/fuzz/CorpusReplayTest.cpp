// The seed corpora of the fuzz targets replayed in the normal build: under the sanitizers every
// seed goes through every loader, so a fault the fuzzers once found stays found without clang.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fuzz/FuzzEntryPoints.h"

TEST(FuzzCorpusReplay, EverySeedGoesThroughEveryLoader) {
  const QDir corpus(QStringLiteral(TALLIBO_FUZZ_CORPUS));
  int seeds = 0;
  for (const FuzzEntryPoint& own : FuzzEntryPoints()) {
    const QDir folder(corpus.filePath(own.Name));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    EXPECT_FALSE(files.isEmpty()) << "no seeds for " << own.Name.toStdString();
    for (const QString& name : files) {
      QFile file(folder.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
      const QByteArray bytes = file.readAll();
      SCOPED_TRACE((own.Name + "/" + name).toStdString());
      for (const FuzzEntryPoint& loader : FuzzEntryPoints()) loader.Run(bytes);
      ++seeds;
    }
  }
  EXPECT_GT(seeds, 0);
}
