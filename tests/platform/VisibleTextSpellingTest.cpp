// The texts the program shows are spelt right. File names, settings keys and help topic names are
// kept as they are (the files on disk and in the help carry them), so the check looks only for
// misspellings that once stood in captions, labels and messages.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Every string literal of the program's sources, with the file and line it stands on.
QStringList StringLiterals() {
  QStringList literals;
  static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
  QDirIterator files(QStringLiteral(TALLIBO_SOURCE_DIR "/src"),
                     {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly))
      continue;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
      for (auto match = literal.globalMatch(lines[i]); match.hasNext();)
        literals << QStringLiteral("%1:%2: %3").arg(file.fileName()).arg(i + 1).arg(match.next().captured(1));
  }
  return literals;
}

}  // namespace

TEST(VisibleTexts, CarryNoKnownMisspelling) {
  const QStringList literals = StringLiterals();
  ASSERT_GT(literals.size(), 1000) << "the sources were not found";
  const struct {
    const char* wrong;
    const char* right;
  } misspellings[] = {
      {"vewalten", "verwalten"},
      {"Konditonales", "Konditionales"},
      {"fälligen Zahlen ", "fälligen Zahlungen"},
      {"Dekativieren", "Deaktivieren"},
      {"Option. wenn", "Option, wenn"},
      {"muß", "muss"},
      {"S&chliessen", "S&chließen"},
      {"(Password)", "(Passwort)"},
      {"Austehende", "Anstehende"},
      {"Autoatisch", "Automatische"},
      {"Buchnung", "Buchung"},
      {"Entwender", "Entweder"},
      {"Hautpkategorie", "Hauptkategorie"},
      {"Herstelller", "Hersteller"},
      {"Kotendatei", "Kontendatei"},
      {"enhält", "enthält"},
      {"grösser", "größer"},
      {"(manuel)", "(manuell)"},
      {"wiederhergestelt", "wiederhergestellt"},
      {"Konte Printer", "Konnte"},
      {"Wählen vor", "Wählen Sie vor"},
      {"Änderung(en)", "Änderung / Änderungen"},
  };
  for (const auto& m : misspellings)
    for (const QString& literal : literals)
      EXPECT_FALSE(literal.contains(QString::fromUtf8(m.wrong)))
          << literal.toStdString() << "  -> " << m.right;
}
