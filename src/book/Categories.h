#pragma once
// The categories of the open database: the category list of the data state (case ignored, sorted),
// the category table "Kategorien" and the categories the bookings and planned payments carry.
// Collects what the bookings use into the list, and adds, renames and deletes categories for the
// categories page; no widgets. Collecting changes the list only. Every other command runs as one
// data change (TDataChange): what it wrote is put back when it fails, and at its end the database
// is marked changed and one save is asked for; the callers save nothing themselves.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TCSVTableFile;
class TCSVTableList;
class TStringList;
struct TDataState;

// One main category of the tree and the sub names shown under it, in list order.
struct CategoryNode {
  QString Main;
  QStringList Subs;
};

// The two-level tree of a category list: a root per entry without ":", a child per entry with a
// non-blank sub part whose main part has a root (exact). Blank entries give nothing.
QList<CategoryNode> CategoryTree(const TStringList& kategorieList);

// Calls visit with the "Kategorie" of every record of a table in storage order, and for a split
// booking with the category of each of its parts as well.
void ForEachBookingCategory(const TCSVTableList& table, const std::function<void(const QString&)>& visit);

// The same, but each distinct "Kategorie" text once, and each distinct category of split parts
// once: bookings repeat a few categories many thousand times.
void ForEachDistinctBookingCategory(const TCSVTableList& table,
                                    const std::function<void(const QString&)>& visit);

// Every category the database's tables use (all but the payee table; split parts included) goes
// into the category list; of "main:sub" the main part as well; "main:" as "main". The bare
// transfer names are skipped. The stored category table is left as it is.
void CollectCategories(TDataState& data);
// The same over the tables of tf, the database being opened.
void CollectCategories(TDataState& data, const TCSVTableFile& tf);
// The categories of the current account (split parts included) and the planned payments go into
// the category list.
void CollectUsedCategories(TDataState& data);

// True when a booking or split part of an open account uses kat: a main name matches the trimmed
// main part of a booking's category, "main:sub" the whole category (case counts). Planned payments
// do not count.
bool KatInKonten(const TDataState& data, const QString& kat);

// Reserved names the page neither renames nor deletes.
bool IsProtectedCategoryPath(const QString& category);

// Adds a main category unless the list holds it (case ignored) or CategoryRenameError refuses
// the name. True when added.
bool AddMainCategory(TDataState& data, const QString& name);
// Adds main:sub as entered (the list ignores a duplicate; the table still gets its record).
void AddSubCategory(TDataState& data, const QString& main, const QString& sub);

// Why a new name cannot replace a category (German), empty when it can: a blank name, a name with
// ":" or a reserved name would turn the bookings renamed with it into something else.
QString CategoryRenameError(const QString& newName);
// The category a rename gives: one the list holds in another spelling is taken as the list spells
// it (the renamed bookings join it instead of vanishing from the tree), unless it is the renamed
// category itself, only spelt anew. Of a sub category only the sub name is taken so.
QString RenamedCategorySpelling(const TStringList& kategorieList, const QString& oldCategory,
                                const QString& newCategory);
// Renames a main category in the list and the category table (its sub categories move along);
// with inBookings also in every booking and split part of every table and in the planned
// payments. Returns the number of bookings and planned payments changed.
int RenameMainCategory(TDataState& data, const QString& oldName, const QString& newName, bool inBookings);
// Renames main:oldSub to main:newSub in the list, the category table and, with inBookings, in
// every booking, split part and planned payment that carries exactly main:oldSub.
int RenameSubCategory(TDataState& data, const QString& main, const QString& oldSub, const QString& newSub,
                      bool inBookings);

// The message that refuses deleting a category bookings still use.
QString CategoryInUseMessage(const QString& kat);
// Deletes a main category with all its sub categories, or one "main:sub", from the list and the
// category table. Bookings are not looked at (ask KatInKonten first).
void DeleteCategory(TDataState& data, const QString& kat);
