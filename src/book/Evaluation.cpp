#include "book/Evaluation.h"

#include <QSet>
#include <algorithm>

#include "book/BookingFacts.h"
#include "book/BookingFields.h"
#include "book/BookingIndex.h"
#include "book/Categories.h"
#include "book/KontenDB.h"
#include "book/Persons.h"
#include "book/SplitBooking.h"
#include "rtl/Clock.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

// True when a record line of `source` can be copied into `target` as it stands: same separators
// and every target field under the same number. Older tables number their fields otherwise.
bool SameLineLayout(const TCSVTableList& source, const TCSVTableList& target) {
  if (source.SepFields != target.SepFields || source.SepCont != target.SepCont)
    return false;
  for (const auto& def : target.Fieldlist) {
    if (def->Feldname == Field::SplittID)
      continue;
    const TCSVFieldDef2* other = source.FieldDef(def->Feldname);
    if (!other || other->Nr != def->Nr)
      return false;
  }
  return true;
}

// Appends record k of source to target with its Datalink set to link; returns its index.
int AppendCopy(const TCSVTableList& source, int k, TCSVTableList& target, bool sameLayout,
               const TCSVFieldDef2* datalink, const QString& link) {
  if (sameLayout) {
    // The line's bytes as they stand, the link added in place.
    target.DataList.AppendUtf8(source.DataList.Utf8(k));
    const int idx = target.DataList.Count() - 1;
    target.SetFieldValue(datalink, link, idx);
    return idx;
  }
  const int idx = target.AddNewRecord();
  target.sfc(kRecordIdField, source.RecordID(k), idx);
  for (const auto& def : target.Fieldlist)
    if (def->Feldname != Field::SplittID && source.FieldDef(def->Feldname))
      target.sfc(def->Feldname, source.gfc(def->Feldname, k), idx);
  target.SetFieldValue(datalink, link, idx);
  return idx;
}

QString OneLine(const QString& text) {
  QString out = text;
  return out.replace(SepLine, QLatin1Char(' '));
}

// What a category text means here: main and sub part without the blanks around them, case
// folded. The category list holds one entry for texts differing only in case, and a booking typed
// "Essen " is still one of "Essen": each booking counts in exactly one row.
QString CategoryKey(const QString& category) {
  return JoinCategory(Trim(MainCategory(category)), Trim(SubCategory(category))).toCaseFolded();
}

// key and name: CategoryKey of the record's category and of the row's name; main: the key's main
// part; kat: CategoryKey of the category choice.
bool CategoryMatches(const QString& key, const QString& main, const QString& kat, int row, bool ohneKategorie,
                     const QString& name) {
  if (ohneKategorie)
    return key.isEmpty();
  if (kat == KatAlleHauptkategorien)
    return main == name;
  if (kat == KatAuswahl)
    return key == name;
  return (key == kat && row == 0) || key == kat + QLatin1Char(':') + name;
}

}  // namespace

std::unique_ptr<TCSVTableList> CreateExpandedList(const TCSVTableList& csvl) {
  auto expanded = std::make_unique<TCSVTableList>();
  expanded->NewcsvList(KontoFieldList() + SepList + Field::SplittID);
  const bool sameLayout = SameLineLayout(csvl, *expanded);
  const TCSVFieldDef2* kategorie = csvl.FieldDef(Field::Kategorie);
  const TCSVFieldDef2* splitField = csvl.FieldDef(Field::Splittbuchung);
  const auto def = [&expanded](const QString& name) { return expanded->FieldDef(name); };
  const TCSVFieldDef2* datalink = def(Field::Datalink);
  const TCSVFieldDef2* splittID = def(Field::SplittID);
  const TCSVFieldDef2* partsField = def(Field::Splittbuchung);
  const TCSVFieldDef2* person = def(Field::Person);
  const TCSVFieldDef2* text = def(Field::Buchungstext);
  const TCSVFieldDef2* partKategorie = def(Field::Kategorie);
  const TCSVFieldDef2* aus = def(Field::Aus);
  const TCSVFieldDef2* ein = def(Field::Ein);
  const TCSVFieldDef2* sourceEin = csvl.FieldDef(Field::Ein);
  for (int k = 0; k < csvl.DataList.Count(); ++k) {
    const QString link = QString::number(k);
    if (QAnyStringView(csvl.FieldView(kategorie, k)) != KatSplittbuchung) {
      AppendCopy(csvl, k, *expanded, sameLayout, datalink, link);
      continue;
    }
    const SplitParts parts = ParseSplitField(csvl.FieldValue(splitField, k));
    // An income turned into a split booking keeps its "Ein": each part is income of its own
    // amount then, not of the whole.
    const bool income = !IsBlankAmount(csvl.FieldValue(sourceEin, k));
    for (int r = 0; r < parts.size(); ++r) {
      const SplitPart& part = parts[r];
      const int idx = AppendCopy(csvl, k, *expanded, sameLayout, datalink, link);
      QString line = expanded->DataList[idx];
      expanded->SetStr(line, partsField, QString());
      expanded->SetStr(line, splittID, QString::number(r + 1));
      expanded->SetStr(line, person, part.Person);
      expanded->SetStr(line, text, part.Text);
      expanded->SetStr(line, partKategorie, part.Kategorie);
      // A part's amount may be typed with thousands separators; stored the way the total was
      // summed, so that the parts add up to it here too.
      expanded->SetStr(line, aus, StoredPartAmount(part));
      if (income)
        expanded->SetStr(line, ein, StoredPartAmount(part));
      expanded->DataList.Put(idx, line);
    }
  }
  return expanded;
}

QStringList EvaluationTimeItems() {
  return {QStringLiteral("Ganzer Zeitraum"), QStringLiteral("Aktuelles Jahr"), QStringLiteral("Letztes Jahr"),
          QStringLiteral("Aktueller Monat"), QStringLiteral("Letzter Monat"),  QStringLiteral("1. Quartal"),
          QStringLiteral("2. Quartal"),      QStringLiteral("3. Quartal"),     QStringLiteral("4. Quartal"),
          QStringLiteral("Zeitraum...")};
}

namespace {

// The period widened to the first and last booking date of konto (an unreadable date counts as
// today, as in the sums).
EvaluationPeriod WithEveryBooking(EvaluationPeriod period, const TCSVTableList& konto) {
  const QDate today = TheClock().today();
  const TFieldScanner scanner(konto, {konto.FieldDef(Field::Datum)});
  QStringView datum[1];
  for (int k = 0; k < konto.DataList.Count(); ++k) {
    scanner.Scan(konto, k, datum);
    const TDateTime date = FromQDate(BookingDate(datum[0], today));
    period.From = std::min(period.From, date);
    period.To = std::max(period.To, date);
  }
  return period;
}

}  // namespace

EvaluationPeriod PeriodOfTime(int item, TDateTime now, TDateTime von, TDateTime bis,
                              const TCSVTableList* konto) {
  int year = 0, month = 0, day = 0;
  DecodeDate(now, year, month, day);
  const auto months = [year](int first, int last) {
    return EvaluationPeriod{EncodeDate(year, first, 1), EncodeDate(year, last, DaysInAMonth(year, last))};
  };
  switch (item) {
    case etGanzerZeitraum:
      return konto ? WithEveryBooking({EncodeDate(1990, 1, 1), now + 1}, *konto)
                   : EvaluationPeriod{EncodeDate(1990, 1, 1), now + 1};
    case etAktuellesJahr:
      return months(1, 12);
    case etLetztesJahr:
      // The calendar year before; counting back 365 days would stay in the year on 31 December
      // of a leap year.
      return {EncodeDate(year - 1, 1, 1), EncodeDate(year - 1, 12, 31)};
    case etAktuellerMonat:
      return months(month, month);
    case etLetzterMonat: {
      const int y = month == 1 ? year - 1 : year;
      const int m = month == 1 ? 12 : month - 1;
      return {EncodeDate(y, m, 1), EncodeDate(y, m, DaysInAMonth(y, m))};
    }
    case etQuartal1:
    case etQuartal2:
    case etQuartal3:
    case etQuartal4: {
      const int first = (item - etQuartal1) * 3 + 1;
      return months(first, first + 2);
    }
    default:
      return {von, bis};
  }
}

TStringList EvaluationCategories(const TStringList& kategorieList, const TCSVTableList* konto) {
  TStringList categories = kategorieList;
  QSet<QString> seen;  // each distinct text is added once, however many bookings carry it
  if (konto)
    ForEachBookingCategory(*konto, [&categories, &seen](const QString& stored) {
      if (seen.contains(stored))
        return;
      seen.insert(stored);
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

QStringList EvaluationPersons(const QStringList& persons, const TCSVTableList* konto) {
  QStringList names;
  // One entry per person, however the bookings spell the name; the first spelling met is shown.
  const auto take = [&names](const QString& person) {
    const QString name = person.trimmed();
    if (name.isEmpty() || name == SplittPerson)
      return;
    if (std::none_of(names.begin(), names.end(), [&name](const QString& n) { return SamePerson(n, name); }))
      names << name;
  };
  for (const QString& person : persons) take(person);
  if (konto)
    ForEachBookingPerson(*konto, take);
  return names;
}

QStringList MainCategoriesOf(const TStringList& kategorieList) {
  QStringList mains;
  QSet<QString> seen;  // one row per category, however the bookings spell it
  for (int i = 0; i < kategorieList.Count(); ++i) {
    const QString& entry = kategorieList[i];
    // The bare transfer names have their own row.
    if (!entry.contains(QLatin1Char(':')) && !Trim(entry).isEmpty() && entry != KatUmbuchungNach &&
        entry != KatUmbuchungVon && !seen.contains(CategoryKey(entry))) {
      seen.insert(CategoryKey(entry));
      mains << Trim(entry);
    }
  }
  return mains;
}

KatWahlRows MainCategoryRows(const TStringList& kategorieList, bool withTransfers) {
  KatWahlRows rows;
  if (withTransfers)
    rows << KatWahlRow{true, KatUmbuchungNach, {}} << KatWahlRow{true, KatUmbuchungVon, {}};
  for (const QString& main : MainCategoriesOf(kategorieList)) rows << KatWahlRow{true, main, {}};
  rows << KatWahlRow{true, KatOhneKategorie, {}};
  return rows;
}

KatWahlRows SubCategoryRows(const TStringList& kategorieList, const QString& main) {
  KatWahlRows rows{KatWahlRow{true, main + OhneUnterkategorie, {}}};
  const QString mainKey = CategoryKey(main);
  QSet<QString> seen;
  for (int i = 0; i < kategorieList.Count(); ++i) {
    const QString& entry = kategorieList[i];
    const QString key = CategoryKey(entry);
    if (entry.contains(QLatin1Char(':')) && MainCategory(key) == mainKey && !SubCategory(key).isEmpty() &&
        !seen.contains(key)) {
      seen.insert(key);
      rows << KatWahlRow{true, Trim(SubCategory(entry)), {}};
    }
  }
  return rows;
}

namespace {

// Sums the records of table in one pass over its lines. A record counts on the side the booking
// list counts it: as income when its "Ein" is not blank, else as expense. An expanded list names
// each record's booking in "Datalink"; an account's split bookings are read part by part as
// CreateExpandedList lists them, and what their parts leave of the stored total counts without
// a category; the parts of a split booking carrying "Ein" count as income.
EvaluationResult EvaluateTable(const TCSVTableList& table, bool expanded, const KatWahlRows& rows,
                               const EvaluationOptions& options) {
  EvaluationResult result;
  result.RowSums.fill(TMoney(), rows.size());
  for (const QString& name : options.Persons) result.Persons << PersonSum{name, {}};
  const bool allPersons = options.Person == QStringLiteral("Alle");
  QStringList names;
  QList<bool> ohneKategorie;
  for (const KatWahlRow& row : rows) {
    names << CategoryKey(row.Name);
    ohneKategorie << (Trim(row.Name) == KatOhneKategorie);
  }
  const bool fixedKat = options.Kat == KatAlleHauptkategorien || options.Kat == KatAuswahl;
  const QString kat = fixedKat ? options.Kat : CategoryKey(options.Kat);
  const bool anyIncluded =
      std::any_of(rows.begin(), rows.end(), [](const KatWahlRow& r) { return r.Included; });
  if (!anyIncluded)
    return result;
  const QDate today = TheClock().today();
  // Every person named in the period's bookings is offered and summed, known or not.
  const auto personSum = [&result](QStringView person) -> PersonSum* {
    if (person.trimmed().isEmpty() || person == SplittPerson)
      return nullptr;
    for (PersonSum& sum : result.Persons)
      if (SamePerson(sum.Name, person))
        return &sum;
    result.Persons << PersonSum{person.trimmed().toString(), {}};
    return &result.Persons.last();
  };
  const auto evaluate = [&](int source, QStringView datum, QStringView person, TMoney value,
                            QStringView kategorie, QStringView text) {
    // An empty or unreadable date counts as today, as in the booking list's balance.
    const TDateTime date = FromQDate(BookingDate(datum, today));
    if (date < options.Period.From || date > options.Period.To)
      return;
    PersonSum* sum = personSum(person);
    if (!allPersons && !SamePerson(person, options.Person))
      return;
    const QString key = CategoryKey(kategorie.toString());
    const QString main = MainCategory(key);
    for (int i = 0; i < rows.size(); ++i) {
      if (!rows[i].Included || !CategoryMatches(key, main, kat, i, ohneKategorie[i], names[i]))
        continue;
      result.Total += value;
      result.RowSums[i] += value;
      if (sum)
        sum->Sum += value;
      // Listed in storage order, which is the order of the dates.
      EvaluationHit hit;
      hit.Source = source;
      hit.Person = person.toString();
      hit.Buchungstext = OneLine(text.toString());
      if (hit.Buchungstext.isEmpty())
        hit.Buchungstext = QStringLiteral("(Ohne Buchungstext)");
      hit.Kategorie = OneLine(kategorie.toString());
      hit.Datum = datum.toString();
      hit.Amount = value;
      result.Hits << hit;
      // Counted once, also when a chosen list names one category twice ("Essen", "Essen ").
      break;
    }
  };

  const auto def = [&table](const QString& name) { return table.FieldDef(name); };
  enum { kDatum, kPerson, kEin, kAus, kKategorie, kText, kLinkOrParts, kFields };
  const TFieldScanner scanner(
      table, {def(Field::Datum), def(Field::Person), def(Field::Ein), def(Field::Aus), def(Field::Kategorie),
              def(Field::Buchungstext), def(expanded ? Field::Datalink : Field::Splittbuchung)});
  QStringView values[kFields];
  for (int k = 0; k < table.DataList.Count(); ++k) {
    scanner.Scan(table, k, values);
    const bool income = !IsBlankAmount(values[kEin]);
    if (income != options.Income)
      continue;
    const QStringView amount = income ? values[kEin] : values[kAus];
    if (amount.isEmpty())
      continue;
    const TMoney value = TMoney::FromStored(amount);
    if (expanded) {
      evaluate(StrToIntDef(values[kLinkOrParts].toString(), 0), values[kDatum], values[kPerson], value,
               values[kKategorie], values[kText]);
      continue;
    }
    if (values[kKategorie] != KatSplittbuchung) {
      evaluate(k, values[kDatum], values[kPerson], value, values[kKategorie], values[kText]);
      continue;
    }
    // An income turned into a split booking counts its parts as income, like an expense's parts.
    TMoney rest = value;
    for (const SplitPart& part : ParseSplitField(values[kLinkOrParts].toString())) {
      const QString partAmount = StoredPartAmount(part);
      if (partAmount.isEmpty())
        continue;
      const TMoney partValue = TMoney::FromStored(partAmount);
      rest -= partValue;
      evaluate(k, values[kDatum], part.Person, partValue, part.Kategorie, part.Text);
    }
    if (rest != TMoney())
      evaluate(k, values[kDatum], values[kPerson], rest, QStringView(), values[kText]);
  }
  return result;
}

}  // namespace

EvaluationResult Evaluate(const TCSVTableList& expanded, const KatWahlRows& rows,
                          const EvaluationOptions& options) {
  return EvaluateTable(expanded, true, rows, options);
}

EvaluationResult EvaluateAccount(const TCSVTableList& konto, const KatWahlRows& rows,
                                 const EvaluationOptions& options) {
  return EvaluateTable(konto, false, rows, options);
}

QString EvaluationMoney(TMoney value) {
  return value.Text(TMoney::Style::Grouped, true);
}

QString EvaluationSumText(TMoney total) {
  return QStringLiteral("Summe: ") + PadLeft(EvaluationMoney(total), QLatin1Char(' '), 8);
}
