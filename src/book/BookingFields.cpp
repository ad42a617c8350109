#include "book/BookingFields.h"

#include <QChar>
#include <algorithm>

#include "store/FieldNames.h"

const std::vector<TBookingField>& BookingFields() {
  // The columns are TBookingField's members in their order. The dialog writes the person after
  // the payee, the list shows it right after the date; of "Ein" and "Aus" the dialog writes the
  // one the kind of booking names, "Bestand" only where it knows the balance before. The template
  // search offers "Aus" before "Ein"; the conditional change offers the category second.
  // clang-format off
  static const std::vector<TBookingField> fields = {
      //name                  stored  added  dialog  col  width  mm  lends  amount  euro   hit    templ  bulk
      { Field::Beleg,         true,   false, 1,      1,   65,    12, false, false,  false, true,  0,     0 },
      { Field::Datum,         true,   false, 2,      2,   80,    20, false, false,  false, true,  0,     0 },
      { Field::Buchungstext,  true,   false, 3,      4,   210,   53, true,  false,  false, true,  2,     3 },
      { Field::Kategorie,     true,   false, 6,      5,   210,   45, true,  false,  false, true,  3,     2 },
      { Field::Empfaenger,    true,   false, 4,      6,   200,   55, true,  false,  false, true,  4,     4 },
      { Field::Ein,           true,   false, 7,      7,   80,    17, false, true,   true,  false, 6,     0 },
      { Field::Aus,           true,   false, 8,      8,   80,    17, false, true,   true,  false, 5,     0 },
      { Field::Bestand,       true,   false, 9,      9,   120,   20, false, true,   true,  false, 0,     0 },
      { Field::Buchungslink,  true,   false, 0,      0,   0,     0,  false, false,  false, false, 0,     0 },
      { Field::MWSt,          true,   false, 0,      0,   0,     0,  false, false,  false, false, 0,     0 },
      { Field::Person,        true,   false, 5,      3,   80,    20, true,  false,  false, true,  1,     1 },
      { Field::Splittbuchung, true,   false, 0,      0,   0,     0,  false, false,  false, false, 0,     0 },
      { Field::Datalink,      true,   false, 0,      0,   0,     0,  false, false,  false, false, 0,     0 },
      { Field::Bildliste,     true,   false, 0,      0,   0,     0,  false, false,  false, false, 0,     0 },
      { Field::Mahndaten,     false,  true,  0,      0,   0,     0,  false, false,  false, false, 0,     0 },
  };
  // clang-format on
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
