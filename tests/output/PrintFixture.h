/*
 * Builds, in one constructor, the input from which the document tests print, with amounts that fit
 * together across the parts. The clock is fixed first, because the print time is read from it;
 * then the account is filled, balanced and sorted, and the payments are added and filtered.
 * Overview rows and search hits are written out directly as plain values. The fixture owns both
 * tables, so it must outlive whatever reads them.
 */
#pragma once
// A small set of everything the program prints: an account with bookings inside and outside a
// period, planned payments, asset overview rows, search hits; the print happens on 04.03.2024, 09:15.

#include <QDateTime>
#include <memory>
#include <vector>

#include "book/AssetOverview.h"
#include "book/BookingBalance.h"
#include "book/BookingFixture.h"
#include "book/BookingIndex.h"
#include "book/BookingSearch.h"
#include "book/KontenDB.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

struct PrintFixture {
  std::unique_ptr<TCSVTableList> konto;
  std::unique_ptr<TCSVTableList> payments;
  std::vector<TOverviewRow> overview;
  QList<SearchHit> hits;
  TDateTime now = 0;
  TDateTime from = 0, to = 0;  // March 2024

  PrintFixture() {
    InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 4), QTime(9, 15))));
    now = Now();
    from = EncodeDate(2024, 3, 1);
    to = EncodeDate(2024, 3, 31);
    // Beleg, Datum, Buchungstext, Kategorie, Ein, Aus. Amounts are spelled differently on purpose
    // of coverage: "700" and "40,00" must print as 700,00 € and 40,00 €.
    konto = MakeKonto({{"1", "15.02.2024", "Februar", "Haus", "", "10,00"},
                       {"2", "01.03.2024", "Gehalt", "Lohn", "2500", ""},
                       {"3", "02.03.2024", "Strom", "Haus", "", "40,00"},
                       {"4", "10.03.2024", "Miete", "Haus", "", "700"},
                       {"5", "05.04.2024", "April", "Haus", "", "5,00"}});
    // Records count from 0, so index 2 is Beleg 3 and index 3 is Beleg 4.
    konto->sfc(Field::Person, "Anna", 2);
    konto->sfc(Field::Empfaenger, "Stadtwerke", 2);
    // The line separator inside the text prints as a blank in the list: "Miete März".
    konto->sfc(Field::Buchungstext, QStringLiteral("Miete") + SepLine + "März", 3);
    // Needs the amounts in place. The balances run -10, 2490, 2450, 1750 and 1745.
    CalcBalance(*konto, QDate(2024, 3, 4));
    SetSortedList(*konto, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));

    payments.reset(NewZahlungenTable());
    auto plan = [this](const QString& datum, const QString& text, const QString& ein, const QString& aus,
                       const QString& wiederholung, const QString& jahr) {
      const int p = payments->AddNewRecord();
      payments->sfc("Zahlungstyp", "Regelmäßige Ausgaben", p);
      payments->sfc("Datum", datum, p);
      payments->sfc("Buchungstext", text, p);
      payments->sfc("Kategorie", "Haus", p);
      payments->sfc("Ein", ein, p);
      payments->sfc("Aus", aus, p);
      payments->sfc("Wiederholung", wiederholung, p);
      payments->sfc("Jahresbetrag", jahr, p);
    };
    // Twelve payments of 700,00 make the 8400; with the yearly 120 that is 8.520,00.
    plan("10.03.2024", "Miete", "", "700,00", "monatlich", "8400");
    plan("01.04.2024", "Versicherung", "", "120", "jährlich", "120");
    SetSortedFilterList(*payments, "Datum", "Regelmäßige Ausgaben", QDate(2024, 3, 4));

    // Amounts are in cents. The sum leaves out Sparbuch, whose flag is false.
    overview = {{OverviewRowKind::Head, OverviewCredit},
                {OverviewRowKind::Account, "Girokonto", TMoney::FromCents(175000), true},
                {OverviewRowKind::Account, "Sparbuch", TMoney::FromCents(10000), false},
                {OverviewRowKind::Sum, OverviewSum, TMoney::FromCents(175000)},
                {OverviewRowKind::Blank, ""},
                {OverviewRowKind::Saldo, OverviewSaldo, TMoney::FromCents(175000)}};

    SearchHit kino;
    kino.Beleg = "12";
    kino.Datum = "02.03.2024";
    kino.Buchungstext = "Kino";
    kino.Kategorie = "Freizeit";
    // Together with the other hit: -12,50 - 1.234,50 = -1.247,00.
    kino.Amount = TMoney::FromCents(-1250);
    SearchHit part;
    part.Beleg = "13";
    part.Datum = "03.03.2024";
    part.Person = "Anna";
    part.Buchungstext = "Einkauf";
    part.Empfaenger = "Markt";
    part.Amount = TMoney::FromCents(-123450);
    part.Split = true;
    hits = {kino, part};
  }
};
