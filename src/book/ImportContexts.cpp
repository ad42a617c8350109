#include "book/ImportContexts.h"

#include <algorithm>

#include "book/ImportColumns.h"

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

const QStringList& ImportContexts() {
  static const QStringList names = [] {
    QStringList list;
    for (const TImportContext& context : ImportContextTable()) list << context.Name;
    return list;
  }();
  return names;
}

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
  const QList<int> ownText = grid.FindTitles(text);
  bool purpose = false;
  for (int c = 0; c < grid.ColCount(); ++c) {
    const QString title = NormalizeImportTitle(grid.Cell(c, 0));
    for (const TImportRename& rename : renames) {
      if (title == NormalizeImportTitle(rename.From)) {
        grid.SetCell(c, 0, rename.To);
        purpose = purpose || rename.To == text;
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

void ApplyImportContext(TImportGrid& grid, const QString& name, int currentYear) {
  if (grid.RowCount() < 1)
    grid.SetRowCount(1);
  if (const TImportContext* context = FindImportContext(name)) {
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
