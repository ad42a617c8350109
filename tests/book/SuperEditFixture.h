/*
 * Gives the bulk edit tests bookings to work on: one helper adds an expense to giro, the other
 * turns the rows there into targets.
 */
#pragma once
// The bulk edit's bookings: Girokonto and Sparbuch, and expenses booked for Anna on 01.03.2024.

#include <QList>
#include <QString>

#include "book/AccountDatabaseFixture.h"
#include "book/SuperEdit.h"
#include "store/QV_Table.h"

class SuperEditFixture : public AccountDatabaseFixture {
 protected:
  int Book(const QString& beleg, const QString& empf, const QString& kat = "Essen",
           const QString& aus = "5,00") {
    const int i = giro->AddNewRecord();
    giro->sfc("Beleg", beleg, i);
    giro->sfc("Datum", "01.03.2024", i);
    giro->sfc("Buchungstext", "Text " + beleg, i);
    giro->sfc("Kategorie", kat, i);
    giro->sfc("Empfänger", empf, i);
    giro->sfc("Person", "Anna", i);
    giro->sfc("Aus", aus, i);
    return i;
  }
  // Every booking of Girokonto.
  QList<SuperEditTarget> All() const {
    // A target holds the RecordID, not the row number Book returns, so it still names the same
    // booking after others are deleted.
    QList<SuperEditTarget> targets;
    for (int i = 0; i < giro->DataList.Count(); ++i)
      targets << SuperEditTarget{giro->RecordID(giro->DataList[i])};
    return targets;
  }
};
