#pragma once
// What the columns of a bank's export hold, by their titles and by their cells: the titles German
// banks write, the forms of their dates and amounts, and the search that titles a statement's
// columns with the booking fields. The CSV reader uses the forms to find where the table begins.

#include <QString>
#include <QStringList>

#include "book/StatementImport.h"

// A column title as the contexts compare it: trimmed, lower case, umlauts written
// "ae", "oe", "ue" and "ß" "ss", without gender forms ("*in", "*r", ":innen") and currency suffixes
// ("(€)", "(EUR)", "in EUR"), blanks around "/" dropped, runs of blanks one blank.
QString NormalizeImportTitle(const QString& title);
// Whether a column title names a booking date or an amount as bank statements title them
// ("Buchungstag", "Valutadatum", "Betrag (EUR)", "Soll", "Haben", ...).
bool NamesImportDate(const QString& title);
bool NamesImportAmount(const QString& title);
// A booking's line: a field holds a date and another an amount, which no title line does.
bool HoldsImportDateAndAmount(const QStringList& fields);
// The column search of "Sonstige": titles the columns of German bank exports with the booking
// fields, by their titles, else by their content (dates, amounts or a Soll/Haben pair, the longest
// texts as the purpose, a column of names as the counterparty; codes such as IBANs and a balance
// column are neither); a first row of data gets a title row above it. Beside the booking fields it
// may give "Wertstellung" (a value date beside the booking date), "Umsatzart" (the transaction
// type), "Auftraggeber" (the payer beside a payee column) and "Soll/Haben". Dates written year
// first ("2024-03-15") are rewritten "15.03.2024".
void FindStatementColumns(TImportGrid& grid);
