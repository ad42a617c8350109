#pragma once
// The conditional bulk edit without widgets: one field of the listed bookings (or split parts)
// is changed where a condition holds. A run first plans the changes from the live records
// (old and new value of each), the user confirms them one by one or all at once, and only the
// confirmed changes are written, again looked up by record ID.
//
// Kept consistent: a transfer's text and payee are written to both sides; its category (which
// names the partner account) is never changed, and no change makes a booking a transfer or a split
// booking. A split booking's own person and category ("Splitt", "Splittbuchung") stay; its parts
// are changed inside the field "Splittbuchung". Whatever is skipped gets a German note.

#include <QList>
#include <QString>
#include <QStringList>

class TCSVTableList;
struct TDataState;

// The lists of the window, in order.
QStringList SuperEditFields();  // "Person", "Kategorie", "Buchungstext", "Empfänger"
enum SuperEditCondition {
  scLeer,
  scLautet,
  scLautetNicht,
  scEnthaelt,
  scBereichLautet,
  scBereichLautetNicht,
};
QStringList SuperEditConditions();
enum SuperEditAction {
  saLoescheInhalt,
  saLoescheBereich,
  saErsetze,
  saErsetzeDurchFeld,
  saAmAnfang,
  saAmEnde,
  saEinfuegen,
  saFeldHinzu,
  saTausche,
};
QStringList SuperEditActions();
// The actions that take the value of a second field.
bool ActionUsesField(int action);

struct SuperEditOptions {
  QString Field;
  bool Always = true;  // "immer"; otherwise Condition holds
  int Condition = scLeer;
  QString CondText;
  int PartPos = 1;  // "Beginnend ab Position" of the range conditions, from 1
  int Action = saErsetze;
  QString ResText;
  int DestPos = 1;     // insert position, from 1
  QString OtherField;  // the second field of the field actions
};

// What keeps a run from starting (German), or empty.
QString SuperEditOptionsError(const SuperEditOptions& options);

// Whether the condition holds for a value; rangeStart (from 0) is set to where the range lies for
// the range conditions and "enthält", -1 otherwise.
bool SuperEditConditionHolds(const SuperEditOptions& options, const QString& value,
                             int* rangeStart = nullptr);
// The value the action gives; otherValue is the second field's value. rangeStart as above.
QString SuperEditResult(const SuperEditOptions& options, const QString& source, const QString& otherValue,
                        int rangeStart);

// One listed booking or part.
struct SuperEditTarget {
  QString RecordID;
  int SplittID = -1;
};

struct SuperEditChange {
  QString RecordID;
  int SplittID = -1;
  QString Beleg;
  QString Adresse;  // person, text, category and payee, one per line
  QString OldValue;
  QString NewValue;
  // Only "Tausche": the second field receives the old value.
  QString OtherOld;
  QString OtherNew;
};

struct SuperEditPlan {
  QList<SuperEditChange> Changes;
  QStringList Notes;  // the matching bookings left unchanged, and why
};

// The changes the options give for the targets, read from the table as it is now. A target whose
// value would not change is left out; one that cannot be changed safely gets a note.
SuperEditPlan PlanSuperEdit(const TCSVTableList& table, const QList<SuperEditTarget>& targets,
                            const SuperEditOptions& options);

// Writes the changes into the table (and a transfer's text and payee into its partner, found in
// data by name); returns how many were written. A booking gone meanwhile is passed over. A payee
// written is learnt like one typed into a booking; `problem` gets the message when the payee list
// could not be saved.
int ApplySuperEdit(TDataState& data, TCSVTableList& table, const QString& accountName,
                   const QList<SuperEditChange>& changes, const SuperEditOptions& options,
                   QString* problem = nullptr);
