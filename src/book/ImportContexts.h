#pragma once
// The import contexts: the sources of a statement that the user picks before the file, each with
// the rules applied to the table read (fixed titles, renamed titles, the column search), listed
// once as data.

#include <QList>
#include <QString>
#include <QStringList>

#include "book/StatementImport.h"

struct TImportRename {
  QString From, To;  // From compared by NormalizeImportTitle
};

struct TImportContext {
  QString Name;                  // the item of the choice list
  int ColumnCount = 0;           // set before the fixed titles; 0 keeps the file's columns
  QStringList FixedTitles;       // written into row 0 from column 0 on, whatever the file said
  QList<TImportRename> Renames;  // of row-0 titles
  bool FindsColumns = false;     // the column search of German bank exports (FindStatementColumns)
};

// The contexts in the order of the choice list (index 0 "Ohne"). The choice is stored as its
// position: a new context is appended, never inserted.
const QList<TImportContext>& ImportContextTable();
// Their names, in that order.
const QStringList& ImportContexts();
// The context of that name, compared exactly; nullptr for none.
const TImportContext* FindImportContext(const QString& name);

// The context's fixed titles (in a row of their own above a first row that is a booking), renames
// (where a rename gives "Buchungstext", the purpose, the file's own "Buchungstext", the transaction
// type, becomes "Umsatzart") and column search, then the date repair of the "Datum" column. An
// unknown name applies the date repair only.
void ApplyImportContext(TImportGrid& grid, const QString& context, int currentYear);

// Why the table, read under the context, cannot be imported at all; "" when it can. The message
// names the column missing (a date, or an amount among "Betrag", "Ein" and "Aus", titles compared
// without regard to case) and what the table holds (its rows and titles, or a single column: the
// separator), and names another context only where that context's column search finds the
// columns.
QString ImportColumnsProblem(const TImportGrid& grid, const QString& context);
