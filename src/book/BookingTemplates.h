#pragma once
// The template picker without its widgets: which earlier bookings of an account serve as
// templates for a new one, as lines the booking dialog can take over.

#include <QString>
#include <QStringList>

class TCSVTableList;

// The fields one can search in, as the picker lists them ("Buchungstext" is the usual one).
QStringList TemplateSearchFields();

// The template lines of `konto` (stored order) whose field `field` contains `filter`, case
// ignored; an empty filter finds nothing. A line is Person, Buchungstext, Kategorie, Empfänger and
// the amount as stored, separated by #1 (ParseTemplateLine reads it). For `findType` "Einnahme"
// a booking needs an "Ein" amount, for any other kind an "Aus" amount. A split booking counts
// only for "Ausgabe" and gives one line per part: the part's person, text, category and amount
// with the split booking's payee. Transfers are never templates.
QStringList FindTemplateLines(const TCSVTableList& konto, const QString& field, const QString& filter,
                              const QString& findType);

// Widths of the columns 1 to 3 of the hit grid: they share what columns 0 and 4 and a scroll bar
// leave of the grid's width.
struct TemplateColumnWidths {
  int Text = 0;        // column 1
  int Kategorie = 0;   // column 2
  int Empfaenger = 0;  // column 3
};
TemplateColumnWidths TemplateMiddleColumns(int gridWidth, int personWidth, int amountWidth,
                                           int scrollBarWidth);
