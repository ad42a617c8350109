#pragma once
// What the split booking dialog does, without its widgets: the parts grid as a list of rows, the
// stored form of the parts (field "Splittbuchung"), the sum label and the OK check.
//
// Amounts are summed in whole cents, each part read the way the part dialog accepts it
// ("1.234,56" too), so the parts always add up to the parent's stored "Aus".

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>

#include "book/BookingEntry.h"

// One row of the parts grid.
struct SplitPart {
  QString Person;
  QString Text;       // line breaks as #2
  QString Kategorie;  // "main" or "main:sub" (older data: "main:")
  QString Betrag;     // the amount text as typed
  bool operator==(const SplitPart&) const = default;
};
using SplitParts = QList<SplitPart>;

// The part a booking dialog in split-part mode describes.
SplitPart SplitPartFromInput(const BelegInput& in);

// Field "Splittbuchung": each row as person #5 text #5 category #5 amount #5, rows joined by #6.
// Separators typed into a cell become a blank, so a cell never breaks the field.
QString JoinSplitField(const SplitParts& rows);
// One row per #6-separated item (none for an empty field); missing cells stay empty.
SplitParts ParseSplitField(const QString& field);
// The category of each row as ParseSplitField reads it, straight from the field's stored UTF-8
// bytes (the separators are ASCII): views into the bytes, no rows made.
void ForEachSplitPartCategory(QByteArrayView field, const std::function<void(QByteArrayView)>& visit);

// The grid at the start: one empty row.
SplitParts InitialSplitRows();
// A new part goes into the empty first row when the grid holds only that, else to the end.
// Returns the row it went to.
int AddSplitRow(SplitParts& rows, const SplitPart& part);
// The only row is emptied; otherwise the row is removed.
void DeleteSplitRow(SplitParts& rows, int row);

// A part's amount; 0 when it does not read.
TMoney SplitPartAmount(const QString& betrag);
// A part's amount in the stored form ("-1234,50"), the way the total was summed; "" when blank.
QString StoredPartAmount(const SplitPart& part);
// The sum of all parts.
TMoney SplitPartsSum(const SplitParts& rows);

// The sum label ("100,00 € (Differenz: 0,00)", or "20,00 €" without a total) and the remainder
// text: the total minus the parts, "0,00" without a total.
struct SplitSum {
  QString Label;
  QString Remainder;
};
SplitSum CalcSplitSum(const QString& totalText, const SplitParts& rows);
// The part dialog's caption, with the rest still to divide when a total is given.
QString SplitPartCaption(const QString& totalText, const SplitParts& rows);

// OK of the split dialog: Accept, or the Message that says why not. NewTotal is set when the total
// was empty and takes the sum of the parts.
struct SplitCheck {
  bool Accept = false;
  QString Message;
  QString NewTotal;
};
SplitCheck CheckSplitBooking(const QString& beschreibung, const QString& empfaenger, const QString& totalText,
                             const SplitParts& rows);
