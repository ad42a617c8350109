#pragma once
// A small account table built from rows, and a clock standing on a fixed day.

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <memory>

#include "book/KontenDB.h"
#include "rtl/Clock.h"
#include "store/QV_Table.h"

struct BookingRow {
  QString Beleg, Datum, Buchungstext, Kategorie, Ein, Aus;
};

inline std::unique_ptr<TCSVTableList> MakeKonto(const std::vector<BookingRow>& rows) {
  std::unique_ptr<TCSVTableList> konto(NewKontoTable(QStringLiteral("Giro.konto")));
  for (const BookingRow& row : rows) {
    const int i = konto->AddNewRecord();
    konto->sfc("Beleg", row.Beleg, i);
    konto->sfc("Datum", row.Datum, i);
    konto->sfc("Buchungstext", row.Buchungstext, i);
    konto->sfc("Kategorie", row.Kategorie, i);
    konto->sfc("Ein", row.Ein, i);
    konto->sfc("Aus", row.Aus, i);
  }
  return konto;
}

// The given field of the listed records, in list order (SortList entry 0 first).
inline QStringList Listed(const TCSVTableList& konto, const QString& field) {
  QStringList values;
  for (const auto& entry : konto.SortList().Entries()) values << konto.gfc(field, entry.Object);
  return values;
}

inline void StandOn(QDate day) {
  InstallClock(std::make_unique<FixedClock>(QDateTime(day, QTime(12, 0))));
}

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
