// The lists of booking fields drawn from the one table of fields: each one as files, settings and
// users have always had it.

#include <gtest/gtest.h>

#include <functional>

#include "book/BookingEntry.h"
#include "book/BookingFacts.h"
#include "book/BookingFields.h"
#include "book/BookingFixture.h"
#include "book/BookingSearch.h"
#include "book/BookingTemplates.h"
#include "book/KontenDB.h"
#include "book/ListColumns.h"
#include "book/SuperEdit.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"

namespace {

// The names a predicate accepts among the booking fields and the other lists' columns.
QStringList Accepted(const std::function<bool(const QString&)>& accepts) {
  QStringList candidates;
  for (const TBookingField& f : BookingFields()) candidates << f.Name;
  candidates << "Netto" << Field::Jahresbetrag << Field::Wiederholung << "Monat" << Field::Zahlungstyp;
  QStringList names;
  for (const QString& name : candidates)
    if (accepts(name))
      names << name;
  return names;
}

// The field names of a record line, in the order the line holds them.
QStringList FieldOrder(const TCSVTableList& table, const QString& line) {
  QStringList names;
  for (const QString& item : line.split(table.SepFields, Qt::SkipEmptyParts)) {
    const QString nr = item.section(table.SepCont, 0, 0);
    for (const auto& def : table.Fieldlist)
      if (table.GetNrStr(def->Feldname) == nr)
        names << def->Feldname;
  }
  return names;
}

}  // namespace

// The settings keep the column widths by position ("hcInfo0" ...): a column that moved would
// take another's width.
TEST(BookingFieldsTest, BookingListColumnsKeepTheirOrderAndStartWidths) {
  QStringList captions;
  QVector<int> widths;
  for (const TListColumn& c : BookingListColumns()) {
    captions << c.Caption;
    widths << c.Width;
  }
  EXPECT_EQ(captions, (QStringList{"Beleg", "Datum", "Person", "Buchungstext", "Kategorie", "Empfänger",
                                   "Ein", "Aus", "Bestand"}));
  EXPECT_EQ(widths, (QVector<int>{65, 80, 80, 210, 210, 200, 80, 80, 120}));
}

TEST(BookingFieldsTest, EveryListDrawnFromTheTableIsTheOneUsedBefore) {
  struct ListCase {
    const char* list;
    std::function<QStringList()> derived;
    QStringList expected;
  };
  const std::vector<ListCase> cases = {
      {"header of a new account table",
       [] { return KontoFieldList().split(QChar(1)); },
       {"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus", "Bestand", "Buchungslink",
        "MWSt", "Person", "Splittbuchung", "Datalink", "Bildliste"}},
      {"written by the booking dialog",
       [] { return BookingFieldNames(&TBookingField::Dialog); },
       {"Beleg", "Datum", "Buchungstext", "Empfänger", "Person", "Kategorie", "Ein", "Aus", "Bestand"}},
      {"amount columns",
       [] { return Accepted(IsAmountColumn); },
       {"Ein", "Aus", "Bestand", "Netto", "Jahresbetrag"}},
      {"columns with \" €\"", [] { return Accepted(IsEuroColumn); }, {"Ein", "Aus", "Bestand"}},
      {"search window's columns",
       [] { return SearchColumnTitles(); },
       {"Beleg", "Datum", "Person", "Buchungstext", "Kategorie", "Empfänger", "Betrag", ""}},
      {"template search",
       [] { return TemplateSearchFields(); },
       {"Person", "Buchungstext", "Kategorie", "Empfänger", "Aus", "Ein"}},
      {"conditional change",
       [] { return SuperEditFields(); },
       {"Person", "Kategorie", "Buchungstext", "Empfänger"}},
      {"read for the balance",
       [] { return BookingFactFields(); },
       {"Datum", "Beleg", "Ein", "Aus", "Bestand"}},
  };
  for (const ListCase& c : cases) EXPECT_EQ(c.derived(), c.expected) << c.list;
}

// The dialog's values stand in the record line in the dialog's order; the balance only where it
// is known, the amount in the field the kind names.
TEST(BookingFieldsTest, DialogWritesItsFieldsInItsOrder) {
  struct DialogCase {
    BelegKind kind;
    std::optional<TMoney> saldo;
    QStringList expected;
  };
  const std::vector<DialogCase> cases = {
      {BelegKind::Ausgabe,
       TMoney::FromCents(10000),
       {"Beleg", "Datum", "Buchungstext", "Empfänger", "Person", "Kategorie", "Aus", "Bestand"}},
      {BelegKind::Einnahme,
       std::nullopt,
       {"Beleg", "Datum", "Buchungstext", "Empfänger", "Person", "Kategorie", "Ein"}},
      {BelegKind::Keine,
       TMoney::FromCents(10000),
       {"Beleg", "Datum", "Buchungstext", "Empfänger", "Person", "Kategorie"}},
  };
  for (const DialogCase& c : cases) {
    auto konto = MakeKonto({});
    const BelegInput in{"7", EncodeDate(2024, 3, 14), "Tanken", "Tankstelle", "Anna", "Auto", "", "45,00"};
    const QString line = BuildBillFields(*konto, in, c.kind, TMoney::FromCents(4500), c.saldo);
    EXPECT_EQ(FieldOrder(*konto, line), c.expected) << int(c.kind);
  }
}

// Each column of a hit shows the value of its own field, as the window, the export and the
// print read it.
TEST(BookingFieldsTest, SearchColumnsShowTheirFieldsOfTheHit) {
  SearchHit hit;
  hit.Beleg = "7";
  hit.Datum = "14.03.2024";
  hit.Person = "Anna";
  hit.Buchungstext = "Tanken";
  hit.Kategorie = "Auto";
  hit.Empfaenger = "Tankstelle";
  hit.Amount = TMoney::FromCents(4550);
  hit.Split = true;
  QStringList cells;
  for (int column = 0; column < SearchColumnTitles().size(); ++column) cells << SearchCellText(hit, column);
  EXPECT_EQ(cells, (QStringList{"7", "14.03.2024", "Anna", "Tanken", "Auto", "Tankstelle", "45,50", "S"}));
  EXPECT_EQ(SearchColumnTitles().value(SearchAmountColumn), "Betrag");
}

// The conditional change shows each booking by the fields it may change, in the list's order.
TEST(BookingFieldsTest, ConditionalChangeShowsTheFieldsItMayChange) {
  auto konto = MakeKonto({{"7", "14.03.2024", "Tanken", "Auto", "", "45,00"}});
  konto->sfc(Field::Person, "Anna", 0);
  konto->sfc(Field::Empfaenger, "Tankstelle", 0);
  SuperEditOptions o;
  o.Field = Field::Buchungstext;
  o.Action = saErsetze;
  o.ResText = "Sprit";
  const SuperEditPlan plan = PlanSuperEdit(*konto, {{konto->RecordID(0)}}, o);
  ASSERT_EQ(plan.Changes.size(), 1);
  EXPECT_EQ(plan.Changes[0].Adresse, "Anna\nTanken\nAuto\nTankstelle");
}
