#pragma once
// The fields of a booking and what each one is for, in one table. The lists of booking fields that
// files and users see are derived from it: the header of a new account table, what the booking
// dialog writes (and an edit therefore replaces), the booking list's columns (also the plain text
// export's), the printed booking list, the search window's columns, the template search and the
// conditional change.
//
// The rows stand in the order of a new account table's header. A role that lists fields in an
// order of its own holds a position (from 1; 0: the field has no part in it); a role without
// one follows the booking list's column order. Positions are part of what users see and files
// keep: the settings store the list's column widths by position, the record line of a booking
// holds the dialog's fields in its order.
//
// The table lives in book/: its lowest user is the account tables' creation (KontenDB); store/
// knows the field names only (FieldNames.h).

#include <QString>
#include <QStringList>
#include <vector>

struct TBookingField {
  QString Name;
  bool Stored = false;      // in the header of a new account table
  bool AddedOnUse = false;  // not in a new table's header: added when a value is first written
  int Dialog = 0;           // position in the record line the booking dialog writes
  int Column = 0;           // position in the booking list
  int Width = 0;            // the list column's start width in pixels
  int PrintMm = 0;          // width on the printed booking list (in the list's order); 0: not printed
  bool LendsRoom = false;   // a printed text column that gives room to an amount that needs more
  bool Amount = false;      // right-aligned, with thousands separators, on screen and on paper
  bool Euro = false;        // the list header says " €" after its name
  bool SearchHit = false;   // a text column of the search window's hits (in the list's order)
  int TemplateSearch = 0;   // position in the template search's choice of fields
  int BulkEdit = 0;         // position in the conditional change's choice of fields
};

const std::vector<TBookingField>& BookingFields();

// The names of a new account table's header, separated by #1.
const QString& KontoFieldList();
// The rows holding a position in a role, in its order: BookingFieldsBy(&TBookingField::Column) are
// the booking list's columns.
std::vector<const TBookingField*> BookingFieldsBy(int TBookingField::*position);
// Their names; with a role, only of the fields that have it: BookingFieldNames(&TBookingField::Column,
// &TBookingField::Amount) are the list's amount columns in order.
QStringList BookingFieldNames(int TBookingField::*position, bool TBookingField::*role = nullptr);
