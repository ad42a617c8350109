#include "book/BookingFields.h"

#include <QChar>
#include <algorithm>

#include "store/FieldNames.h"

const std::vector<TBookingField>& BookingFields() {
  // The dialog writes the person after the payee, the list shows it right after the date; the
  // template search offers "Aus" before "Ein"; the conditional change offers the category second.
  static const std::vector<TBookingField> fields = {
      {.Name = Field::Beleg, .Stored = true, .Dialog = 1, .Column = 1, .Width = 65, .PrintMm = 12,
       .SearchHit = true},
      {.Name = Field::Datum, .Stored = true, .Dialog = 2, .Column = 2, .Width = 80, .PrintMm = 20,
       .SearchHit = true},
      {.Name = Field::Buchungstext, .Stored = true, .Dialog = 3, .Column = 4, .Width = 210, .PrintMm = 53,
       .LendsRoom = true, .SearchHit = true, .TemplateSearch = 2, .BulkEdit = 3},
      {.Name = Field::Kategorie, .Stored = true, .Dialog = 6, .Column = 5, .Width = 210, .PrintMm = 45,
       .LendsRoom = true, .SearchHit = true, .TemplateSearch = 3, .BulkEdit = 2},
      {.Name = Field::Empfaenger, .Stored = true, .Dialog = 4, .Column = 6, .Width = 200, .PrintMm = 55,
       .LendsRoom = true, .SearchHit = true, .TemplateSearch = 4, .BulkEdit = 4},
      // Only one of "Ein" and "Aus" is written: the one the kind of booking names.
      {.Name = Field::Ein, .Stored = true, .Dialog = 7, .Column = 7, .Width = 80, .PrintMm = 17, .Amount = true,
       .Euro = true, .TemplateSearch = 6},
      {.Name = Field::Aus, .Stored = true, .Dialog = 8, .Column = 8, .Width = 80, .PrintMm = 17, .Amount = true,
       .Euro = true, .TemplateSearch = 5},
      // Written by the dialog only where it knows the balance before (a new income or expense).
      {.Name = Field::Bestand, .Stored = true, .Dialog = 9, .Column = 9, .Width = 120, .PrintMm = 20,
       .Amount = true, .Euro = true},
      {.Name = Field::Buchungslink, .Stored = true},
      {.Name = Field::MWSt, .Stored = true},
      {.Name = Field::Person, .Stored = true, .Dialog = 5, .Column = 3, .Width = 80, .PrintMm = 20,
       .LendsRoom = true, .SearchHit = true, .TemplateSearch = 1, .BulkEdit = 1},
      {.Name = Field::Splittbuchung, .Stored = true},
      {.Name = Field::Datalink, .Stored = true},
      {.Name = Field::Bildliste, .Stored = true},
      {.Name = Field::Mahndaten, .AddedOnUse = true},
  };
  return fields;
}

const QString& KontoFieldList() {
  static const QString list = [] {
    QStringList names;
    for (const TBookingField& f : BookingFields())
      if (f.Stored)
        names << f.Name;
    return names.join(QChar(1));
  }();
  return list;
}

std::vector<const TBookingField*> BookingFieldsBy(int TBookingField::*position) {
  std::vector<const TBookingField*> rows;
  for (const TBookingField& f : BookingFields())
    if (f.*position > 0)
      rows.push_back(&f);
  std::stable_sort(rows.begin(), rows.end(), [position](const TBookingField* a, const TBookingField* b) {
    return a->*position < b->*position;
  });
  return rows;
}

QStringList BookingFieldNames(int TBookingField::*position, bool TBookingField::*role) {
  QStringList names;
  for (const TBookingField* f : BookingFieldsBy(position))
    if (!role || f->*role)
      names << f->Name;
  return names;
}
