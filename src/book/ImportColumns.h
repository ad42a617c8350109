#pragma once
// What the columns of a bank's export hold, by their titles and by their cells: the titles German
// banks write, the forms of their dates and amounts, and the search that titles a statement's
// columns with the booking fields. The CSV reader uses the forms to find where the table begins.

#include <QString>
#include <QStringList>
#include <optional>

#include "book/StatementImport.h"

// A column title as the contexts compare it: trimmed, lower case, umlauts written
// "ae", "oe", "ue" and "ß" "ss", without gender forms ("*in", "*r", ":innen") and currency suffixes
// ("(€)", "(EUR)", "in EUR"), blanks around "/" dropped, runs of blanks one blank.
QString NormalizeImportTitle(const QString& title);
// A text lower-cased with its umlauts and "ß" spelled out ("Müller" "mueller"), as our own XLS
// export writes them: texts so folded compare equal whichever way they went.
QString FoldImportText(const QString& text);
// Whether a column title names a booking date or an amount as bank statements title them
// ("Buchungstag", "Valutadatum", "Betrag (EUR)", "Soll", "Haben", ...).
bool NamesImportDate(const QString& title);
bool NamesImportAmount(const QString& title);
// Whether a column title names the booking's state ("Status", "Buchungsstatus": booked or pending).
bool NamesImportStatus(const QString& title);
// A date as German banks and other programs write it: "28.11.2025", "5.3.24", "28-11-2025",
// "2025-11-26", perhaps followed by a time ("2025-11-26 18:02:11").
bool LooksLikeImportDate(const QString& cell);
// Such a date written day first with points ("26.11.2025"; a two-digit year stays two digits);
// any other cell trimmed, as it stands.
QString ImportDateText(const QString& cell);
// An amount cell without blanks and currency ("€", "EUR", in front or behind), its minus sign or
// dash written "-" ("−12,34", "–12,34"), parentheses written as the minus they stand for
// ("(12,34)" is "-12,34"), whole euros written with their cents ("50,-" is "50,00").
QString ImportAmountText(const QString& cell);
// Whether an amount cell is written with a sign, in front or behind ("-12,50", "+3", "12,50-",
// "−85,00"; "50,-" is whole euros, no sign).
bool ImportAmountHasSign(const QString& cell);
// An amount as statements write it: two decimals behind a comma with thousands points ("1.234,56")
// or behind a point with thousands commas ("-5.00", "1,234.56"), perhaps a sign in front or
// behind and a currency.
bool LooksLikeImportAmount(const QString& cell);
// How a column writes its amounts, decided from all its cells: a decimal comma ("1.234,56",
// "-5,00"), a decimal point ("-5.00", "1,234.56"), or both among the cells (Unclear). Cells with
// neither ("100", "1.234") decide nothing; a column of them is read with the German comma.
enum class TDecimalMark { Comma, Point, Unclear };
TDecimalMark ImportDecimalMark(const QStringList& cells);
// The sign a Soll/Haben mark gives an amount: -1 for "S", "Soll", "D", "DR", "Debit", "-"; +1 for
// "H", "Haben", "C", "CR", "Credit", "+" (case ignored); nothing for an unknown mark.
std::optional<int> ImportDebitCreditSign(const QString& mark);
// The sign a transaction type gives an amount written without one: -1 for a debit
// ("Lastschrift", "Kartenzahlung", "Dauerauftrag", "Bargeldauszahlung", "Entgelt"), +1 for a
// credit ("Gutschrift", "Gutschr. Überweisung", "Einzahlung", "Gehalt/Rente"); nothing for a type
// that goes either way ("Überweisung"), a return ("Rücklastschrift") or an unknown one.
std::optional<int> ImportTypeSign(const QString& type);
// A balance line's label: "Kontostand", "Alter Kontostand", "Saldo", "Anfangssaldo", "Endsaldo",
// "Saldo neu", "Kontostand vom 31.03.2024:", ...
bool IsImportBalanceLabel(const QString& cell);
// A booking's line: a field holds a date and another an amount, which no title line does.
bool HoldsImportDateAndAmount(const QStringList& fields);
// A table read from a file without a title line: its row 0 is a booking.
bool FirstRowIsData(const TImportGrid& grid);
// The column search of "Sonstige": titles the columns of German bank exports with the booking
// fields, by their titles, else by their content (dates, amounts or a Soll/Haben pair, the longest
// texts as the purpose, a column of names as the counterparty; codes such as IBANs and a balance
// column are neither); a first row of data gets a title row above it. Beside the booking fields it
// may give "Wertstellung" (a value date beside the booking date), "Umsatzart" (the transaction
// type), "Auftraggeber" (the payer beside a payee column) and "Soll/Haben". Dates written year
// first ("2024-03-15") are rewritten "15.03.2024".
void FindStatementColumns(TImportGrid& grid);
