// A table of an older or foreign file may lack a field a dialog writes: the table gains the field,
// and the typed value is stored, never dropped.

#include <gtest/gtest.h>

#include <functional>

#include "BelegFixture.h"
#include "book/DataCommands.h"
#include "book/PaymentEntry.h"
#include "store/FieldNames.h"

namespace {

// The using declarations make giro and spar public, since the Store functions below are free
// functions that get the fixture by reference.
class MissingFieldBase : public ZahlungTest {
 public:
  using BelegTest::giro;
  using BelegTest::spar;
};

struct MissingFieldCase {
  const char* table;  // the title of the table that lacks the field
  const char* field;
  const char* expected;  // "": a value the command makes up (a link, the parts)
  // Writes through the command and returns the index of the record written in that table.
  std::function<int(MissingFieldBase&)> run;
};

// googletest finds this overload through the namespace of the type and prints a case as "Zahlungen
// ohne Konto" instead of its raw bytes.
void PrintTo(const MissingFieldCase& c, std::ostream* os) {
  *os << c.table << " ohne " << c.field;
}

// The values here reappear as expected texts in the case list at the end, so change both together:
// "7" for "Beleg", "Anna" for "Person", "45,00" for "Aus" or, on the receiving side of a transfer,
// "Ein".
BelegRequest Booking(BelegKind kind, const QString& kategorie, const QString& partner) {
  BelegRequest request;
  request.Mode = {kind, BelegSetup::Neu};
  request.Input = {"7", EncodeDate(2024, 3, 14), "Tanken", "Tankstelle", "Anna", kategorie, partner, "45,00"};
  request.KontoText = "Girokonto";
  return request;
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value; the test itself
// stops on a negative index.
int StoreBooking(MissingFieldBase&) {
  const BelegOutcome out = StoreBeleg(Data(), Booking(BelegKind::Ausgabe, "Auto", ""));
  EXPECT_TRUE(out.Stored) << out.Refusal.toStdString();
  return out.Index;
}

// The transfer starts from Girokonto, but the record looked at is its counterpart in Sparbuch,
// found through ToID. There the 45,00 stands in "Ein".
int StoreTransfer(MissingFieldBase& t) {
  const BelegOutcome out = StoreBeleg(Data(), Booking(BelegKind::Umbuchung, "Umbuchung nach", "Sparbuch"));
  EXPECT_TRUE(out.Stored) << out.Refusal.toStdString();
  return t.spar->RecordIndexOfID(out.ToID);
}

// A monthly amount of 30,00 makes the expected "Jahresbetrag" of 360, that is 12 times 30.
int StorePayment(MissingFieldBase&) {
  ZahlungRequest request;
  request.Input = {
      ZtRegelAusgaben,
      "Girokonto",
      "Monatlich",
      {"4", EncodeDate(2024, 4, 1), "Versicherung", "Allianz", "Anna", "Versicherung", "", "30,00"}};
  const ZahlungOutcome out = StoreZahlung(Data(), request, QDate(2024, 3, 15));
  EXPECT_TRUE(out.Stored) << out.Refusal.toStdString();
  return out.Index;
}

// The single part carries the full sum of 30,00. The command returns a record ID, which is turned
// into the index the test needs.
int StoreSplit(MissingFieldBase& t) {
  SplitBookingValues v;
  v.Datum = EncodeDate(2024, 3, 12);
  v.Buchungstext = "Einkauf";
  v.Empfaenger = "Kaufhaus";
  v.Summe = "30,00";
  v.Parts = {{"Anna", "Hemd", "Kleidung", "30,00"}};
  return t.giro->RecordIndexOfID(AddSplitBookingCommand(Data(), *t.giro, v).RecordID);
}

// Needs a stored booking first, as the attachment list is written to an existing record. The path
// is handled as text; no such file is created here.
int StoreAttachment(MissingFieldBase& t) {
  const int idx = StoreBooking(t);
  EXPECT_TRUE(StoreAttachmentListCommand(Data(), *t.giro, t.giro->RecordID(idx), {"/tmp/Rechnung.pdf"}));
  return idx;
}

class MissingFieldTest : public MissingFieldBase, public ::testing::WithParamInterface<MissingFieldCase> {};

// Each case rebuilds one table without its field, runs the command, and checks the value both in
// the table and after reading its lines anew.
TEST_P(MissingFieldTest, TheTableGainsTheFieldAndKeepsTheTypedValue) {
  const MissingFieldCase& c = GetParam();
  TCSVTableList* table = nullptr;
  for (TCSVTableList* t : tf.TheTableList)
    if (t->TableName == c.table)
      table = t;
  ASSERT_NE(table, nullptr);
  // The table as an older or foreign file has it: every field but this one.
  const QString title = table->TableName;
  QStringList fields;
  for (const auto& def : table->Fieldlist)
    if (def->Feldname != c.field)
      fields << def->Feldname;
  // The table object is refilled in place rather than replaced, so pointers to it stay valid. Its
  // title is set again afterwards because the field names alone do not carry it.
  table->NewcsvList(fields.join(QChar(1)));
  table->TableName = title;
  // Guards the premise: if the field were still there, the case would pass without testing
  // anything.
  ASSERT_EQ(table->FieldDef(c.field), nullptr);

  const int idx = c.run(*this);
  ASSERT_GE(idx, 0);
  const QString stored = table->gfc(c.field, idx, false);
  // Tests the first character: an empty expected text means the value cannot be foretold, so it
  // just has to be non-empty.
  if (*c.expected)
    EXPECT_EQ(stored, c.expected);
  else
    EXPECT_FALSE(stored.isEmpty());
  // The definition is in the header lines, so the value is read again after the next open.
  TCSVTableList reread;
  // Header lines, the marker line and data lines are joined in this order to form the text of a
  // table. The records keep their order, so idx is valid in the copy too.
  reread.ReadcsvFromStringList(table->OrgList.ToQStringList() + QStringList{"@csv-datalist"} +
                               table->DataList.ToQStringList());
  EXPECT_EQ(reread.gfc(c.field, idx, false), stored);
}

// Table and field together form the test name, so a pair may occur once. Fields of one table can
// need different commands, as "Splittbuchung" and "Bildliste" do.
INSTANTIATE_TEST_SUITE_P(
    DialogFields, MissingFieldTest,
    ::testing::Values(MissingFieldCase{"Girokonto.konto", "Beleg", "7", StoreBooking},
                      MissingFieldCase{"Girokonto.konto", "Datum", "14.03.2024", StoreBooking},
                      MissingFieldCase{"Girokonto.konto", "Buchungstext", "Tanken", StoreBooking},
                      MissingFieldCase{"Girokonto.konto", "Empfänger", "Tankstelle", StoreBooking},
                      MissingFieldCase{"Girokonto.konto", "Person", "Anna", StoreBooking},
                      MissingFieldCase{"Girokonto.konto", "Kategorie", "Auto", StoreBooking},
                      MissingFieldCase{"Girokonto.konto", "Aus", "45,00", StoreBooking},
                      MissingFieldCase{"Sparbuch.konto", "Person", "Anna", StoreTransfer},
                      MissingFieldCase{"Sparbuch.konto", "Buchungslink", "", StoreTransfer},
                      MissingFieldCase{"Sparbuch.konto", "Ein", "45,00", StoreTransfer},
                      MissingFieldCase{"Zahlungen", "Person", "Anna", StorePayment},
                      MissingFieldCase{"Zahlungen", "Wiederholung", "Monatlich", StorePayment},
                      MissingFieldCase{"Zahlungen", "Jahresbetrag", "360", StorePayment},
                      MissingFieldCase{"Zahlungen", "Konto", "Girokonto", StorePayment},
                      MissingFieldCase{"Girokonto.konto", "Splittbuchung", "", StoreSplit},
                      MissingFieldCase{"Girokonto.konto", "Bildliste", "/tmp/Rechnung.pdf", StoreAttachment}),
    [](const ::testing::TestParamInfo<MissingFieldCase>& info) {
      // googletest accepts only ASCII letters, digits and underscores in these names:
      // "Girokonto.konto" with "Empfänger" becomes "Girokonto_konto_ohne_Empfaenger". A field with
      // another umlaut would need its own replacement.
      return QString("%1_ohne_%2")
          .arg(info.param.table)
          .arg(info.param.field)
          .replace('.', '_')
          .replace(QString::fromUtf8("ä"), "ae")
          .toStdString();
    });

}  // namespace
