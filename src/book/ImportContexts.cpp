/*
 * Turns the table read from a statement file into one whose row 0 carries the titles the import
 * looks for, and explains in German why a table still cannot be imported. ApplyImportContext looks
 * the chosen name up in the static context table and works on the grid in place, ending with the
 * date repair. ImportColumnsProblem then judges row 0 of the result and, where a date or amount
 * title is missing, tries the searching contexts on copies of the grid before it suggests one.
 */
#include "book/ImportContexts.h"

#include <algorithm>

#include "book/ImportColumns.h"

// Built on the first call and kept for the whole run, so pointers into it stay valid. Members an
// entry leaves out keep their defaults, which is why "Ohne" changes no titles and leaves only the
// date repair.
const QList<TImportContext>& ImportContextTable() {
  // Appended, never inserted: the settings hold the position of the user's choice.
  static const QList<TImportContext> table{
      {.Name = "Ohne"},
      {.Name = "WISO - Mein Geld",
       .Renames = {{"Wertstellung", "Datum"},
                   {"Verwendungszweck", "Buchungstext"},
                   {"Empfänger/Auftraggeber", "Empfänger"},
                   {"Betrag [€]", "Betrag"}}},
      {.Name = "Sparkasse (KölnBonn)",
       .Renames = {{"Valutadatum", "Datum"},
                   {"Verwendungszweck", "Buchungstext"},
                   {"Begünstigter/Zahlungspflichtiger", "Empfänger"}}},
      {.Name = "Landesbank Berlin (LBB)",
       .ColumnCount = 7,
       .FixedTitles = {"Nummer", "Datum", "Wert", "Buchungstext", "Brutto", "Umrechnung", "Betrag"}},
      {.Name = "Erste Bank (Österreich)",
       .ColumnCount = 6,
       .FixedTitles = {"Datum", "Ort", "Beleg", "Buchungstext", "Doppel", "Betrag"}},
      // Five titles; the sixth column keeps the title it had.
      {.Name = "PSK Bank (Österreich)",
       .ColumnCount = 6,
       .FixedTitles = {"Beleg", "Buchungstext", "Nummer", "Datum", "Betrag"}},
      {.Name = "Sonstige", .FindsColumns = true},
  };
  return table;
}

// Derived from the table, so a position in this list is the same position there.
const QStringList& ImportContexts() {
  static const QStringList names = [] {
    QStringList list;
    for (const TImportContext& context : ImportContextTable()) list << context.Name;
    return list;
  }();
  return names;
}

// The pointer leads into the static table; the caller does not own it.
const TImportContext* FindImportContext(const QString& name) {
  const QList<TImportContext>& table = ImportContextTable();
  const auto it = std::find_if(table.cbegin(), table.cend(),
                               [&name](const TImportContext& context) { return context.Name == name; });
  return it == table.cend() ? nullptr : &*it;
}

namespace {

// Titles are compared as banks vary them: the savings banks' export writes
// "Beguenstigter/Zahlungspflichtiger" without its umlaut.
void RenameTitles(TImportGrid& grid, const QList<TImportRename>& renames) {
  const QString text = QStringLiteral("Buchungstext");
  // Looked up before any title changes: afterwards the renamed purpose column would carry
  // "Buchungstext" too and could not be told from the bank's own. With "Buchungstext" in column 3
  // and "Verwendungszweck" in column 4, column 4 becomes "Buchungstext" and column 3 "Umsatzart".
  const QList<int> ownText = grid.FindTitles(text);
  bool purpose = false;
  for (int c = 0; c < grid.ColCount(); ++c) {
    const QString title = NormalizeImportTitle(grid.Cell(c, 0));
    for (const TImportRename& rename : renames) {
      if (title == NormalizeImportTitle(rename.From)) {
        grid.SetCell(c, 0, rename.To);
        purpose = purpose || rename.To == text;
        // The first matching rename wins, so a title just written is not renamed again.
        break;
      }
    }
  }
  // Beside the purpose the bank's own "Buchungstext" is the transaction type ("FOLGELASTSCHRIFT"):
  // it stands in for an empty purpose only, as under "Sonstige".
  if (purpose)
    for (const int c : ownText) grid.SetCell(c, 0, QStringLiteral("Umsatzart"));
}

}  // namespace

// The order of the steps matters: the first row must be tested for a booking before the fixed
// titles overwrite it, and the date repair comes last because the steps before it may be what
// titles the "Datum" column.
void ApplyImportContext(TImportGrid& grid, const QString& name, int currentYear) {
  // Row 0 must exist to take the titles, even for an empty file.
  if (grid.RowCount() < 1)
    grid.SetRowCount(1);
  if (const TImportContext* context = FindImportContext(name)) {
    // A bank's file without a title line: its first booking keeps its row below the titles.
    if (!context->FixedTitles.isEmpty() && FirstRowIsData(grid))
      grid.InsertRow(0);
    if (context->ColumnCount > 0)
      grid.SetColCount(context->ColumnCount);
    for (int c = 0; c < context->FixedTitles.size(); ++c) grid.SetCell(c, 0, context->FixedTitles[c]);
    if (!context->Renames.isEmpty())
      RenameTitles(grid, context->Renames);
    if (context->FindsColumns)
      FindStatementColumns(grid);
  }
  RepairImportDates(grid, currentYear);
}

namespace {

// The quoted name of the first column missing, the date before the amount; empty when both are
// there. One of the three amount titles is enough. ImportColumnsProblem tells the two cases apart
// by how this text begins, so a change of wording here must be matched there.
QString MissingColumn(const TImportGrid& grid) {
  if (grid.FindTitle(QStringLiteral("Datum"), Qt::CaseInsensitive) < 0)
    return QStringLiteral("„Datum“");
  for (const char* title : {"Ein", "Aus", "Betrag"})
    if (grid.FindTitle(QString::fromLatin1(title), Qt::CaseInsensitive) >= 0)
      return {};
  return QStringLiteral("„Betrag“ (oder „Ein“ und „Aus“)");
}

// Titles enough to recognise a file by.
constexpr int kTitlesShown = 12;

}  // namespace

QString ImportColumnsProblem(const TImportGrid& grid, const QString& name) {
  const QString missing = MissingColumn(grid);
  if (missing.isEmpty())
    return {};
  const TImportContext* context = FindImportContext(name);
  // False for an unknown name too, as the lookup then gives nullptr.
  const bool searched = context && context->FindsColumns;
  QString message = QStringLiteral("Die Tabelle enthält keine Spalte %1").arg(missing);
  if (searched)
    message += missing.startsWith(QStringLiteral("„Datum"))
                   ? QStringLiteral(", und keine Spalte enthält in jeder Zeile ein Datum")
                   : QStringLiteral(", und keine Spalte enthält in jeder Zeile einen Betrag");
  message += QStringLiteral(".\n\n");
  // Row 0 holds the titles and is not counted; an empty grid gives 0, not -1.
  const int rows = std::max(0, grid.RowCount() - 1);
  if (grid.ColCount() <= 1) {
    message += QStringLiteral(
        "Die Zeilen der Datei wurden nicht in Spalten geteilt: bitte wählen Sie in "
        "der Vorschau das Trennzeichen der Datei.");
    return message;
  }
  QStringList titles;
  for (int c = 0; c < std::min(grid.ColCount(), kTitlesShown); ++c) {
    const QString title = grid.Cell(c, 0).trimmed();
    titles << (title.isEmpty() ? QStringLiteral("(ohne Titel)") : QStringLiteral("„%1“").arg(title));
  }
  // With 15 columns the message lists 12 titles and then "…".
  if (grid.ColCount() > kTitlesShown)
    titles << QStringLiteral("…");
  // The titles are filled in last: they come from the file, and a "%1" inside one would otherwise
  // be taken as a place for a later argument.
  message += QStringLiteral("Gelesen wurden %1 in %2 Spalten: %3.")
                 .arg(rows == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(rows))
                 .arg(grid.ColCount())
                 .arg(titles.join(QStringLiteral(", ")));
  // Only a context that finds the columns helps; none other is named.
  if (!searched) {
    for (const TImportContext& other : ImportContextTable()) {
      if (!other.FindsColumns)
        continue;
      // Tried on a copy, as applying a context rewrites the grid. Only the titles are tested
      // afterwards, so the year given here is of no account.
      TImportGrid copy = grid;
      ApplyImportContext(copy, other.Name, 2000);
      if (MissingColumn(copy).isEmpty())
        return message + QStringLiteral(
                             "\n\nDer Importkontext „%1“ findet die Spalten dieser Datei: bitte "
                             "wählen Sie ihn und lesen Sie die Datei erneut ein.")
                             .arg(other.Name);
    }
  }
  return message + QStringLiteral(
                       "\n\nBitte prüfen Sie, ob die Datei ein Kontoauszug ist, oder geben Sie "
                       "den Spalten in der Datei die Titel „Datum“ und „Betrag“.");
}
