/*
 * Evaluates an account by category, person and period. CreateExpandedList first copies the
 * bookings into a separate table in which each part of a split booking is a record of its own,
 * tagged with the index of its source record. The row functions supply the categories to choose
 * from, PeriodOfTime the date range, and Evaluate sums the matching records and lists them as
 * hits. A hit's Source is that stored index, so it fits only as long as the source table keeps its
 * order.
 */
#include "ledger/Evaluation.h"

#include <algorithm>

#include "dialogs/SplitBooking.h"
#include "ledger/BookingIndex.h"
#include "ledger/Categories.h"
#include "ledger/KontenDB.h"
#include "platform/Clock.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

const QString kSplittID = QStringLiteral("SplittID");
const QString kDatalink = QStringLiteral("Datalink");

// True when a record line of `source` can be copied into `target` as it stands: same separators
// and every target field under the same number. Older tables number their fields otherwise.
bool SameLineLayout(const TCSVTableList& source, const TCSVTableList& target) {
  if (source.SepFields != target.SepFields || source.SepCont != target.SepCont)
    return false;
  for (const auto& def : target.Fieldlist) {
    // SplittID is added for the expanded table and written after the copy, so a source without it
    // can still be copied line by line.
    if (def->Feldname == kSplittID)
      continue;
    const TCSVFieldDef2* other = source.FieldDef(def->Feldname);
    if (!other || other->Nr != def->Nr)
      return false;
  }
  return true;
}

// Returns the index of the new record. Both ways keep the source's record ID, so the parts of one
// split booking share it. When the layouts differ, fields are carried over by name, and those the
// source lacks stay as AddNewRecord left them.
int AppendCopy(const TCSVTableList& source, int k, TCSVTableList& target, bool sameLayout) {
  if (sameLayout) {
    target.DataList.Append(source.DataList[k]);
    return target.DataList.Count() - 1;
  }
  const int idx = target.AddNewRecord();
  target.sfc(kRecordIdField, source.RecordID(source.DataList[k]), idx);
  for (const auto& def : target.Fieldlist)
    if (def->Feldname != kSplittID && source.FieldDef(def->Feldname))
      target.sfc(def->Feldname, source.gfc(def->Feldname, k), idx);
  return idx;
}

QString OneLine(const QString& text) {
  QString out = text;
  return out.replace(SepLine, QLatin1Char(' '));
}

// Decides whether a booking belongs to a row, depending on what the rows stand for. With all main
// categories, "Auto:Benzin" counts in the row "Auto"; with a selection, only the identical name
// counts. Otherwise kat is one main category: row 0 takes the bookings on the bare "Auto", and a
// row "Benzin" takes "Auto:Benzin". This relies on SubCategoryRows putting the row without sub
// category first.
bool CategoryMatches(const QString& category, const QString& kat, int row, const QString& name) {
  if (kat == KatAlleHauptkategorien)
    return MainCategory(category) == name;
  if (kat == KatAuswahl)
    return category == name;
  return (category == kat && row == 0) || category == kat + QLatin1Char(':') + name;
}

}  // namespace

std::unique_ptr<TCSVTableList> CreateExpandedList(const TCSVTableList& csvl) {
  auto expanded = std::make_unique<TCSVTableList>();
  expanded->NewcsvList(KontoFieldList + SepList + kSplittID);
  // Checked once for the whole table, so that most of the work per record can be a plain copy of
  // the line.
  const bool sameLayout = SameLineLayout(csvl, *expanded);
  const TCSVFieldDef2* kategorie = csvl.FieldDef(QStringLiteral("Kategorie"));
  for (int k = 0; k < csvl.DataList.Count(); ++k) {
    const QString link = QString::number(k);
    if (csvl.FieldValue(kategorie, k) != KatSplittbuchung) {
      expanded->sfc(kDatalink, link, AppendCopy(csvl, k, *expanded, sameLayout));
      continue;
    }
    const SplitParts parts = ParseSplitField(csvl.gfc(QStringLiteral("Splittbuchung"), k));
    // Each part starts as a full copy of the booking, which gives it the date and the other shared
    // fields, and is then overwritten with its own values. A split field that yields no parts adds
    // no record, and a part with a blank amount gets an empty "Aus", which Evaluate skips.
    for (int r = 0; r < parts.size(); ++r) {
      const SplitPart& part = parts[r];
      const int idx = AppendCopy(csvl, k, *expanded, sameLayout);
      // The copy still carries the whole split text; it is emptied because this record is only one
      // part.
      expanded->sfc(QStringLiteral("Splittbuchung"), QString(), idx);
      expanded->sfc(kDatalink, link, idx);
      expanded->sfc(kSplittID, QString::number(r + 1), idx);
      expanded->sfc(QStringLiteral("Person"), part.Person, idx);
      expanded->sfc(QStringLiteral("Buchungstext"), part.Text, idx);
      expanded->sfc(QStringLiteral("Kategorie"), part.Kategorie, idx);
      // A part's amount may be typed with thousands separators; stored the way the total was
      // summed, so that the parts add up to it here too.
      expanded->sfc(QStringLiteral("Aus"),
                    Trim(part.Betrag).isEmpty() ? QString() : CentsToStr(SplitPartCents(part.Betrag)), idx);
    }
  }
  return expanded;
}

// The entries are in the same order as the cases in PeriodOfTime, the last one being its default
// case. A change to one needs the same change in the other.
QStringList EvaluationTimeItems() {
  return {QStringLiteral("Ganzer Zeitraum"), QStringLiteral("Aktuelles Jahr"), QStringLiteral("Letztes Jahr"),
          QStringLiteral("Aktueller Monat"), QStringLiteral("Letzter Monat"),  QStringLiteral("1. Quartal"),
          QStringLiteral("2. Quartal"),      QStringLiteral("3. Quartal"),     QStringLiteral("4. Quartal"),
          QStringLiteral("Zeitraum...")};
}

// Both ends of the result belong to the period. von and bis matter only for the default case; the
// others are worked out from now.
EvaluationPeriod PeriodOfTime(int item, TDateTime now, TDateTime von, TDateTime bis) {
  int year = 0, month = 0, day = 0;
  DecodeDate(now, year, month, day);
  // Whole months of the current year, from the first day of one to the last day of the other;
  // February ends on the 29th in a leap year.
  const auto months = [year](int first, int last) {
    return EvaluationPeriod{EncodeDate(year, first, 1), EncodeDate(year, last, DaysInAMonth(year, last))};
  };
  switch (item) {
    case etGanzerZeitraum:
      // The end is one day after now, so bookings dated further ahead are left out even here.
      return {EncodeDate(1990, 1, 1), now + 1};
    case etAktuellesJahr:
      return months(1, 12);
    case etLetztesJahr:
      // The calendar year before; counting back 365 days would stay in the year on 31 December
      // of a leap year.
      return {EncodeDate(year - 1, 1, 1), EncodeDate(year - 1, 12, 31)};
    case etAktuellerMonat:
      return months(month, month);
    case etLetzterMonat: {
      // In January the month before lies in the previous year: January 2024 gives 1 to 31 December
      // 2023.
      const int y = month == 1 ? year - 1 : year;
      const int m = month == 1 ? 12 : month - 1;
      return {EncodeDate(y, m, 1), EncodeDate(y, m, DaysInAMonth(y, m))};
    }
    case etQuartal1:
    case etQuartal2:
    case etQuartal3:
    case etQuartal4: {
      // The third quarter has offset 2, so first is 7 and the period runs from July to September.
      // This needs the four quarter constants to be consecutive.
      const int first = (item - etQuartal1) * 3 + 1;
      return months(first, first + 2);
    }
    default:
      return {von, bis};
  }
}

// Extends a copy of the category list with the categories the bookings use, so that bookings whose
// category is missing from the list can still get a row. Without an account the list is returned
// as it came.
TStringList EvaluationCategories(const TStringList& kategorieList, const TCSVTableList* konto) {
  TStringList categories = kategorieList;
  if (konto)
    ForEachBookingCategory(*konto, [&categories](const QString& stored) {
      // Evaluate converts the stored category in the same way, so row names and bookings are
      // compared in the same form.
      const QString category = CategoryMeaning(stored);
      // A split booking counts in its parts only.
      if (Trim(category).isEmpty() || category == KatSplittbuchung)
        return;
      categories.Add(category);
      // A sub category alone still gives its main category a row.
      if (category.contains(QLatin1Char(':')))
        categories.Add(MainCategory(category));
    });
  return categories;
}

QStringList MainCategoriesOf(const TStringList& kategorieList) {
  QStringList mains;
  for (int i = 0; i < kategorieList.Count(); ++i) {
    const QString& entry = kategorieList[i];
    // The bare transfer names have their own row.
    if (!entry.contains(QLatin1Char(':')) && !Trim(entry).isEmpty() && entry != KatUmbuchungNach &&
        entry != KatUmbuchungVon)
      mains << entry;
  }
  return mains;
}

// The transfer row, when asked for, stands before the main categories, which keep the order of the
// list.
KatWahlRows MainCategoryRows(const TStringList& kategorieList, bool withTransfers) {
  KatWahlRows rows;
  if (withTransfers)
    rows << KatWahlRow{true, KatUmbuchungNach, {}};
  for (const QString& main : MainCategoriesOf(kategorieList)) rows << KatWahlRow{true, main, {}};
  return rows;
}

KatWahlRows SubCategoryRows(const TStringList& kategorieList, const QString& main) {
  // This row must stay at index 0, because CategoryMatches recognises it by position and not by
  // its name.
  KatWahlRows rows{KatWahlRow{true, main + OhneUnterkategorie, {}}};
  for (int i = 0; i < kategorieList.Count(); ++i) {
    const QString& entry = kategorieList[i];
    if (entry.contains(QLatin1Char(':')) && MainCategory(entry) == main &&
        !Trim(SubCategory(entry)).isEmpty())
      rows << KatWahlRow{true, SubCategory(entry), {}};
  }
  return rows;
}

EvaluationResult Evaluate(const TCSVTableList& expanded, const KatWahlRows& rows,
                          const EvaluationOptions& options) {
  EvaluationResult result;
  // RowSums runs parallel to rows, and rows that are not included keep a zero sum.
  result.RowSums.fill(Currency(), rows.size());
  for (const QString& name : options.Persons) result.Persons << PersonSum{name, {}};
  const bool allPersons = options.Person == QStringLiteral("Alle");
  const auto def = [&expanded](const char* name) { return expanded.FieldDef(QString::fromUtf8(name)); };
  const TCSVFieldDef2* datum = def("Datum");
  const TCSVFieldDef2* person = def("Person");
  const TCSVFieldDef2* kategorie = def("Kategorie");
  // The choice of column also separates the two kinds of booking: a record whose chosen column is
  // empty is skipped below.
  const TCSVFieldDef2* amount = def(options.Income ? "Ein" : "Aus");

  QStringList names;
  for (const KatWahlRow& row : rows) names << Trim(row.Name);
  // With no row included the records are not read at all, but RowSums and Persons still have their
  // full size.
  const bool anyIncluded =
      std::any_of(rows.begin(), rows.end(), [](const KatWahlRow& r) { return r.Included; });
  QList<int> hits;
  const QDate today = TheClock().today();
  for (int j = 0; anyIncluded && j < expanded.DataList.Count(); ++j) {
    // An empty or unreadable date counts as today, as in the booking list's balance.
    const TDateTime date = FromQDate(BookingDate(expanded.FieldValue(datum, j), today));
    if (date < options.Period.From || date > options.Period.To)
      continue;
    const QString who = expanded.FieldValue(person, j);
    if (!allPersons && who != options.Person)
      continue;
    const QString text = expanded.FieldValue(amount, j);
    if (text.isEmpty())
      continue;
    const QString category = CategoryMeaning(expanded.FieldValue(kategorie, j));
    const Currency value = Currency::FromCents(ReadAmountCents(text));
    // The loop does not stop at the first match. If two included rows match the same booking, it
    // counts in both and is listed twice, so Total remains the sum of RowSums.
    for (int i = 0; i < rows.size(); ++i) {
      if (!rows[i].Included || !CategoryMatches(category, options.Kat, i, names[i]))
        continue;
      result.Total += value;
      result.RowSums[i] += value;
      hits << j;
      for (PersonSum& sum : result.Persons)
        if (sum.Name == who)
          sum.Sum += value;
    }
  }

  // Listed in storage order, which is the order of the dates.
  std::stable_sort(hits.begin(), hits.end());
  for (int j : hits) {
    EvaluationHit hit;
    // Leads back to the record in the unexpanded table; the parts of a split booking share one
    // Source. An unreadable link gives 0.
    hit.Source = StrToIntDef(expanded.gfc(kDatalink, j), 0);
    hit.Person = expanded.FieldValue(person, j);
    hit.Buchungstext = OneLine(expanded.gfc(QStringLiteral("Buchungstext"), j));
    if (hit.Buchungstext.isEmpty())
      hit.Buchungstext = QStringLiteral("(Ohne Buchungstext)");
    hit.Kategorie = OneLine(expanded.FieldValue(kategorie, j));
    hit.Datum = expanded.FieldValue(datum, j);
    hit.Cents = ReadAmountCents(expanded.FieldValue(amount, j));
    result.Hits << hit;
  }
  return result;
}

QString EvaluationMoney(Currency value) {
  return CentsToDisplay(value.ToCents()) + QStringLiteral(" €");
}

QString EvaluationSumText(Currency total) {
  // The width of 8 includes the space and the euro sign.
  return QStringLiteral("Summe: ") + PadLeft(EvaluationMoney(total), QLatin1Char(' '), 8);
}
