// The conditional bulk edit without its window: the conditions, the actions, the plan read from the
// live records and the confirmed changes written (split parts, transfers, learnt payees).

#include "book/SuperEdit.h"

#include <gtest/gtest.h>

#include "book/Bookings.h"
#include "book/KontenDB.h"
#include "book/SplitBooking.h"
#include "book/SuperEditFixture.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// Builds a conditional edit on the payee. Always has to be switched off here, otherwise the
// condition and its text would have no say; PartPos, DestPos and OtherField keep their defaults
// until a test sets them.
SuperEditOptions When(int condition, const QString& cond, int action, const QString& res = QString()) {
  SuperEditOptions o;
  o.Field = "Empfänger";
  o.Always = false;
  o.Condition = condition;
  o.CondText = cond;
  o.Action = action;
  o.ResText = res;
  return o;
}

using SuperEditTest = SuperEditFixture;

}  // namespace

// Each row runs one condition against one value and checks both answers: whether it holds and
// where the range starts. Comparison respects case, so "Miete" does not match "miete".
TEST(SuperEditRulesTest, ConditionsCompareExactlyAndFindTheirRange) {
  struct Case {
    int condition;
    QString cond;
    int partPos;
    QString value;
    bool holds;
    int range;
  };
  // partPos counts from 1 while the reported range counts from 0: "werk" at position 6 of
  // "Stadtwerke" gives range 5. The position conditions report their range even when the text
  // there differs or the value is too short, as with position 30 in "kurz" giving 29; scEnthaelt
  // reports -1 when it finds nothing, and an empty search text counts as not found.
  const Case cases[] = {
      {scLeer, "", 1, "", true, -1},
      {scLeer, "", 1, "x", false, -1},
      {scLautet, "Miete", 1, "Miete", true, -1},
      {scLautet, "Miete", 1, "miete", false, -1},
      {scLautetNicht, "Miete", 1, "miete", true, -1},
      {scEnthaelt, "GmbH", 1, "Stadtwerke GmbH", true, 11},
      {scEnthaelt, "gmbh", 1, "Stadtwerke GmbH", false, -1},
      {scEnthaelt, "", 1, "Stadtwerke GmbH", false, -1},
      {scEnthaelt, "", 1, "", false, -1},
      {scBereichLautet, "werk", 6, "Stadtwerke", true, 5},
      {scBereichLautet, "werk", 5, "Stadtwerke", false, 4},
      {scBereichLautetNicht, "werk", 5, "Stadtwerke", true, 4},
      {scBereichLautet, "e", 30, "kurz", false, 29},
  };
  for (const Case& c : cases) {
    SuperEditOptions o = When(c.condition, c.cond, saErsetze);
    o.PartPos = c.partPos;
    // Starts at 0, a value no row expects, so a call that leaves the range untouched fails the
    // comparison.
    int range = 0;
    EXPECT_EQ(SuperEditConditionHolds(o, c.value, &range), c.holds) << c.value.toStdString();
    EXPECT_EQ(range, c.range) << c.value.toStdString();
  }
  SuperEditOptions always;
  EXPECT_TRUE(SuperEditConditionHolds(always, "egal"));
}

TEST(SuperEditRulesTest, ActionsGiveTheirResult) {
  struct Case {
    int condition;
    QString cond;
    int action;
    QString res;
    int destPos;
    QString source;
    int range;
    QString other;
    QString result;
  };
  // The range gives the start and CondText the length: in "Werke GmbH Ost" four characters from 6
  // go, leaving both blanks. saErsetze swaps just the range when there is one, so "Werke" becomes
  // "Hause", and the whole value at -1. Adding at the start or end trims the outside of the joined
  // text but keeps the blank between, and saEinfuegen counts DestPos from 1 and appends when it
  // lies past the end, as 99 does for "abc".
  const Case cases[] = {
      {scLeer, "", saLoescheInhalt, "", 1, "abc", -1, "", ""},
      {scEnthaelt, "GmbH", saLoescheBereich, "", 1, "Werke GmbH Ost", 6, "", "Werke  Ost"},
      {scBereichLautet, "Werk", saLoescheBereich, "", 1, "Werke", 0, "", "e"},
      {scLautet, "alt", saErsetze, "neu", 1, "alt", -1, "", "neu"},
      {scBereichLautet, "Werk", saErsetze, "Haus", 1, "Werke", 0, "", "Hause"},
      {scLeer, "", saErsetzeDurchFeld, "", 1, "", -1, "Anna", "Anna"},
      {scLeer, "", saAmAnfang, "  Neu ", 1, "Text ", -1, "", "Neu Text"},
      {scLeer, "", saAmEnde, " Ende", 1, " Text", -1, "", "Text Ende"},
      {scLeer, "", saEinfuegen, "X", 1, "abc", -1, "", "Xabc"},
      {scLeer, "", saEinfuegen, "X", 3, "abc", -1, "", "abXc"},
      {scLeer, "", saEinfuegen, "X", 99, "abc", -1, "", "abcX"},
      {scLeer, "", saFeldHinzu, "", 1, "abc", -1, "def", "abcdef"},
      {scLeer, "", saTausche, "", 1, "abc", -1, "def", "def"},
  };
  for (const Case& c : cases) {
    SuperEditOptions o = When(c.condition, c.cond, c.action, c.res);
    o.DestPos = c.destPos;
    EXPECT_EQ(SuperEditResult(o, c.source, c.other, c.range), c.result) << c.result.toStdString();
  }
}

// One options object is changed step by step, so each check builds on the settings before it; an
// empty message means the run may start.
TEST(SuperEditRulesTest, RunNeedsFieldActionAndRange) {
  SuperEditOptions o;
  EXPECT_FALSE(SuperEditOptionsError(o).isEmpty());
  o.Field = "Person";
  EXPECT_TRUE(SuperEditOptionsError(o).isEmpty());
  o.Action = saFeldHinzu;
  EXPECT_FALSE(SuperEditOptionsError(o).isEmpty());  // no second field
  o.OtherField = "Person";
  EXPECT_FALSE(SuperEditOptionsError(o).isEmpty());  // not itself
  o.OtherField = "Kategorie";
  EXPECT_TRUE(SuperEditOptionsError(o).isEmpty());
  o.Action = saLoescheBereich;
  EXPECT_FALSE(SuperEditOptionsError(o).isEmpty());  // "immer" names no range
  o.Always = false;
  o.Condition = scEnthaelt;
  o.CondText = "GmbH";
  EXPECT_TRUE(SuperEditOptionsError(o).isEmpty());

  // A condition that looks for a text needs one: an empty range would be found in every booking.
  o.Action = saErsetze;
  o.ResText = "X";
  o.CondText.clear();
  for (int condition : {scEnthaelt, scBereichLautet, scBereichLautetNicht}) {
    o.Condition = condition;
    EXPECT_EQ(SuperEditOptionsError(o), "Bitte geben Sie den Text an, auf den die Bedingung prüft.")
        << condition;
  }
  // An empty text is a text these compare with.
  for (int condition : {scLeer, scLautet, scLautetNicht}) {
    o.Condition = condition;
    EXPECT_TRUE(SuperEditOptionsError(o).isEmpty()) << condition;
  }
}

TEST_F(SuperEditTest, OnlyMatchingBookingsChange) {
  // Bookings 3, 6 and 9 get "Miete", booking 1 the lowercase "miete" that must not match, and the
  // rest "Markt".
  for (int i = 1; i <= 10; ++i) Book(QString::number(i), i % 3 == 0 ? "Miete" : (i == 1 ? "miete" : "Markt"));
  const QStringList before = giro->DataList.ToQStringList();
  const SuperEditOptions o = When(scLautet, "Miete", saErsetze, "Vermieter");
  const SuperEditPlan plan = PlanSuperEdit(*giro, All(), o);
  ASSERT_EQ(plan.Changes.size(), 3);
  EXPECT_TRUE(plan.Notes.isEmpty());
  EXPECT_EQ(plan.Changes[0].Beleg, "3");
  EXPECT_EQ(plan.Changes[0].OldValue, "Miete");
  EXPECT_EQ(plan.Changes[0].NewValue, "Vermieter");
  EXPECT_EQ(plan.Changes[0].Adresse, "Anna\nText 3\nEssen\nMiete");
  // Planning writes nothing.
  EXPECT_EQ(giro->DataList.ToQStringList(), before);

  // Only the confirmed changes are written; one booking deleted meanwhile is passed over.
  QList<SuperEditChange> confirmed = plan.Changes.mid(0, 2);
  // Booking 6 goes after the plan was made, so its RecordID no longer resolves and the count is 1.
  // Booking 9 was planned but not confirmed and keeps "Miete". Changes have to be matched by
  // RecordID, since the deletion moves the later rows up by one.
  giro->DeleteRecord(giro->RecordIndexOfID(confirmed[1].RecordID));
  EXPECT_EQ(ApplySuperEdit(Data(), *giro, "Girokonto", confirmed, o), 1);
  QStringList payees;
  for (int i = 0; i < giro->DataList.Count(); ++i) payees << giro->gfc("Empfänger", i);
  EXPECT_EQ(payees, (QStringList{"miete", "Markt", "Vermieter", "Markt", "Markt", "Markt", "Markt", "Miete",
                                 "Markt"}));
  // The payee written is learnt as if it had been typed into a booking.
  EXPECT_EQ(Data().EmpfaengerList.ToQStringList(), QStringList{"Vermieter"});
}

TEST_F(SuperEditTest, SplitPartChangesInsideItsRowOnly) {
  Book("1", "Markt");
  const int s = Book("2", "Stadt", KatSplittbuchung, "60,00");
  giro->sfc("Person", SplittPerson, s);
  giro->sfc("Splittbuchung",
            JoinSplitField({{"Anna", "Essen", "Essen", "25,50"}, {"Ben", "Kino", "Freizeit", "34,50"}}), s);
  const QString id = giro->RecordID(giro->DataList[s]);
  // The raw text of the first row, rows being separated by character 6. Comparing it later proves
  // that the untouched part is left exactly as stored and not merely equal after parsing.
  const QString firstRow = giro->gfc("Splittbuchung", s).split(QChar(6))[0];

  SuperEditOptions o;
  o.Field = "Kategorie";
  o.Action = saErsetze;
  o.ResText = "Kultur";
  // The part number counts from 1, so 2 means Ben's row, which ParseSplitField returns at index 1.
  const QList<SuperEditTarget> targets{{id, 2}};
  const SuperEditPlan plan = PlanSuperEdit(*giro, targets, o);
  ASSERT_EQ(plan.Changes.size(), 1);
  EXPECT_EQ(plan.Changes[0].OldValue, "Freizeit");
  EXPECT_EQ(ApplySuperEdit(Data(), *giro, "Girokonto", plan.Changes, o), 1);
  const QStringList rows = giro->gfc("Splittbuchung", s).split(QChar(6));
  EXPECT_EQ(rows[0], firstRow);
  EXPECT_EQ(ParseSplitField(giro->gfc("Splittbuchung", s))[1], (SplitPart{"Ben", "Kino", "Kultur", "34,50"}));
  EXPECT_EQ(giro->gfc("Kategorie", s), KatSplittbuchung);
  EXPECT_EQ(giro->gfc("Aus", s), "60,00");

  // The split booking's own category, and a part's payee, are left with a note.
  const SuperEditPlan whole = PlanSuperEdit(*giro, {{id, -1}}, o);
  // Part number -1 addresses the booking itself. Its category is not an ordinary value here, so
  // the plan yields a note in place of a change.
  EXPECT_TRUE(whole.Changes.isEmpty());
  ASSERT_EQ(whole.Notes.size(), 1);
  EXPECT_TRUE(whole.Notes[0].startsWith("Beleg 2 vom 01.03.2024: Person und Kategorie einer Splittbuchung"));
  o.Field = "Empfänger";
  EXPECT_EQ(PlanSuperEdit(*giro, targets, o).Notes.size(), 1);
}

// A category written by the bulk edit is stored as the booking dialog stores one: blanks typed
// around its names would make a second category that looks like the first.
TEST_F(SuperEditTest, ACategoryIsWrittenWithoutBlanksAroundItsNames) {
  const int plain = Book("1", "Markt", "Essen");
  const int s = Book("2", "Stadt", KatSplittbuchung, "60,00");
  giro->sfc("Splittbuchung",
            JoinSplitField({{"Anna", "Essen", "Essen", "25,50"}, {"Ben", "Kino", "Freizeit", "34,50"}}), s);
  const QString plainID = giro->RecordID(giro->DataList[plain]);
  const QString splitID = giro->RecordID(giro->DataList[s]);
  const struct {
    int action;
    const char* res;
    const char* written;
  } cases[] = {
      {saErsetze, " Lebensmittel ", "Lebensmittel"},
      {saErsetze, "Lebensmittel : Obst ", "Lebensmittel:Obst"},
      {saErsetze, "Kultur:", "Kultur"},
      {saEinfuegen, " ", "Essen"},  // no change at all
  };
  // Both bookings get the same edit in one plan, so the clean-up is checked for a whole booking
  // (-1) and for a split part (1). Inserting a blank gives a category that is "Essen" again once
  // cleaned.
  for (const auto& c : cases) {
    SuperEditOptions o;
    o.Field = "Kategorie";
    o.Action = c.action;
    o.ResText = c.res;
    giro->sfc("Kategorie", "Essen", plain);
    giro->sfc("Splittbuchung",
              JoinSplitField({{"Anna", "Essen", "Essen", "25,50"}, {"Ben", "Kino", "Freizeit", "34,50"}}), s);
    const SuperEditPlan plan = PlanSuperEdit(*giro, {{plainID, -1}, {splitID, 1}}, o);
    ApplySuperEdit(Data(), *giro, "Girokonto", plan.Changes, o);
    EXPECT_EQ(giro->gfc("Kategorie", plain), c.written) << c.res;
    EXPECT_EQ(ParseSplitField(giro->gfc("Splittbuchung", s))[0].Kategorie, c.written) << c.res;
  }

  // A swap writes the category that comes from the other field the same way.
  giro->sfc("Buchungstext", " Reise : Bahn", plain);
  // The category is the other field here, not Field, so the cleaning has to cover both values a
  // swap writes: " Reise : Bahn" arrives as "Reise:Bahn". The booking still holds "Essen" from the
  // last round, which moves into the text.
  SuperEditOptions swap;
  swap.Field = "Buchungstext";
  swap.Action = saTausche;
  swap.OtherField = "Kategorie";
  ApplySuperEdit(Data(), *giro, "Girokonto", PlanSuperEdit(*giro, {{plainID, -1}}, swap).Changes, swap);
  EXPECT_EQ(giro->gfc("Kategorie", plain), "Reise:Bahn");
  EXPECT_EQ(giro->gfc("Buchungstext", plain), "Essen");
}

TEST_F(SuperEditTest, TransferKeepsBothSidesInStep) {
  const int out = Book("1", "Selbst", TransferToCategory("Sparbuch"), "100,00");
  giro->sfc("Buchungstext", "Sparen", out);
  const int in = AddPartnerBooking(*giro, out, "Girokonto", *spar);
  ASSERT_GE(in, 0);
  // Just the Girokonto side is a target. ApplySuperEdit is given this table and Data(), and has to
  // carry the new text over to the Sparbuch booking on its own.
  const QList<SuperEditTarget> targets{{giro->RecordID(giro->DataList[out])}};

  SuperEditOptions text;
  text.Field = "Buchungstext";
  text.Action = saAmEnde;
  text.ResText = " März";
  const SuperEditPlan plan = PlanSuperEdit(*giro, targets, text);
  ASSERT_EQ(plan.Changes.size(), 1);
  ApplySuperEdit(Data(), *giro, "Girokonto", plan.Changes, text);
  EXPECT_EQ(giro->gfc("Buchungstext", out), "Sparen März");
  EXPECT_EQ(spar->gfc("Buchungstext", in), "Sparen März");
  EXPECT_EQ(spar->gfc("Ein", in), "100,00");
  EXPECT_EQ(spar->gfc("Kategorie", in), "Umbuchung von:Girokonto");

  // The category names the partner account: never changed.
  SuperEditOptions kat;
  kat.Field = "Kategorie";
  kat.Action = saErsetze;
  kat.ResText = "Sparen";
  const SuperEditPlan refused = PlanSuperEdit(*giro, targets, kat);
  EXPECT_TRUE(refused.Changes.isEmpty());
  EXPECT_EQ(refused.Notes.size(), 1);

  // No change turns an ordinary booking into a transfer.
  const int plain = Book("2", "Bank");
  // A category of this form without a partner booking would be a transfer with one side only, so
  // the plan refuses it with a note.
  kat.ResText = TransferToCategory("Sparbuch");
  const SuperEditPlan fake = PlanSuperEdit(*giro, {{giro->RecordID(giro->DataList[plain])}}, kat);
  EXPECT_TRUE(fake.Changes.isEmpty());
  EXPECT_EQ(fake.Notes.size(), 1);
}

// The partner is found as every transfer step finds it: blanks around its name do not count.
TEST_F(SuperEditTest, TransferWhoseCategorySpellsThePartnerOtherwiseKeepsBothSidesInStep) {
  // Letter case is ignored as well, as "sparbuch" shows. Each pass adds a new pair, so out and in
  // must be taken afresh.
  for (const QString partner : {" Sparbuch", "Sparbuch ", "sparbuch"}) {
    SCOPED_TRACE(partner.toStdString());
    const int out = Book("1", "Selbst", TransferToCategory("Sparbuch"), "100,00");
    giro->sfc("Buchungstext", "Sparen", out);
    const int in = AddPartnerBooking(*giro, out, "Girokonto", *spar);
    ASSERT_GE(in, 0);
    // Changed after the partner exists, so that AddPartnerBooking still worked with the exact name
    // and only the edit meets the other spelling.
    giro->sfc("Kategorie", TransferToCategory(partner), out);
    SuperEditOptions text;
    text.Field = "Buchungstext";
    text.Action = saAmEnde;
    text.ResText = " März";
    const SuperEditPlan plan = PlanSuperEdit(*giro, {{giro->RecordID(giro->DataList[out])}}, text);
    ASSERT_EQ(plan.Changes.size(), 1);
    ApplySuperEdit(Data(), *giro, "Girokonto", plan.Changes, text);
    EXPECT_EQ(spar->gfc("Buchungstext", in), "Sparen März");
  }
}

TEST_F(SuperEditTest, SwapExchangesTwoFields) {
  const int i = Book("1", "Markt");
  SuperEditOptions o;
  o.Field = "Empfänger";
  o.Action = saTausche;
  o.OtherField = "Buchungstext";
  const SuperEditPlan plan = PlanSuperEdit(*giro, All(), o);
  // A swap is one change for the booking although it writes two fields; both old values must be
  // taken before either is written, or "Markt" or "Text 1" would be lost.
  ASSERT_EQ(plan.Changes.size(), 1);
  ApplySuperEdit(Data(), *giro, "Girokonto", plan.Changes, o);
  EXPECT_EQ(giro->gfc("Empfänger", i), "Text 1");
  EXPECT_EQ(giro->gfc("Buchungstext", i), "Markt");
}
