/*
 * Turns the parts of a split booking into one text field and back, and does the arithmetic on
 * their amounts. Rows keep each amount as text; SplitPartAmount reads it whenever a sum is needed,
 * so label, caption and final check work from the same figures. CheckSplitBooking decides at the
 * end whether parts and total fit together. ForEachSplitPartCategory walks the stored bytes on its
 * own and must stay in step with ParseSplitField.
 */
#include "book/SplitBooking.h"

#include "book/KontenDB.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace {

const QChar kCellEnd(5);
const QChar kRowSep(6);

}  // namespace

SplitPart SplitPartFromInput(const BelegInput& in) {
  return {in.Person, StoredText(in.Buchungstext), BelegKategorie(in), in.Betrag};
}

// The last cell is ended by #5 too, while #6 stands only between rows. A single empty row
// therefore gives four #5 and is read back as one row, whereas an empty list gives an empty field
// and no rows.
QString JoinSplitField(const SplitParts& rows) {
  QStringList items;
  for (const SplitPart& p : rows) {
    QString item;
    for (const QString& cell : {p.Person, p.Text, p.Kategorie, p.Betrag})
      item += StoredValue(cell) + kCellEnd;
    items << item;
  }
  return items.join(kRowSep);
}

SplitParts ParseSplitField(const QString& field) {
  SplitParts rows;
  // Splitting an empty text yields one empty item, which would become a blank row.
  if (field.isEmpty())
    return rows;
  for (const QString& item : field.split(kRowSep)) {
    const QStringList cells = item.split(kCellEnd);
    auto cell = [&](int c) { return c < cells.size() ? cells[c] : QString(); };
    rows << SplitPart{cell(0), cell(1), cell(2), cell(3)};
  }
  return rows;
}

void ForEachSplitPartCategory(QByteArrayView field, const std::function<void(QByteArrayView)>& visit) {
  if (field.isEmpty())
    return;
  // A byte in the ASCII range never occurs inside a multi-byte UTF-8 character, so searching bytes
  // cannot cut a letter apart.
  const char cellEnd = char(kCellEnd.unicode()), rowSep = char(kRowSep.unicode());
  for (qsizetype start = 0;;) {
    qsizetype end = field.indexOf(rowSep, start);
    if (end < 0)
      end = field.size();
    // The third cell: behind the second cell end, up to the next one.
    QByteArrayView category;
    qsizetype from = start;
    // Searching within first(end) keeps a short row from borrowing cells of the next one. For
    // "A#5B#5C#5D#5" from goes 0, 2, 4 and the category is "C"; with fewer than two cell ends from
    // becomes -1 and the category stays empty.
    for (int cell = 0; cell < 2 && from >= 0; ++cell) {
      const qsizetype at = field.first(end).indexOf(cellEnd, from);
      from = at < 0 ? -1 : at + 1;
    }
    if (from >= 0) {
      const qsizetype to = field.first(end).indexOf(cellEnd, from);
      category = field.sliced(from, (to < 0 ? end : to) - from);
    }
    visit(category);
    // Tested after the visit, so a field ending in #6 still reports a last, empty row, as split
    // does.
    if (end == field.size())
      return;
    start = end + 1;
  }
}

SplitParts InitialSplitRows() {
  return {SplitPart{}};
}

// The sole row counts as empty by its amount alone.
int AddSplitRow(SplitParts& rows, const SplitPart& part) {
  if (rows.size() == 1 && rows[0].Betrag.isEmpty()) {
    rows[0] = part;
    return 0;
  }
  rows << part;
  return rows.size() - 1;
}

void DeleteSplitRow(SplitParts& rows, int row) {
  if (row < 0 || row >= rows.size())
    return;
  if (rows.size() == 1)
    rows[0] = SplitPart{};
  else
    rows.removeAt(row);
}

TMoney SplitPartAmount(const QString& betrag) {
  return TMoney::FromText(betrag).value_or(TMoney());
}

// Blank and unreadable differ here: a blank amount stays empty, an unreadable one is stored as
// zero, just as it was summed.
QString StoredPartAmount(const SplitPart& part) {
  return Trim(part.Betrag).isEmpty() ? QString() : SplitPartAmount(part.Betrag).Text(TMoney::Style::Plain);
}

TMoney SplitPartsSum(const SplitParts& rows) {
  TMoney sum;
  for (const SplitPart& p : rows) sum += SplitPartAmount(p.Betrag);
  return sum;
}

SplitSum CalcSplitSum(const QString& totalText, const SplitParts& rows) {
  SplitSum out;
  // The same rest as the part dialog's caption shows: the total while there is no part yet.
  const TMoney sum = SplitPartsSum(rows);
  // With total "100,00" and parts of 60,00 and 30,00 the rest is "10,00"; parts above the total
  // make it negative.
  out.Remainder =
      (totalText.isEmpty() ? TMoney() : SplitPartAmount(totalText) - sum).Text(TMoney::Style::Plain);
  out.Label = sum.Text(TMoney::Style::Plain, true);
  if (!totalText.isEmpty())
    out.Label += QStringLiteral(" (Differenz: ") + out.Remainder + u')';
  return out;
}

QString SplitPartCaption(const QString& totalText, const SplitParts& rows) {
  const QString caption = QStringLiteral("Neue Ausgabe buchen... (Splittbuchung)");
  if (totalText.isEmpty())
    return caption;
  return caption + QStringLiteral(", Rest = ") + CalcSplitSum(totalText, rows).Remainder;
}

// The checks run in order and the first failure supplies the message, with Accept still false.
SplitCheck CheckSplitBooking(const QString& beschreibung, const QString& empfaenger, const QString& totalText,
                             const SplitParts& rows) {
  SplitCheck out;
  if (beschreibung.isEmpty()) {
    out.Message = QStringLiteral("Bitte geben Sie eine zusammenfassende Beschreibung an.");
    return out;
  }
  if (empfaenger.isEmpty()) {
    out.Message = QStringLiteral("Bitte geben Sie einen Empfänger an.");
    return out;
  }
  if (rows.size() < 2) {
    out.Message = QStringLiteral("Bitte geben Sie mehrere Einzelbuchungen an.");
    return out;
  }
  const TMoney sum = SplitPartsSum(rows);
  // Also met when parts cancel out, such as 5,00 and -5,00.
  if (sum == TMoney()) {
    // Not stored, as ever; but OK doing nothing at all left the user guessing why.
    out.Message = QStringLiteral(
        "Die Einzelbuchungen ergeben zusammen 0,00. Bitte geben Sie die Beträge der Einzelbuchungen an.");
    return out;
  }
  if (!sum.WithinLimit()) {
    // Each part is within the limit, their total need not be.
    out.Message = TMoney::LimitRefusal(sum.Text());
    return out;
  }
  if (totalText.isEmpty()) {
    out.NewTotal = sum.Text(TMoney::Style::Short);
    out.Accept = true;
    return out;
  }
  // Amounts are compared, not texts, so "1.234,50" matches a sum of 1234,50. An unreadable total
  // counts as 0 and is refused here, since the sum is not zero at this point.
  if (SplitPartAmount(totalText) != sum) {
    out.Message = QStringLiteral(
        "Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!");
    return out;
  }
  out.Accept = true;
  return out;
}
