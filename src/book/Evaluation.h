#pragma once
// The evaluation of the current account's bookings without widgets: the expanded booking list
// (a split booking becomes one record per part), the periods of the period list, the selection
// rows (one per category row) and the sums per row, per person and in total.
//
// Every sum is a TMoney of whole cents, so ten times 0,10 is exactly 1,00.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "rtl/DateTime.h"
#include "rtl/Money.h"

class TCSVTableList;
class TStringList;

// A copy of a booking table (separators #4 #5 #6, the account fields plus "SplittID") in which
// every split booking is replaced by one record per part. Every record carries in "Datalink" the
// index of its source record; a part also its row number (from 1) in "SplittID" and person, text,
// category and amount of its row ("Aus" in the stored form, so the parts add up to the parent's
// total; "Ein" too when the parent carries "Ein"). Date, receipt, payee and record ID stay the
// parent's.
std::unique_ptr<TCSVTableList> CreateExpandedList(const TCSVTableList& csvl);

// The period list of the page, in order.
enum EvaluationTime {
  etGanzerZeitraum,
  etAktuellesJahr,
  etLetztesJahr,
  etAktuellerMonat,
  etLetzterMonat,
  etQuartal1,
  etQuartal2,
  etQuartal3,
  etQuartal4,
  etZeitraum,
};
QStringList EvaluationTimeItems();

struct EvaluationPeriod {
  TDateTime From = 0;
  TDateTime To = 0;
};
// The first and last day of a period item on `now`; etZeitraum takes von and bis. The whole
// period runs from 01.01.1990 to now plus one day, and with konto also from its earliest to its
// latest booking, so that no booking dated before 1990 or after tomorrow drops out of it.
EvaluationPeriod PeriodOfTime(int item, TDateTime now, TDateTime von = 0, TDateTime bis = 0,
                              const TCSVTableList* konto = nullptr);

// The category list's fixed entries.
inline const QString KatAlleHauptkategorien = QStringLiteral("Alle Hauptkategorien");
inline const QString KatAuswahl = QStringLiteral("Auswahl...");
inline const QString OhneUnterkategorie = QStringLiteral(" (ohne Unterkategorie)");
// The row of the bookings without a category (every imported booking starts without one).
inline const QString KatOhneKategorie = QStringLiteral("(ohne Kategorie)");

// One row of the category selection: included or not, its name and its sum.
struct KatWahlRow {
  bool Included = true;
  QString Name;
  TMoney Sum;
  bool operator==(const KatWahlRow&) const = default;
};
using KatWahlRows = QList<KatWahlRow>;

// The categories the evaluation offers: the category list's and every one the account's bookings
// and split parts use ("main:" as "main"), with the main part of each "main:sub". The evaluation
// never depends on what the category list happens to hold.
TStringList EvaluationCategories(const TStringList& kategorieList, const TCSVTableList* konto);

// The main categories (entries without ":") of the category list, in list order, trimmed and
// one per category however often case or blanks vary; blank entries and the bare transfer names
// left out. Rows match a booking's category alike: trimmed in both parts and regardless of case.
QStringList MainCategoriesOf(const TStringList& kategorieList);
// One row per main category; with transfers first the rows "Umbuchung nach" and "Umbuchung von";
// last the row "(ohne Kategorie)". With every row included the total is the booking list's
// "EIN" or "AUS" for the period.
KatWahlRows MainCategoryRows(const TStringList& kategorieList, bool withTransfers);
// For a main category: the row "main (ohne Unterkategorie)", then one row per sub category.
KatWahlRows SubCategoryRows(const TStringList& kategorieList, const QString& main);

// The persons the page offers: the persons list, then every other name the account's bookings
// and split parts carry (trimmed; blank names and the split marker left out). Names differing
// only in case or blanks are one person, offered once and summed together.
QStringList EvaluationPersons(const QStringList& persons, const TCSVTableList* konto);

struct EvaluationOptions {
  EvaluationPeriod Period;
  QString Person = QStringLiteral("Alle");  // "Alle" or one person
  QString Kat = KatAlleHauptkategorien;     // the category choice: the two fixed entries or a main category
  bool Income = false;                      // "Einnahmen" instead of "Ausgaben"
  QStringList Persons;                      // the persons list, for the person sums
};

// One booking (or part) that went into the sums.
struct EvaluationHit {
  int Source = 0;  // record index in the account's table
  QString Person;
  QString Buchungstext;  // line breaks as blanks; "(Ohne Buchungstext)" when empty
  QString Kategorie;
  QString Datum;
  TMoney Amount;
};

struct PersonSum {
  QString Name;
  TMoney Sum;
};

struct EvaluationResult {
  TMoney Total;
  QList<TMoney> RowSums;      // per selection row; 0 for excluded rows
  QList<EvaluationHit> Hits;  // in storage order of the expanded list
  // Per person of the persons list, in list order, then per other person named in the period's
  // bookings on the evaluated side, in the order met.
  QList<PersonSum> Persons;
};

// Sums the records of an expanded list that fall into the period, belong to the person and match
// an included row. A record whose date is empty or does not read counts as dated today. Each
// record counts on the side the booking list counts it: as income when its "Ein" is not blank,
// else as expense.
EvaluationResult Evaluate(const TCSVTableList& expanded, const KatWahlRows& rows,
                          const EvaluationOptions& options);
// The same for the account itself, its split bookings read part by part as CreateExpandedList
// lists them, without building the expanded list. The parts of a split booking that carries "Ein"
// count as income. What the parts leave of the split booking's "Aus" or "Ein" counts without a
// category, so the total always equals the booking list's.
EvaluationResult EvaluateAccount(const TCSVTableList& konto, const KatWahlRows& rows,
                                 const EvaluationOptions& options);

// "Summe: " and the total as money ("1.234,56 €"), padded on the left to 8 characters.
QString EvaluationSumText(TMoney total);
// Money as shown in the page's grids: "1.234,56 €".
QString EvaluationMoney(TMoney value);
