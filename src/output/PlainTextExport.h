#pragma once
// The plain-text export of an account's listed bookings without widgets: one line of column names,
// then one line per booking in the list's order, every value followed by the separator. The
// columns are the booking list's, the ones a user reads; the internal fields stay out.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

class TCSVTableList;

// The lines for the records (record indexes, in this order), the booking list's columns in its
// order, values as stored; a text that a spreadsheet would take for a formula as SpreadsheetText
// gives it. A value holding ";", a tab, a double quote or a line end is enclosed in double quotes
// (inner ones doubled), so the columns stay in step whichever separator is chosen. UTF-8 with
// byte-order mark, LF after every line.
QByteArray PlainTextExport(const TCSVTableList& table, const QList<int>& records, QChar separator);

// The file the export writes: a relative name goes into dataFolder (FileInFolder); a name without an
// extension gets ".txt". An empty name gives "" (it would make a hidden file named ".txt").
QString PlainTextFileName(const QString& edited, const QString& dataFolder);

inline const QString PlainTextNoNameText = QStringLiteral("Bitte geben Sie einen Dateinamen ein.");
