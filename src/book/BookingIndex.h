#pragma once
// The index of the booking list and of the planned- and due-payment lists: which records a list
// shows (period and filter) and in which order (sort keys), and the stored order of an account's
// records that the running balance follows.
//
// A list's index is the table's SortList: one entry per shown record, the sort key as the entry's
// text and the record index as its Object. Row r of a grid shows entry r when DownSort is on
// (ascending from the top) and entry count - 1 - r when it is off.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

#include "book/BookingFacts.h"
#include "rtl/Money.h"

class TCSVTableList;

// ---------------------------------------------------------------- sort keys

// "yyyymmdd" of a date.
QString DateSortKey(QDate date);
// Fields whose keys compare as amounts.
bool IsAmountSortField(const QString& fieldName);
// The key of record Index when its list is sorted by FieldName: "Datum" gives date and receipt
// number, "Beleg" the padded receipt number, amount fields a digit text whose order is the
// amount's order (negative ones first), any other field the value itself.
QString SortKey(const TCSVTableList& csvl, const QString& FieldName, int Index, QDate today);
// Adds the entry of record Index to csvl's SortList with its key (before equal keys) and returns
// its position.
int AddSortKey(TCSVTableList& csvl, const QString& FieldName, int Index, QDate today);

// Grid row -> SortList position.
int BillRowToIndex(int row, int count, bool DownSort);

// ---------------------------------------------------------------- period

// The items of the period list, in this order.
const QStringList& QuartalItems();
enum TQuartalItem {
  qiAlleJahre = 0,
  qiAktuellesJahr,
  qiVorjahr,
  qiAlleQuartale,
  qiQuartal1,                 // .. qiQuartal1 + 3
  qiJanuar = qiQuartal1 + 4,  // .. qiJanuar + 11
  qiZeitraum = qiJanuar + 12,
};

struct TBookingPeriod {
  int Quartal = qiAlleJahre;  // selected item of the period list
  int Year = 0;               // the year field
  QString vonZeitBuchung;     // free range "dd.mm.yyyy", empty when none
  QString BisZeitBuchung;
};

struct TDateRange {
  QDate first, last;  // both included
  bool Contains(QDate d) const { return d >= first && d <= last; }
};
// The range a period lists; none for "Alle Jahre" (every booking). A free range wins over the
// selected item; an unreadable end of it lists nothing.
std::optional<TDateRange> PeriodRange(const TBookingPeriod& period);

// ---------------------------------------------------------------- filter

// The filter as the list uses it: trimmed and lower-cased.
QString NormalizeFilter(const QString& text);
// True when `filter` (normalised) occurs in one of the record's values. Field numbers, the record
// identifier and the link to a counter-booking never match.
bool RecordMatchesFilter(const TCSVTableList& csvl, int Index, const QString& filter);

// ---------------------------------------------------------------- the three indexes

// The booking index's choice and keys of one refresh (what SetSortedList does for each record):
// whether a record is listed (period and filter) and under which key.
class TBookingListKeys {
 public:
  TBookingListKeys(const TCSVTableList& csvl, const QString& Sortname, const TBookingPeriod& period,
                   const QString& filterText);
  bool Lists(const TCSVTableList& csvl, int Index, const TBookingFacts& facts) const;
  QString Key(const TCSVTableList& csvl, int Index, const TBookingFacts& facts) const;

 private:
  std::optional<TDateRange> range_;
  qint64 first_ = 0, last_ = 0;
  QString filter_;
  bool datum_, beleg_, amount_;
  const TCSVFieldDef2* def_;
  TFieldScanner scanner_;
};
// The stored order of records: by date, then by receipt number.
bool StoredOrderLess(const TBookingFacts& a, const TBookingFacts& b);

// Rebuilds the booking index of csvl: every record, in stored order, that passes the filter and
// lies in the period, keyed by Sortname. Text keys compare by the German collation ignoring case.
void SetSortedList(TCSVTableList& csvl, const QString& Sortname, const TBookingPeriod& period,
                   const QString& filterText, QDate today);
// The same with the records' facts read already (ReadBookingFacts, in stored order).
void SetSortedList(TCSVTableList& csvl, const QString& Sortname, const TBookingPeriod& period,
                   const QString& filterText, const std::vector<TBookingFacts>& facts);
// Reorders the stored records by date and receipt number. Stable: records with equal keys keep
// their order. Returns true when the order changed (record indexes then changed).
bool SortDataList(TCSVTableList& csvl, QDate today);
// The same with the records' facts, which are reordered with the records.
bool SortDataList(TCSVTableList& csvl, std::vector<TBookingFacts>& facts);
// The planned-payment index: records whose "Zahlungstyp" equals Zahlungstyp, keyed by SortName.
void SetSortedFilterList(TCSVTableList& csvl, const QString& SortName, const QString& Zahlungstyp,
                         QDate today);

// The due-payment index of the "Zahlungen" table.
struct TFaelligSummary {
  QDate Horizon;
  TMoney Income;
  TMoney Expense;
  bool WeeklyListed = false;
  int Count = 0;
};
// The horizon of a caption of the due-payment selector (trimmed); today for an unknown caption.
QDate FaelligHorizon(const QString& caption, QDate today);
TFaelligSummary SetSortedFaelligList(TCSVTableList& csvl, const QString& pnFaelligCaption, QDate today);
QString FaelligTimeInfoText(const TFaelligSummary& summary);  // lbFaelligTimeInfo
QString FaelligSumText(const TFaelligSummary& summary);       // lbFaelligeZahlungen

// ---------------------------------------------------------------- header clicks

// A click on the header column whose caption is `caption`: the sort field flips the direction,
// another column becomes the sort field and the direction stays.
void ApplyHeaderClick(const QString& caption, QString& SortBy, bool& DownSort);
