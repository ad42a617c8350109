/*
 * Scans an account's records once, in stored order, and turns the usable ones into dialog lines. A
 * record must first match in the searched field, then must not be a transfer; after that, ordinary
 * bookings and split bookings go separate ways, and both end in TemplateLine. Nothing is written
 * to the account.
 */
#include "book/BookingTemplates.h"

#include "book/BookingFields.h"
#include "book/KontenDB.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

namespace {

// Field "Splittbuchung": parts separated by #6, a part's columns by #5.
constexpr QChar kPartSep = QChar(6);
constexpr QChar kColumnSep = QChar(5);

QString TemplateLine(const QString& person, const QString& text, const QString& kategorie,
                     const QString& empfaenger, const QString& amount) {
  return QStringList{person, text, kategorie, empfaenger, amount}.join(SepList);
}

}  // namespace

QStringList TemplateSearchFields() {
  return BookingFieldNames(&TBookingField::TemplateSearch);
}

QStringList FindTemplateLines(const TCSVTableList& konto, const QString& field, const QString& filter,
                              const QString& findType) {
  QStringList lines;
  const QString wanted = AnsiLowerCase(filter);
  // A text contains the empty string, so without this exit an empty filter would match each
  // record.
  if (wanted.isEmpty())
    return lines;
  const bool einnahme = findType == QStringLiteral("Einnahme");
  const TCSVFieldDef2* searched = konto.FieldDef(field);
  const TCSVFieldDef2* person = konto.FieldDef(Field::Person);
  const TCSVFieldDef2* text = konto.FieldDef(Field::Buchungstext);
  const TCSVFieldDef2* kategorie = konto.FieldDef(Field::Kategorie);
  const TCSVFieldDef2* empfaenger = konto.FieldDef(Field::Empfaenger);
  const TCSVFieldDef2* amount = konto.FieldDef(einnahme ? Field::Ein : Field::Aus);
  const TCSVFieldDef2* aus = konto.FieldDef(Field::Aus);
  const TCSVFieldDef2* split = konto.FieldDef(Field::Splittbuchung);
  for (int i = 0; i < konto.DataList.Count(); ++i) {
    // Only the booking's own field is compared. A hit on a split booking therefore yields its
    // usable parts, whether or not a part itself contains the filter.
    if (!AnsiLowerCase(konto.FieldValue(searched, i, false)).contains(wanted))
      continue;
    const QString kat = konto.FieldValue(kategorie, i, false);
    // A transfer taken over into an income or expense would lack its counter-booking.
    if (ParseTransferCategory(kat) != TransferSide::None)
      continue;
    if (kat != KatSplittbuchung) {
      const QString value = konto.FieldValue(amount, i, false);
      if (!value.isEmpty())
        lines << TemplateLine(konto.FieldValue(person, i, false), konto.FieldValue(text, i, false), kat,
                              konto.FieldValue(empfaenger, i, false), value);
      continue;
    }
    if (findType != QStringLiteral("Ausgabe") || konto.FieldValue(aus, i, false).isEmpty())
      continue;
    const QString payee = konto.FieldValue(empfaenger, i, false);
    for (const QString& part : SplitItems(kPartSep, konto.FieldValue(split, i, false)))
      if (ParseTransferCategory(GetItem(kColumnSep, part, 3)) == TransferSide::None)
        lines << TemplateLine(GetItem(kColumnSep, part, 1), GetItem(kColumnSep, part, 2),
                              GetItem(kColumnSep, part, 3), payee, GetItem(kColumnSep, part, 4));
  }
  return lines;
}

TemplateColumnWidths TemplateMiddleColumns(int gridWidth, int personWidth, int amountWidth,
                                           int scrollBarWidth) {
  // Example: grid 600, person 100, amount 80, scroll bar 17 gives (600 - 197 + 2) / 3 = 135, so
  // the columns become 129, 129 and 135. The integer division drops up to two pixels.
  const int share = (gridWidth - personWidth - amountWidth - scrollBarWidth + 2) / 3;
  return {share - 6, share - 6, share};
}
