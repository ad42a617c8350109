// The texts the program shows are spelt right. File names, settings keys and help topic names are
// kept as they are (the files on disk and in the help carry them), so the check looks only for
// misspellings that once stood in captions, labels and messages. The help pages name the captions
// the program shows.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "support/HelpPages.h"

namespace {

struct Literal {
  QString Where;  // file:line
  QString Text;
};

// Every string literal of the program's sources, with the file and line it stands on.
QList<Literal> StringLiterals() {
  QList<Literal> literals;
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
        literals << Literal{QStringLiteral("%1:%2").arg(file.fileName()).arg(i + 1),
                            match.next().captured(1)};
  }
  return literals;
}

// A caption as a page names it: without surrounding blanks and a trailing ":".
QString Normalized(QString text) {
  text = text.trimmed();
  if (text.endsWith(u':'))
    text.chop(1);
  return text.trimmed();
}

}  // namespace

TEST(VisibleTexts, CarryNoKnownMisspelling) {
  const QList<Literal> literals = StringLiterals();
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
      // The page is called "Fällige Zahlungen"; the export's choice names one separator.
      {"Ansicht \"Anstehende Zahlungen\"", "Ansicht \"Fällige Zahlungen\""},
      {"Semikola", "Semikolon"},
      {"das  Standard", "das Standard"},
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
      {"Wiedherholung", "Wiederholung"},
      {"Termindatei", "Kontendatei"},
      {"soll  wiederhergestellt", "soll wiederhergestellt"},
      {"der Wiederherzustellenden", "der wiederherzustellenden"},
      {"Datei Wiederherstellen", "Datei wiederherstellen"},
      {"Buchung Löschen", "Buchung löschen"},
      {"Zahlung Löschen", "Zahlung löschen"},
      {"oder Klicken Sie", "oder klicken Sie"},
      // A single-user program has no network mode.
      {"Netzwerkmodus", "(nichts)"},
      {"mehreren Benutzern", "(nichts)"},
  };
  for (const auto& m : misspellings)
    for (const Literal& literal : literals)
      EXPECT_FALSE(literal.Text.contains(QString::fromUtf8(m.wrong)))
          << literal.Where.toStdString() << ": " << literal.Text.toStdString() << "  -> " << m.right;
}

TEST(VisibleTexts, CaptionsSayWhatEveryOtherWindowSays) {
  const QList<Literal> literals = StringLiterals();
  // Whole captions: the same word may stand inside a longer text ("Kontendateien (*.dbKonto)").
  const struct {
    const char* wrong;
    const char* right;
  } captions[] = {
      {"Abbruch", "Abbrechen"},
      {"Kontendateien", "Konten"},
  };
  for (const auto& c : captions)
    for (const Literal& literal : literals)
      EXPECT_NE(literal.Text, QString::fromUtf8(c.wrong))
          << literal.Where.toStdString() << "  -> " << c.right;
}

// A help page names what the program shows: every text it puts in quotes, and every bold name that
// opens a list entry (the fields and buttons a page walks through), is a caption, list entry or
// message of the program: one of its string literals, ignoring the accelerator "&" and a trailing
// ":". Menu paths are quoted caption by caption ("Ablage", "Wiederherstellen..."). Titles of outside
// files (a bank's column „Valuta“) stand in German quotes and are not the program's.
TEST(VisibleTexts, HelpPagesNameWhatTheProgramShows) {
  QSet<QString> captions;
  for (const Literal& literal : StringLiterals()) {
    QString text = WithoutAccelerator(literal.Text);
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    captions << Normalized(text);
  }
  // Quoted, but no caption: examples of what a user types, and names of folders and files.
  const QSet<QString> notCaptions = {"Lebensmittel", "Obst", "miete", "Wocheneinkauf", "Downloads",
                                     "Dokumente", ".config/Tallibo", "1400-Uhr",
                                     // what is printed, heading the list of print commands
                                     "Buchungsliste", "Ein Beleg", "Geplante Zahlungen", "Suchergebnis",
                                     // a mouse action, not a control
                                     "Doppelklick"};
  static const QRegularExpression quoted(QStringLiteral(R"re((?<![=\w])"([^"<>]+)")re"));
  static const QRegularExpression listName(QStringLiteral(R"re(<li>\s*<b>(.*?)</b>)re"));
  int checked = 0;
  for (const HelpSourcePage& page : HelpSourcePages())
    for (const QRegularExpression* pattern : {&quoted, &listName})
      for (auto match = pattern->globalMatch(page.Html); match.hasNext();) {
        QString name = match.next().captured(1);
        name.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        name.replace(QStringLiteral("&amp;"), QStringLiteral("&")).remove(u'"');
        name = Normalized(name);
        if (notCaptions.contains(name))
          continue;
        ++checked;
        EXPECT_TRUE(captions.contains(name))
            << page.Name.toStdString() << ": \"" << name.toStdString() << "\" is no caption of the program";
      }
  EXPECT_GT(checked, 100) << "the help pages were not found";
}
