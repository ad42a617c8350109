#include "book/StatementBookings.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "book/BookingEntry.h"
#include "book/BookingFacts.h"
#include "book/Bookings.h"
#include "book/KontenDB.h"
#include "book/SplitBooking.h"
#include "rtl/DateTime.h"
#include "rtl/Guid.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

std::optional<TMoney> ParseImportAmount(const QString& text, TDecimalMark mark) {
  QString s = ImportAmountText(text);
  // The sign behind the amount ("1.234,56-"), as some banks write it.
  if (s.size() > 1 && (s.endsWith(u'-') || s.endsWith(u'+')) && !s.startsWith(u'-') && !s.startsWith(u'+'))
    s = s.back() + s.chopped(1);
  switch (mark) {
    case TDecimalMark::Comma: {
      // A plain decimal point ("12.50") as programs other than banks write it; "1.234" stays the
      // German thousands form.
      static const QRegularExpression plainDecimal(QStringLiteral("^[+-]?\\d+\\.\\d{1,2}$"));
      if (plainDecimal.match(s).hasMatch())
        s.replace(u'.', u',');
      break;
    }
    case TDecimalMark::Point: {
      static const QRegularExpression pointForm(
          QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d{1,2})?$"));
      if (!pointForm.match(s).hasMatch())
        return std::nullopt;
      s.remove(u',');
      s.replace(u'.', u',');
      break;
    }
    case TDecimalMark::Unclear:
      if (s.contains(u'.') || s.contains(u','))
        return std::nullopt;
      break;
  }
  return TMoney::FromText(s);
}

QString CleanImportCell(const QString& cell) {
  QString text = StoredText(cell);
  for (QChar& ch : text)
    if (ch != SepLine && (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch.isSpace()))
      ch = u' ';
  QString clean;
  clean.reserve(text.size());
  for (const QChar ch : text)
    if (ch != u' ' || clean.isEmpty() || clean.back() != u' ')
      clean += ch;
  clean = Trim(clean);
  // The apostrophe that CSV exports (ours, some banks') put before a text a spreadsheet would
  // take for a formula ("'-Rabatt") is no part of the text.
  if (clean.size() > 1 && clean.front() == u'\'' && QStringView(u"=+-@").contains(clean[1]))
    clean.remove(0, 1);
  return clean;
}

int TStatementPlan::BookableCount() const {
  return std::count_if(Rows.cbegin(), Rows.cend(), [](const TStatementRow& row) { return row.Bookable(); });
}

int TStatementPlan::DuplicateCount() const {
  return std::count_if(Rows.cbegin(), Rows.cend(), [](const TStatementRow& row) { return row.Duplicate; });
}

namespace {

// A mark of a row the bank has not booked yet, as the whole cell writes it.
bool IsPendingMark(const QString& cell, bool statusOrDate) {
  const QString t = CleanImportCell(cell).toLower();
  if (t == u"vorgemerkt" || t == u"umsatz vorgemerkt" || t == u"vormerkung" || t == u"noch nicht gebucht")
    return true;
  // "offen" and a payment service's "ausstehend" are marks only where a status or a date stands.
  return statusOrDate && (t == u"offen" || t == u"ausstehend");
}

}  // namespace

TPendingRowCheck::TPendingRowCheck(const TImportGrid& grid)
    : grid_(grid), kinds_(grid.ColCount(), Kind::Other) {
  static const QStringList freeTexts{"buchungstext", "empfaenger", "auftraggeber", "kategorie"};
  for (int c = 0; c < grid.ColCount(); ++c) {
    const QString title = NormalizeImportTitle(grid.Cell(c, 0));
    if (freeTexts.contains(title))
      kinds_[c] = Kind::FreeText;
    else if (NamesImportDate(grid.Cell(c, 0)))
      kinds_[c] = Kind::Date;
    else if (NamesImportStatus(grid.Cell(c, 0)))
      kinds_[c] = Kind::Status;
  }
  bookingDayCol_ = grid.FindTitle(QStringLiteral("Buchungstag"), Qt::CaseInsensitive);
  if (bookingDayCol_ < 0)
    bookingDayCol_ = grid.FindTitle(QStringLiteral("Datum"), Qt::CaseInsensitive);
}

bool TPendingRowCheck::IsPending(int row) const {
  bool otherDate = false;
  for (int c = 0; c < kinds_.size(); ++c) {
    if (kinds_[c] == Kind::FreeText)
      continue;
    const QString cell = grid_.Cell(c, row);
    if (IsPendingMark(cell, kinds_[c] != Kind::Other))
      return true;
    if (kinds_[c] == Kind::Date && c != bookingDayCol_ && !Trim(cell).isEmpty())
      otherDate = true;
  }
  // A value day without a booking day: the bank has not booked it yet.
  return bookingDayCol_ >= 0 && Trim(grid_.Cell(bookingDayCol_, row)).isEmpty() && otherDate;
}

namespace {

// Texts compare without case, with umlauts spelled out and line breaks as blanks: a statement
// read back from our own XLS export says "Miete Maerz" for the booked "Miete März", and a bank
// writes a purpose over several lines in one export and on one line in another.
QString BookingKey(const QString& datum, TMoney amount, const QString& text) {
  return datum + u'|' + QString::number(amount.Cents()) + u'|' +
         FoldImportText(CleanImportCell(QString(text).replace(SepLine, u' ')));
}

int DayNumber(TDateTime date) {
  return static_cast<int>(std::floor(date));
}

// The account's bookings dated from one day to another, as the duplicate checks compare them;
// each may match one statement row.
class TBookedIndex {
 public:
  TBookedIndex(const TCSVTableList& konto, int fromDay, int toDay) {
    const auto def = [&konto](const QString& name) { return konto.FieldDef(name); };
    enum { kEin, kAus, kText, kParts, kFields };
    // The date is read first: only the bookings of the days are read further.
    const TFieldScanner dateScanner(konto, {def(Field::Datum)});
    const TFieldScanner scanner(
        konto, {def(Field::Ein), def(Field::Aus), def(Field::Buchungstext), def(Field::Splittbuchung)});
    // Many bookings share a date: each stored date is read once (nothing when it does not read).
    QHash<QString, std::optional<TDateTime>> dates;
    QStringView stored;
    QStringView values[kFields];
    for (int i = 0; fromDay <= toDay && i < konto.DataList.Count(); ++i) {
      dateScanner.Scan(konto, i, &stored);
      const QString text = stored.toString();
      auto datum = dates.constFind(text);
      if (datum == dates.constEnd()) {
        TDateTime date;
        datum = dates.insert(text, TryStrToDate(text, date) ? std::optional(date) : std::nullopt);
      }
      if (!*datum || DayNumber(**datum) < fromDay || DayNumber(**datum) > toDay)
        continue;
      scanner.Scan(konto, i, values);
      const QStringView einText = values[kEin], ausText = values[kAus];
      const std::optional<TMoney> ein = einText.isEmpty() ? TMoney() : TMoney::FromText(einText);
      const std::optional<TMoney> aus = ausText.isEmpty() ? TMoney() : TMoney::FromText(ausText);
      if (!ein || !aus)
        continue;
      const TMoney amount = *ein - *aus;
      const int index = bookings_.size();
      bookings_.push_back({DayNumber(**datum), DateToStr(**datum), values[kText].toString()});
      byKey_[BookingKey(bookings_.back().Datum, amount, bookings_.back().Text)] << index;
      byAmount_[amount.Cents()] << index;
      // The parts of a split booking, as the search exports them, each with its text and amount
      // on the booking's side: a file of them imported again is booked already. Only exactly: a
      // statement's row is a whole booking, never a part a few days off.
      if (!values[kParts].isEmpty()) {
        const bool expense = amount < TMoney();
        for (const SplitPart& part : ParseSplitField(values[kParts].toString())) {
          const TMoney size = SplitPartAmount(part.Betrag).Abs();
          if (size == TMoney())
            continue;
          bookings_.push_back({DayNumber(**datum), DateToStr(**datum), part.Text});
          byKey_[BookingKey(bookings_.back().Datum, expense ? -size : size, part.Text)]
              << bookings_.size() - 1;
        }
      }
    }
    for (QList<int>& list : byAmount_)
      std::stable_sort(list.begin(), list.end(),
                       [this](int a, int b) { return bookings_[a].Day < bookings_[b].Day; });
  }

  // Takes a booking of the same date, amount and text; false when none is left.
  bool TakeExact(const QString& datum, TMoney amount, const QString& text) {
    for (const int i : byKey_.value(BookingKey(datum, amount, text)))
      if (!bookings_[i].Taken)
        return bookings_[i].Taken = true;
    return false;
  }

  // Takes the booking of the same amount nearest to one of the days, within PossibleDuplicateDays,
  // and describes it; "" when none is left.
  QString TakeNear(TMoney amount, const QList<int>& days) {
    int best = -1, bestDistance = PossibleDuplicateDays + 1;
    const auto list = byAmount_.constFind(amount.Cents());
    if (list == byAmount_.constEnd())
      return {};
    for (const int day : days) {
      // The list is in day order: only the bookings of the window are looked at.
      auto it = std::lower_bound(list->cbegin(), list->cend(), day - PossibleDuplicateDays,
                                 [this](int i, int from) { return bookings_[i].Day < from; });
      for (; it != list->cend() && bookings_[*it].Day <= day + PossibleDuplicateDays; ++it)
        if (const int distance = std::abs(bookings_[*it].Day - day);
            !bookings_[*it].Taken && distance < bestDistance) {
          best = *it;
          bestDistance = distance;
        }
    }
    if (best < 0)
      return {};
    bookings_[best].Taken = true;
    QString text = CleanImportCell(bookings_[best].Text);
    if (text.size() > 40)
      text = text.left(39) + u'…';
    return QStringLiteral("%1 „%2“").arg(bookings_[best].Datum, text);
  }

 private:
  struct TBooked {
    int Day;
    QString Datum;  // "dd.mm.yyyy"
    QString Text;
    bool Taken = false;
  };
  QList<TBooked> bookings_;
  QHash<QString, QList<int>> byKey_;
  QHash<qint64, QList<int>> byAmount_;
};

// A date as the import takes it: day, month and a four-digit year after the widening.
std::optional<TDateTime> ImportDate(const QString& cell, int currentYear) {
  static const QRegularExpression fullDate(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}$"));
  const QString text = WidenImportDate(ImportDateText(cell), currentYear);
  TDateTime date;
  if (!fullDate.match(text).hasMatch() || !TryStrToDate(text, date))
    return std::nullopt;
  return date;
}

// The cells of a row in the columns of one title, cleaned, the empty ones left out.
QStringList CellsOf(const TImportGrid& grid, const QList<int>& cols, int row) {
  QStringList cells;
  for (const int c : cols)
    if (const QString cell = CleanImportCell(grid.Cell(c, row)); !cell.isEmpty())
      cells << cell;
  return cells;
}

// An amount with more than two decimals ("1,234", or "1.234" among amounts with a decimal point)
// would lose them: a typo or a thousands mark taken for the decimal mark.
bool HasThirdDecimal(const QString& text, TDecimalMark mark) {
  static const QRegularExpression thirdComma(QStringLiteral(",\\d{3,}\\s*[+-]?\\s*(€|EUR)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression thirdPoint(QStringLiteral("\\.\\d{3,}\\s*[+-]?\\s*(€|EUR)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
  if (mark == TDecimalMark::Unclear)
    return false;
  return (mark == TDecimalMark::Point ? thirdPoint : thirdComma).match(Trim(text)).hasMatch();
}

// The decimal mark of an amount column, decided from all its cells (rows the reader refused left
// out). Whole amounts among amounts with cents ("-750" beside "-4,2") are how spreadsheets save a
// statement; a value shifted in by a separator in a text the reader refuses (ReadDelimitedLines).
TDecimalMark AmountMark(const TImportGrid& grid, int col) {
  if (col < 0)
    return TDecimalMark::Comma;
  QStringList cells;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const QString cell = Trim(grid.Cell(col, r));
    if (!cell.isEmpty() && grid.RowProblem(r).isEmpty())
      cells << cell;
  }
  return ImportDecimalMark(cells);
}

// Whether the amount column holds sizes only and the transaction type says the side: no amount
// carries a sign, and a type names a debit ("Lastschrift" booked as income would be wrong).
bool SidesByType(const TImportGrid& grid, int amountCol, int typeCol) {
  if (amountCol < 0 || typeCol < 0)
    return false;
  bool debit = false;
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (!grid.RowProblem(r).isEmpty())
      continue;
    const QString amount = Trim(grid.Cell(amountCol, r));
    if (ImportAmountHasSign(amount))
      return false;
    debit = debit || (!amount.isEmpty() && ImportTypeSign(grid.Cell(typeCol, r)) == -1);
  }
  return debit;
}

// Rows between two reports: often enough for a moving bar, rare enough to cost nothing.
constexpr int kProgressStep = 500;

// Tells progress at every step and at the end; false when it asks to stop.
bool Report(const TProgress& progress, int done, int total) {
  if (!progress || (done % kProgressStep != 0 && done != total))
    return true;
  return progress(done, total);
}

TStatementPlan CancelledPlan() {
  TStatementPlan plan;
  plan.Cancelled = true;
  return plan;
}

}  // namespace

TStatementPlan PlanStatementBookings(const TImportGrid& grid, const QString& person,
                                     const TCSVTableList& konto, int currentYear, const TProgress& progress) {
  const auto column = [&grid](const char* title) {
    return grid.FindTitle(QString::fromUtf8(title), Qt::CaseInsensitive);
  };
  // The statement's other date: the value date, or under "Sparkasse (KölnBonn)", which takes the
  // value date as the date, the booking day.
  const int otherDateCol = column("Wertstellung") >= 0 ? column("Wertstellung") : column("Buchungstag");
  // Our own XLS export spells the payee's title "Empfaenger".
  const int empfaengerCol = column("Empfänger") >= 0 ? column("Empfänger") : column("Empfaenger");
  const int datumCol = column("Datum"), kategorieCol = column("Kategorie"), typeCol = column("Umsatzart"),
            auftraggeberCol = column("Auftraggeber"), einCol = column("Ein"), ausCol = column("Aus"),
            betragCol = column("Betrag"), sollHabenCol = column("Soll/Haben");
  const QList<int> textCols = grid.FindTitles(QStringLiteral("Buchungstext"));
  // Columns whose text may be a label such as "Saldo" in a booking of its own.
  QList<int> textLikeCols = textCols;
  textLikeCols << empfaengerCol << auftraggeberCol << typeCol << kategorieCol;
  const TDecimalMark einMark = AmountMark(grid, einCol), ausMark = AmountMark(grid, ausCol),
                     betragMark = AmountMark(grid, betragCol);
  const bool sidesByType = sollHabenCol < 0 && SidesByType(grid, betragCol, typeCol);
  const TPendingRowCheck pending(grid);
  // The statement's days of each bookable row, for the check against bookings a few days apart.
  QHash<int, QList<int>> rowDays;
  // Each row's other date, and the first and last day of the bookable rows' dates.
  QStringList otherDates;
  int firstDay = std::numeric_limits<int>::max(), lastDay = std::numeric_limits<int>::min();
  TStatementPlan plan;
  plan.Person = CleanImportCell(person);
  const int total = std::max(0, grid.RowCount() - 1);
  plan.Rows.reserve(total);
  otherDates.reserve(total);
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (!Report(progress, r - 1, total))
      return CancelledPlan();
    bool blank = true;
    for (int c = 0; c < grid.ColCount() && blank; ++c) blank = Trim(grid.Cell(c, r)).isEmpty();
    if (blank)
      continue;
    TStatementRow row;
    row.Row = r;
    row.Pending = pending.IsPending(r);
    row.Kategorie = CleanImportCell(grid.Cell(kategorieCol, r));
    // Several purpose columns make one text; the transaction type only stands in for none.
    row.Buchungstext = CellsOf(grid, textCols, r).join(u' ');
    if (row.Buchungstext.isEmpty())
      row.Buchungstext = CleanImportCell(grid.Cell(typeCol, r));
    QStringList problems;
    if (!grid.RowProblem(r).isEmpty())
      problems << grid.RowProblem(r);

    const QString dateCell = Trim(grid.Cell(datumCol, r));
    row.Datum = dateCell;
    if (dateCell.isEmpty()) {
      problems << QStringLiteral("ohne Datum");
    } else if (const auto date = ImportDate(dateCell, currentYear)) {
      row.Datum = DateToStr(*date);
    } else {
      problems << QStringLiteral("„%1“ ist kein gültiges Datum").arg(dateCell);
    }
    QString otherDate;
    if (const auto date = ImportDate(Trim(grid.Cell(otherDateCol, r)), currentYear))
      otherDate = DateToStr(*date);

    // A filled cell sets its side; an empty or zero one leaves what an earlier column set.
    bool hasAmount = false, unreadable = false;
    const auto takeAmount = [&](int col, int side, TDecimalMark mark) {
      const QString text = Trim(grid.Cell(col, r));
      if (text.isEmpty())
        return false;
      if (HasThirdDecimal(text, mark)) {
        problems << QStringLiteral("„%1“ hat mehr als zwei Nachkommastellen").arg(text);
        unreadable = true;
        return false;
      }
      const std::optional<TMoney> amount = ParseImportAmount(text, mark);
      if (!amount) {
        problems << (mark == TDecimalMark::Unclear
                         ? QStringLiteral("„%1“: die Spalte schreibt Beträge mit Dezimalkomma und mit "
                                          "Dezimalpunkt, welches Zeichen gilt, ist unklar")
                               .arg(text)
                         : QStringLiteral("„%1“ ist kein lesbarer Betrag").arg(text));
        unreadable = true;
        return false;
      }
      if (*amount == TMoney())
        return false;
      row.Amount = side == 0 ? *amount : side > 0 ? amount->Abs() : -amount->Abs();
      hasAmount = true;
      return true;
    };
    const bool ein = takeAmount(einCol, 1, einMark);
    const bool aus = takeAmount(ausCol, -1, ausMark);
    // Which of the two is meant, the row does not say.
    if (ein && aus)
      problems << QStringLiteral("Eingang „%1“ und Ausgang „%2“ sind beide gefüllt")
                      .arg(Trim(grid.Cell(einCol, r)), Trim(grid.Cell(ausCol, r)));
    const QString betrag = Trim(grid.Cell(betragCol, r));
    // An amount without sign beside a Soll/Haben mark: an unknown mark, or none, leaves the side
    // unclear.
    const bool betragRead = takeAmount(betragCol, 0, betragMark);
    if (betragRead && sidesByType) {
      const QString type = CleanImportCell(grid.Cell(typeCol, r));
      if (const std::optional<int> sign = ImportTypeSign(type))
        row.Amount = *sign < 0 ? -row.Amount.Abs() : row.Amount.Abs();
      else
        problems << (type.isEmpty() ? QStringLiteral("„%1“ hat kein Vorzeichen und keine Umsatzart, die "
                                                     "sagt, ob Geld ein- oder ausging")
                                          .arg(betrag)
                                    : QStringLiteral("„%1“ hat kein Vorzeichen, und die Umsatzart „%2“ sagt "
                                                     "nicht, ob Geld ein- oder ausging")
                                          .arg(betrag, type));
    }
    if (betragRead && sollHabenCol >= 0) {
      const QString mark = Trim(grid.Cell(sollHabenCol, r));
      // As the amount was read: "−85,00" is signed, "50,-" is not.
      const bool signedAmount = ImportAmountHasSign(betrag);
      const std::optional<int> sign = ImportDebitCreditSign(mark);
      if (sign && signedAmount && (*sign < 0) != (row.Amount < TMoney()))
        problems
            << QStringLiteral("das Vorzeichen von „%1“ widerspricht dem Kennzeichen „%2“").arg(betrag, mark);
      else if (sign)
        row.Amount = *sign < 0 ? -row.Amount.Abs() : row.Amount.Abs();
      else if (!mark.isEmpty())
        problems << QStringLiteral(
                        "„%1“ ist kein bekanntes Soll/Haben-Kennzeichen (S, H, Soll, Haben, "
                        "Debit, Credit, -, +)")
                        .arg(mark);
      else if (!signedAmount)
        problems << QStringLiteral("ohne Soll/Haben-Kennzeichen");
    }
    if (!hasAmount && !unreadable)
      problems << QStringLiteral("ohne Betrag");
    // Beside a payee column the payer's column names the other side of income.
    row.Empfaenger = CleanImportCell(grid.Cell(empfaengerCol, r));
    const QString auftraggeber = CleanImportCell(grid.Cell(auftraggeberCol, r));
    if (!auftraggeber.isEmpty() && (row.Amount > TMoney() || row.Empfaenger.isEmpty()))
      row.Empfaenger = auftraggeber;
    // The balances that statements write among or below the rows ("Anfangssaldo", "Alter
    // Kontostand"): perhaps a date and an amount, but no booking, whatever else the row holds.
    // In a text or party column the label counts only as the row's whole text ("Saldo" may be
    // a word of a purpose).
    const bool onlyLabels = (row.Buchungstext.isEmpty() || IsImportBalanceLabel(row.Buchungstext)) &&
                            (row.Empfaenger.isEmpty() || IsImportBalanceLabel(row.Empfaenger));
    for (int c = 0; c < grid.ColCount(); ++c) {
      const QString cell = Trim(grid.Cell(c, r));
      if ((onlyLabels || !textLikeCols.contains(c)) && IsImportBalanceLabel(cell)) {
        problems = QStringList{QStringLiteral("„%1“ ist ein Kontostand, keine Buchung").arg(cell)};
        row.Pending = false;  // a balance has no booking day either
        break;
      }
    }
    // These categories belong to split bookings and transfers, which carry parts and links.
    const QString main = MainCategory(row.Kategorie);
    if (main == KatSplittbuchung || main == KatUmbuchungNach || main == KatUmbuchungVon)
      problems
          << QStringLiteral("die Kategorie „%1“ ist Split- und Umbuchungen vorbehalten").arg(row.Kategorie);

    // A pending row comes again booked, with its booking day: whatever else it lacks now.
    row.Problem = row.Pending ? PendingRowProblem : problems.join(QStringLiteral("; "));
    if (row.Bookable())
      for (const QString& datum : {row.Datum, otherDate})
        if (!datum.isEmpty()) {
          const int day = DayNumber(StrToDate(datum));
          rowDays[plan.Rows.size()] << day;
          firstDay = std::min(firstDay, day);
          lastDay = std::max(lastDay, day);
        }
    plan.Rows.append(std::move(row));
    otherDates.append(std::move(otherDate));
  }
  // Only the bookings of the statement's days and of the days around them that the check for
  // bookings a few days apart looks at can be taken: a long account is not read whole.
  TBookedIndex booked(konto,
                      firstDay == std::numeric_limits<int>::max() ? 0 : firstDay - PossibleDuplicateDays,
                      lastDay == std::numeric_limits<int>::min() ? -1 : lastDay + PossibleDuplicateDays);
  for (int i = 0; i < plan.Rows.size(); ++i) {
    TStatementRow& row = plan.Rows[i];
    if (!row.Bookable())
      continue;
    // A booking of either date counts: an earlier import may have taken the value date.
    for (const QString& datum : {row.Datum, otherDates[i]}) {
      if (!datum.isEmpty() && booked.TakeExact(datum, row.Amount, row.Buchungstext)) {
        row.Duplicate = true;
        row.Problem = QStringLiteral("bereits gebucht (Datum, Betrag und Text gleich)");
        break;
      }
    }
  }
  // Exact duplicates first took their bookings; a booking left may still be one the user booked
  // by hand or edited since (a shortened text, another day).
  for (int i = 0; i < plan.Rows.size(); ++i) {
    TStatementRow& row = plan.Rows[i];
    if (!row.Bookable() || row.Duplicate)
      continue;
    if (const QString booking = booked.TakeNear(row.Amount, rowDays.value(i)); !booking.isEmpty()) {
      row.PossibleDuplicate = true;
      row.Problem = QStringLiteral("möglicherweise bereits gebucht: %1").arg(booking);
    }
  }
  if (!Report(progress, total, total))
    return CancelledPlan();
  return plan;
}

int CommitStatementBookings(TCSVTableList& konto, const TStatementPlan& plan, const TProgress& progress) {
  const std::optional<qint64> first = NewBelegNrs(konto, plan.BookableCount());
  if (!first)
    return -1;
  int appended = 0;
  const int total = plan.Rows.size();
  for (int i = 0; i < total; ++i) {
    Report(progress, i, total);
    const TStatementRow& row = plan.Rows[i];
    if (!row.Bookable())
      continue;
    BelegInput in;
    in.Beleg = QString::number(*first + appended);
    in.Datum = StrToDate(row.Datum);
    in.Buchungstext = row.Buchungstext;
    in.Empfaenger = row.Empfaenger;
    in.Person = plan.Person;
    in.Kategorie = row.Kategorie;
    const BelegKind kind = row.Amount > TMoney() ? BelegKind::Einnahme : BelegKind::Ausgabe;
    const QString fields = BuildBillFields(konto, in, kind, row.Amount.Abs(), std::nullopt);
    konto.DataList.Append(NewBillLine(konto, NewGUIDString(), fields));
    ++appended;
  }
  Report(progress, total, total);
  return appended;
}
