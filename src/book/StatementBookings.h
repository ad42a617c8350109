#pragma once
// Rows of an imported bank statement become bookings of the current account in two steps: the
// plan reads every row (date, amounts, texts), says for each why it cannot be booked or that it is
// booked already, and changes nothing; after the user has seen it, the commit appends all bookable
// rows together with consecutive receipt numbers. The caller refreshes the list once and saves once.

#include <QList>
#include <QString>
#include <optional>

#include "book/ImportColumns.h"
#include "book/StatementImport.h"
#include "rtl/Money.h"
#include "rtl/Progress.h"

class TCSVTableList;

// Reads an amount as bank statements write it: "1.234,56", "12,50 €", "-45,00", "+3", "12.50",
// "1 234,56 EUR", "1.234,56-". In a column written with a decimal point (mark Point) "1,234.56"
// and "-5.00"; in an Unclear column only amounts without either mark. Nothing when it does not
// read.
std::optional<TMoney> ParseImportAmount(const QString& text, TDecimalMark mark = TDecimalMark::Comma);
// A cell as a record takes it: line breaks become #2, other control characters and the record's
// separators blanks, runs of blanks one blank; trimmed; an apostrophe guarding a leading "=",
// "+", "-" or "@" against spreadsheets dropped.
QString CleanImportCell(const QString& cell);

// One non-blank data row of the statement and what becomes of it.
struct TStatementRow {
  int Row = 0;    // its row in the import grid (1 = the first data row)
  QString Datum;  // "dd.mm.yyyy" when the date reads, else the cell as it stands
  QString Kategorie;
  QString Buchungstext;
  QString Empfaenger;
  TMoney Amount;           // income above 0, expense below 0
  QString Problem;         // why it is not booked; "" when it is
  bool Duplicate = false;  // the account holds a booking of the same date, amount and text
  bool Pending = false;    // the bank has not booked it yet
  // The account holds a booking of the same amount a few days apart (its text may have been
  // edited): booked only when the user confirms it.
  bool PossibleDuplicate = false;
  bool Confirmed = false;

  bool Bookable() const { return Problem.isEmpty() || (PossibleDuplicate && Confirmed); }
};

struct TStatementPlan {
  QList<TStatementRow> Rows;  // grid order
  QString Person;             // of every new booking; "" for none
  bool Cancelled = false;     // the reading was stopped: no rows, nothing to book
  int BookableCount() const;
  int DuplicateCount() const;
};

// The reason a row the bank has not booked yet is left out: the next statement holds it booked.
inline const QString PendingRowProblem = QStringLiteral("vorgemerkt, noch nicht gebucht");
// Whether a statement row is one the bank has not booked yet, as German banks mark them: a cell
// saying "Umsatz vorgemerkt", "Vorgemerkt", "Vormerkung" or "noch nicht gebucht" (a status column
// such as "Info" or "Status", the transaction type, a date column), "offen" or "ausstehend" in a
// status or date column, or an empty booking day beside a value day. Texts, payees and categories
// are the user's and the bank's words, never a mark. The columns are sorted out once per statement.
class TPendingRowCheck {
 public:
  explicit TPendingRowCheck(const TImportGrid& grid);
  bool IsPending(int row) const;

 private:
  enum class Kind { Other, FreeText, Date, Status };
  const TImportGrid& grid_;
  QList<Kind> kinds_;
  int bookingDayCol_;
};

// How far apart a booking's date and either of the statement's dates may be for a row of the same
// amount to count as possibly booked already.
inline constexpr int PossibleDuplicateDays = 5;

// Reads the grid's rows (row 0: titles "Datum", "Kategorie", "Buchungstext", "Empfänger", "Ein",
// "Aus", "Betrag", case ignored, the first of each used; every "Buchungstext" column, joined).
// Where the statement names it, "Umsatzart" (the transaction type) stands in for an empty text,
// "Auftraggeber" names the other side of income beside "Empfänger", "Soll/Haben" signs the amount
// of "Betrag" (ImportDebitCreditSign; an unknown mark, or none beside an amount without sign, is
// refused), and "Wertstellung" (else "Buchungstag") is a second date for the duplicate check.
// Where no "Betrag" carries a sign and a "Umsatzart" names a debit, each row's type gives its
// side (ImportTypeSign); a row whose type does not is refused.
// A non-empty amount cell sets its side, "Betrag" by its sign; a negative "Ein" or "Aus" counts by
// its size; a row filling both "Ein" and "Aus" is refused. Each amount column is read with the
// decimal mark its cells use (ImportDecimalMark); an amount with more than two decimals is
// refused, a whole one among amounts with cents is not (spreadsheets save them so). Dates are read
// in the forms of ImportDateText; two-digit years are widened (WidenImportDate).
// A row the reader marked (TImportGrid::RowProblem) is refused with that reason. A balance line
// (IsImportBalanceLabel outside the text and party columns, or as all their text) is refused as
// a balance, whatever else is wrong with it, and so is a row the bank has not booked yet
// (TPendingRowCheck). Rows that match a booking of konto by date (either date of the statement),
// amount and text (case, umlauts spelled out and line breaks aside), or a part of a split booking
// by its date, amount and text, one imported row per booking or part, are marked as duplicates
// and not booked. Then a row that matches a booking not taken so far by amount, its date within
// PossibleDuplicateDays of either date of the statement (the nearest first), is a possible
// duplicate: the user edited the text of what he booked; it waits for his confirmation.
// progress is told the grid rows read every few hundred rows and at the end; when it answers false
// the plan comes back Cancelled.
TStatementPlan PlanStatementBookings(const TImportGrid& grid, const QString& person,
                                     const TCSVTableList& konto, int currentYear,
                                     const TProgress& progress = {});

// Appends the bookable rows of the plan to konto, in order, with new record IDs and the receipt
// numbers that follow the largest one. Returns the number of bookings appended; -1, with nothing
// appended, when the receipt numbers would pass the largest 64-bit number (BelegNrExhaustedError).
// progress is told the plan rows passed every few hundred rows and at the end; the commit does not
// stop halfway (a part of a statement booked would be hard to tell from the rest), so its answer is
// passed over.
int CommitStatementBookings(TCSVTableList& konto, const TStatementPlan& plan, const TProgress& progress = {});
