#pragma once
// What the about box and the information windows show and open, without widgets: the product
// name from the program title, the build label, the maker's contact lines, the folder a row of the
// information window stands for, and the reminder dates of a booking.

#include <QString>
#include <QStringList>

class QDate;
class TCSVTableList;
struct UpdateProgram;

// The part of the title after the first "-" (up to a second one), trimmed: "Tallibo 2020" for the
// program's title. Empty when the title has no "-".
QString AboutProductName(const QString& title);
// "(Build: 29.11.2021, Version 3.04, <compiler> / Qt <version>)".
QString AboutBuildLabel(const UpdateProgram& program);
// The operating system in one line of text.
QString AboutOSText();

// The maker's name and contact lines shown in the about box.
struct MakerInfo {
  QString Name;
  QString EMail;
  QString Homepage;  // shown under "Homepage:" and opened by a click
  QString Tel;       // "–" when there is none
  QString Fax;
};
MakerInfo TheMaker();

// The folder to show for a row value of the information window: the folder of an existing file,
// an existing folder itself; empty when the value names neither (nothing is opened then).
QString FolderToShow(const QString& value);

// The reminder dates of a booking live in its field "Mahndaten" as items, each followed by ","
// (older notes, and notes without a comma in an item) or by #6 (notes whose items hold a comma).
// The items of the record's "Mahndaten" (none when the table has no such field); empty items are
// left out.
QStringList ReminderItems(const TCSVTableList& konto, int record);
// The booking the reminder window is about: "Beleg 12 vom 03.03.2024: Miete".
QString ReminderBookingText(const TCSVTableList& konto, int record);
// The text for a new item: today as "dd.m.yyyy" followed by " : ".
QString NewReminderItem(const QDate& today);
// Stores the items (record separators typed into one become a blank) in "Mahndaten" of the record
// with that ID; the field is added to the table when it has none. False when no record carries
// the ID, or when the items are those stored (nothing is written then).
bool StoreReminderItems(TCSVTableList& konto, const QString& recordID, const QStringList& items);
