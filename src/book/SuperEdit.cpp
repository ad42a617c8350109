/*
 * Works out which bookings or split parts a bulk edit would change, and writes those changes in a
 * separate later step. PlanSuperEdit only reads the table: it takes the current value of a target,
 * tests the condition, computes the new value and records a change, or a note where the change is
 * refused. ApplySuperEdit takes these finished values over without testing condition or refusals
 * again, so it needs the options the plan was made with. Both find a booking by its record ID and
 * reach a split part through the packed field Splittbuchung, whose rows are counted from 1.
 */
#include "book/SuperEdit.h"

#include <algorithm>

#include "book/BookingEntry.h"
#include "book/BookingFields.h"
#include "book/Bookings.h"
#include "book/KontenDB.h"
#include "rtl/Text.h"
#include "store/DataChange.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

// Splittbuchung packs its parts into one string: character 6 stands between rows, character 5
// between the cells of a row. Written with | for 6 and ; for 5, "A;x;K|B;y;L" holds two parts, and
// part 2 has the Buchungstext "y".
const QChar kSplitRowSep(6);
const QChar kSplitCellSep(5);

// The cell of a split row that holds a field (from 0); -1: a part has no own value of it.
int SplitCell(const QString& field) {
  if (field == Field::Person)
    return 0;
  if (field == Field::Buchungstext)
    return 1;
  if (field == Field::Kategorie)
    return 2;
  return -1;
}

// A part's value, or the booking's where the part has none of its own.
QString ValueOf(const TCSVTableList& table, int idx, int splitId, const QString& field) {
  const int cell = SplitCell(field);
  // A splitId below 1, such as the default -1 of a target, means the whole booking. For a part the
  // payee also comes from the booking, because SplitCell gives -1 for it.
  if (splitId < 1 || cell < 0)
    return table.gfc(field, idx);
  const QStringList rows = table.gfc(Field::Splittbuchung, idx).split(kSplitRowSep);
  return rows.value(splitId - 1).split(kSplitCellSep).value(cell);
}

bool SplitRowExists(const TCSVTableList& table, int idx, int splitId) {
  const QString field = table.gfc(Field::Splittbuchung, idx);
  // One separator means two parts, so part 2 exists then and part 3 does not. The test for an
  // empty field is needed because the count alone would give it one part. The lower end is not
  // tested; callers ask only for a splitId above 0.
  return !field.isEmpty() && splitId <= field.count(kSplitRowSep) + 1;
}

// Sets one cell of one split row; the other rows and cells stay as they are stored.
void SetSplitCell(TCSVTableList& table, int idx, int splitId, int cell, const QString& value) {
  QStringList rows = table.gfc(Field::Splittbuchung, idx).split(kSplitRowSep);
  // The index is not range-checked, so SplitRowExists must have held for this part. Missing cells
  // are filled up: writing cell 2 of a row with one cell first adds two empty ones.
  QStringList cells = rows[splitId - 1].split(kSplitCellSep);
  while (cells.size() <= cell) cells << QString();
  // A separator or line break in the value would break the row or the record line.
  QString clean = value;
  for (QChar c : {QChar(4), kSplitCellSep, kSplitRowSep}) clean.replace(c, QLatin1Char(' '));
  // The pair goes first; otherwise "\r\n" would become two SepLine instead of one.
  clean.replace(QStringLiteral("\r\n"), SepLine)
      .replace(QLatin1Char('\r'), SepLine)
      .replace(QLatin1Char('\n'), SepLine);
  cells[cell] = clean;
  rows[splitId - 1] = cells.join(kSplitCellSep);
  table.sfc(Field::Splittbuchung, rows.join(kSplitRowSep), idx);
}

// A category as the booking dialog stores it: its main and sub name without blanks around them,
// so that a blank typed with it makes no second category that looks like the first.
QString StoredCategory(const QString& category) {
  BelegInput in;
  in.Kategorie = MainCategory(category);
  in.Unterkategorie = SubCategory(category);
  return BelegKategorie(in);
}

bool IsTransfer(const TCSVTableList& table, int idx) {
  return ParseTransferCategory(table.gfc(Field::Kategorie, idx)) != TransferSide::None ||
         !table.gfc(Field::Buchungslink, idx).isEmpty();
}

// Why a change may not be made (German), or empty.
QString RefusalOf(const TCSVTableList& table, int idx, int splitId, const SuperEditOptions& o,
                  const QString& newValue, const QString& otherNew) {
  QStringList touched{o.Field};
  if (o.Action == saTausche)
    touched << o.OtherField;
  if (splitId > 0) {
    // ApplySuperEdit writes one cell per part, so a swap would lose its second half.
    if (o.Action == saTausche)
      return QStringLiteral("Bei Teilen einer Splittbuchung kann nicht getauscht werden.");
    if (SplitCell(o.Field) < 0)
      return QStringLiteral("Ein Teil einer Splittbuchung hat keinen eigenen Empfänger.");
  } else if (table.gfc(Field::Kategorie, idx) == KatSplittbuchung &&
             (touched.contains(Field::Kategorie) || touched.contains(Field::Person))) {
    return QStringLiteral(
        "Person und Kategorie einer Splittbuchung stehen in ihren Teilen (Splittbuchungen auflösen).");
  }
  if (splitId < 1 && touched.contains(Field::Kategorie) && IsTransfer(table, idx))
    return QStringLiteral("Die Kategorie einer Umbuchung nennt das Partnerkonto und bleibt unverändert.");
  const auto reserved = [](const QString& category) {
    return ParseTransferCategory(category) != TransferSide::None ||
           MainCategory(category) == KatSplittbuchung;
  };
  // newValue belongs to Field and otherNew to OtherField, so each is tested only when its own
  // field is the category. Swapping Person with Kategorie, for example, would put the old person
  // text into the category, and that text is tested.
  if ((o.Field == Field::Kategorie && reserved(newValue)) ||
      (o.Action == saTausche && o.OtherField == Field::Kategorie && reserved(otherNew)))
    return QStringLiteral("Umbuchungen und Splittbuchungen entstehen nur im Buchungsdialog.");
  return QString();
}

// The fields a change may touch, in the booking list's order.
QString Adresse(const TCSVTableList& table, int idx, int splitId) {
  static const QStringList fields = [] {
    QStringList names;
    for (const TBookingField* f : BookingFieldsBy(&TBookingField::Column))
      if (f->BulkEdit > 0)
        names << f->Name;
    return names;
  }();
  QStringList lines;
  // A value with several lines is put on one, so that the joined text keeps one line per field.
  for (const QString& field : fields)
    lines << ValueOf(table, idx, splitId, field).replace(SepLine, QLatin1Char(' '));
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

QStringList SuperEditFields() {
  return BookingFieldNames(&TBookingField::BulkEdit);
}

// Each entry stands at the index of its SuperEditCondition value, for example index 3 for
// scEnthaelt, so list and enum must be reordered together. The same holds for SuperEditActions and
// SuperEditAction.
QStringList SuperEditConditions() {
  return {QStringLiteral("dass es leer ist"),
          QStringLiteral("dass der Text lautet"),
          QStringLiteral("dass der Text nicht lautet"),
          QStringLiteral("dass es u.a. den Text enthält"),
          QStringLiteral("dass ein bestimmter Textbereich lautet"),
          QStringLiteral("dass ein bestimmter Textbereich nicht lautet")};
}

QStringList SuperEditActions() {
  return {QStringLiteral("Lösche seinen Inhalt"),
          QStringLiteral("Lösche den Textbereich"),
          QStringLiteral("Ersetze den Text bzw. Textbereich durch"),
          QStringLiteral("Ersetze den Text durch den Inhalt des Feldes"),
          QStringLiteral("Füge am Anfang folgenden Text hinzu"),
          QStringLiteral("Füge am Ende folgenden Text hinzu"),
          QStringLiteral("Füge ab der Position X den folgenden Text ein"),
          QStringLiteral("Füge den Inhalt des Feldes hinzu"),
          QStringLiteral("Tausche den Text mit dem Inhalt des Feldes")};
}

bool ActionUsesField(int action) {
  return action == saErsetzeDurchFeld || action == saFeldHinzu || action == saTausche;
}

QString SuperEditOptionsError(const SuperEditOptions& o) {
  if (!SuperEditFields().contains(o.Field))
    return QStringLiteral("Bitte wählen Sie das Feld, das geändert werden soll.");
  if (o.Action < saLoescheInhalt || o.Action > saTausche)
    return QStringLiteral("Bitte wählen Sie, wie das Feld geändert werden soll.");
  if (!o.Always && (o.Condition < scLeer || o.Condition > scBereichLautetNicht))
    return QStringLiteral("Bitte wählen Sie die Bedingung.");
  // Without its text "enthält" would hold for no booking and a range condition for every one (an
  // empty range is everywhere), so that a forgotten text would change all listed bookings.
  if (!o.Always && o.Condition >= scEnthaelt && o.CondText.isEmpty())
    return QStringLiteral("Bitte geben Sie den Text an, auf den die Bedingung prüft.");
  if (ActionUsesField(o.Action) && (!SuperEditFields().contains(o.OtherField) || o.OtherField == o.Field))
    return QStringLiteral("Bitte wählen Sie das Feld, dessen Inhalt verwendet werden soll.");
  // Only the range conditions and "enthält" say where the range lies.
  if (o.Action == saLoescheBereich && (o.Always || o.Condition < scEnthaelt))
    return QStringLiteral(
        "Ein Textbereich ist nur mit den Bedingungen \"dass es u.a. den Text enthält\" und \"dass ein "
        "bestimmter Textbereich (nicht) lautet\" bestimmt.");
  return QString();
}

bool SuperEditConditionHolds(const SuperEditOptions& o, const QString& value, int* rangeStart) {
  if (rangeStart)
    *rangeStart = -1;
  if (o.Always)
    return true;
  const QString& cond = o.CondText;
  const int start = std::max(o.PartPos, 1) - 1;
  switch (o.Condition) {
    case scLeer:
      return value.isEmpty();
    case scLautet:
      return value == cond;
    case scLautetNicht:
      return value != cond;
    case scEnthaelt: {
      if (cond.isEmpty())  // an empty text is no text the value contains
        return false;
      const int at = value.indexOf(cond);
      if (rangeStart)
        *rangeStart = at;
      return at >= 0;
    }
    case scBereichLautet:
    case scBereichLautetNicht: {
      // mid() gives a shorter or empty text near or past the end. "Miete Mai" with PartPos 7 and
      // the text "Mai" compares characters 6 to 8 and matches; "abc" gives an empty text there, so
      // only the negated condition holds, with rangeStart 6 beyond the end.
      const bool same = value.mid(start, cond.size()) == cond;
      if (rangeStart)
        *rangeStart = start;
      return o.Condition == scBereichLautet ? same : !same;
    }
    default:
      return false;
  }
}

QString SuperEditResult(const SuperEditOptions& o, const QString& source, const QString& otherValue,
                        int rangeStart) {
  // The range is measured by the condition text.
  const bool rangeCondition =
      !o.Always && (o.Condition == scBereichLautet || o.Condition == scBereichLautetNicht);
  switch (o.Action) {
    case saLoescheInhalt:
      return QString();
    case saLoescheBereich: {
      if (rangeStart < 0)
        return source;
      QString out = source;
      return out.remove(rangeStart, o.CondText.size());
    }
    case saErsetze: {
      // Without a range condition the whole value is replaced, also under "enthält", where
      // rangeStart is known but not used here.
      if (!rangeCondition)
        return o.ResText;
      QString out = source;
      // Under the negated condition the range can lie past the end, where replace() would do
      // nothing, so the text is appended: "abc" with PartPos 10 and ResText "X" gives "abcX".
      if (rangeStart > out.size())
        return out + o.ResText;
      return out.replace(rangeStart, o.CondText.size(), o.ResText);
    }
    case saErsetzeDurchFeld:
    case saTausche:
      return otherValue;
    case saAmAnfang:
      return Trim(o.ResText + source);
    case saAmEnde:
      return Trim(source + o.ResText);
    case saEinfuegen: {
      QString out = source;
      // Clamped at both ends, because insert() past the end would pad with blanks. "abcd" with
      // DestPos 3 and "X" gives "abXcd", with DestPos 99 "abcdX".
      return out.insert(std::min<qsizetype>(std::max(o.DestPos, 1) - 1, out.size()), o.ResText);
    }
    case saFeldHinzu:
      return source + otherValue;
    default:
      return source;
  }
}

SuperEditPlan PlanSuperEdit(const TCSVTableList& table, const QList<SuperEditTarget>& targets,
                            const SuperEditOptions& o) {
  SuperEditPlan plan;
  for (const SuperEditTarget& target : targets) {
    const int idx = table.RecordIndexOfID(target.RecordID);
    if (idx < 0 || (target.SplittID > 0 && !SplitRowExists(table, idx, target.SplittID)))
      continue;
    const QString value = ValueOf(table, idx, target.SplittID, o.Field);
    int rangeStart = -1;
    if (!SuperEditConditionHolds(o, value, &rangeStart))
      continue;
    const QString other =
        ActionUsesField(o.Action) ? ValueOf(table, idx, target.SplittID, o.OtherField) : QString();
    SuperEditChange change;
    change.RecordID = target.RecordID;
    change.SplittID = target.SplittID;
    change.Beleg = table.gfc(Field::Beleg, idx);
    change.Adresse = Adresse(table, idx, target.SplittID);
    change.OldValue = value;
    change.NewValue = SuperEditResult(o, value, other, rangeStart);
    // Brought to the stored form before the comparison below, so that a result differing only in
    // blanks around a name is no change when the value is already stored that way.
    if (o.Field == Field::Kategorie)
      change.NewValue = StoredCategory(change.NewValue);
    if (o.Action == saTausche) {
      change.OtherOld = other;
      change.OtherNew = o.OtherField == Field::Kategorie ? StoredCategory(value) : value;
    }
    // Without a swap OtherOld and OtherNew are both empty, so NewValue alone decides. The test
    // comes before RefusalOf, so that a booking which would stay as it is gets no note.
    if (change.NewValue == value && change.OtherNew == change.OtherOld)
      continue;
    const QString refusal = RefusalOf(table, idx, target.SplittID, o, change.NewValue, change.OtherNew);
    if (!refusal.isEmpty()) {
      plan.Notes
          << QStringLiteral("Beleg %1 vom %2: %3").arg(change.Beleg, table.gfc(Field::Datum, idx), refusal);
      continue;
    }
    plan.Changes << change;
  }
  return plan;
}

int ApplySuperEdit(TDataState& data, TCSVTableList& table, const QString& accountName,
                   const QList<SuperEditChange>& changes, const SuperEditOptions& o, QString* problem) {
  // The edited account, its transfer partners and the payee list change together.
  TDataChange dataChange(data);
  dataChange.TouchAll();
  dataChange.Touch(table);
  int written = 0;
  QStringList payees;
  for (const SuperEditChange& change : changes) {
    const int idx = table.RecordIndexOfID(change.RecordID);
    if (idx < 0)
      continue;
    if (change.SplittID > 0) {
      // The table may have changed since the plan was made, so the part is checked again;
      // SetSplitCell relies on it.
      if (!SplitRowExists(table, idx, change.SplittID) || SplitCell(o.Field) < 0)
        continue;
      SetSplitCell(table, idx, change.SplittID, SplitCell(o.Field), change.NewValue);
      ++written;
      continue;
    }
    table.sfc(o.Field, change.NewValue, idx);
    if (o.Action == saTausche)
      table.sfc(o.OtherField, change.OtherNew, idx);
    ++written;
    const QString& payeeField = Field::Empfaenger;
    // The payee is read back after the writes, so that a swap yields the new one whichever of the
    // two fields it is in.
    if (o.Field == payeeField || (o.Action == saTausche && o.OtherField == payeeField))
      payees << table.gfc(payeeField, idx);
    // The two sides of a transfer share date, text, payee and amount.
    QString partnerName;
    // The partner's name comes from the category, which a planned change leaves alone for a
    // transfer. TransferValuesOf runs after the writes above and so hands on the new text and
    // payee. If no partner table is found, this side alone is changed.
    const TransferSide side = ParseTransferCategory(table.gfc(Field::Kategorie, idx), &partnerName);
    if (side == TransferSide::None || table.gfc(Field::Buchungslink, idx).isEmpty())
      continue;
    if (TCSVTableList* partner = FindKontoTable(data, partnerName))
      UpdatePartnerBooking(*partner, change.RecordID, side == TransferSide::Outgoing,
                           TransferValuesOf(table, idx), accountName);
  }
  const QString learnProblem = LearnPayees(data, payees);
  // Overwritten on every run with whatever LearnPayees returned; a problem there does not stop the
  // commit of the bookings.
  if (problem)
    *problem = learnProblem;
  if (written > 0)
    dataChange.Commit();
  // Counts changes, not fields: a swap counts once, and a counter-booking updated along with its
  // transfer is not counted.
  return written;
}
