#pragma once
// The search of the search window without widgets: the bookings of one account whose stored
// record contains a text, within a period, among incomes or expenses, optionally with every split
// booking resolved into its parts.
//
// A hit holds the booking's record ID, not its position: the list outlives edits and deletions
// made from it, and is resolved again whenever a hit is used.

#include <QList>
#include <QString>
#include <QStringList>

#include "book/Evaluation.h"
#include "rtl/Money.h"

class TCSVTableList;

struct SearchHit {
  QString Beleg;
  QString Datum;
  QString Person;
  QString Buchungstext;
  QString Kategorie;
  QString Empfaenger;
  TMoney Amount;
  bool Split = false;    // a split booking or one of its parts ("S")
  bool Expense = false;  // found among the expenses: its amount is an "Aus"
  QString RecordID;      // the booking's, for a part its split booking's
  int SplittID = -1;     // a part's row number from 1; -1 for a whole booking
};

struct SearchOptions {
  QString Term;  // "*" finds every booking
  EvaluationPeriod Period;
  bool Income = false;  // "Einnahmen": the amount field is "Ein", else "Aus"
  bool ResolveSplits = true;
};

struct SearchResult {
  QList<SearchHit> Hits;
  TMoney Sum;
};

// The hits in storage order. The term is compared without regard to case against the record's
// values, as the booking list's filter does; an empty term finds nothing. Only records
// with a non-empty amount field whose date lies in the period are listed; an empty or unreadable
// date counts as today (the clock's), as the booking list and the evaluation count it.
SearchResult SearchBookings(const TCSVTableList& table, const SearchOptions& options);

// A hit's amount as stored and listed ("%.2f").
QString SearchAmountText(const SearchHit& hit);
// The result list's column titles: the booking fields a hit shows (BookingFields.h: "Beleg", "Datum",
// "Person", "Buchungstext", "Kategorie", "Empfänger"), "Betrag" and an untitled column holding "S"
// for split bookings.
const QStringList& SearchColumnTitles();
inline constexpr int SearchAmountColumn = 6;  // right after the fields
// The text of a hit's column as exported and printed (the amount as stored).
QString SearchCellText(const SearchHit& hit, int column);
// The text a hit shows in a column of the result list on screen: the amount as every list shows
// it ("1.250,00 €").
QString SearchCellDisplay(const SearchHit& hit, int column);
// "Gefunden: 3" and "Summe: 1.234,56 €".
QString SearchCountText(int count);
QString SearchSumText(TMoney sum);
