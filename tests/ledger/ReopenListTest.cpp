/*
 * Checks the list of recently opened databases in memory, as menu captions and as stored in the
 * settings file, together with the rule for going back to the last booking row. The ini tests work
 * on a settings object in a temporary folder, so the user's own settings are not touched.
 */
#include "ledger/ReopenList.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ledger/MainSettings.h"
#include "rtl/IniFile.h"

namespace {

TEST(ReopenList, NewestFirstEachFileOnceAtMostNine) {
  QStringList list;
  // Ten files go in and nine stay: Datei1, the oldest, falls off the end.
  for (int i = 1; i <= 10; ++i) HandleReopen(list, QString("/d/Datei%1.dbKonto").arg(i));
  ASSERT_EQ(list.size(), 9);
  EXPECT_EQ(list.first(), "/d/Datei10.dbKonto");
  EXPECT_EQ(list.last(), "/d/Datei2.dbKonto");

  // Paths match regardless of case, and the newest spelling replaces the stored one.
  HandleReopen(list, "/D/DATEI5.DBKONTO");
  EXPECT_EQ(list.size(), 9);
  EXPECT_EQ(list.first(), "/D/DATEI5.DBKONTO");
  EXPECT_EQ(list.count("/d/Datei5.dbKonto"), 0);
  EXPECT_EQ(list.last(), "/d/Datei2.dbKonto") << "moving an entry up drops nothing";
}

TEST(ReopenList, CaptionsNumberTheEntriesAndShowAnAmpersand) {
  // The single ampersand makes the digit a keyboard shortcut; one inside a path is doubled so that
  // Qt shows it.
  EXPECT_EQ(ReopenCaption(1, "/home/a/Haushalt.dbKonto"), "&1 /home/a/Haushalt.dbKonto");
  EXPECT_EQ(ReopenCaption(9, "/home/a/Hans & Grete.dbKonto"), "&9 /home/a/Hans && Grete.dbKonto");
}

TEST(ReopenList, StoredListKeepsOrderSkipsOldAccountFilesAndRepeats) {
  QTemporaryDir dir;
  TMemIniFile ini(dir.path() + "/Tallibo.cfg");
  const QStringList stored{"/d/Alt.konto", "/d/B.dbKonto", "",
                           "/d/A.dbKonto", "/D/b.dbkonto", "/d/C.dbKonto"};
  for (int i = 0; i < stored.size(); ++i) ini.WriteString("Files", QString("Name%1").arg(i + 1), stored[i]);
  // The empty Name3 does not end the reading, as A is stored under Name4, but Name12 is left out.
  ini.WriteString("Files", "Name12", "/d/Zwoelf.dbKonto");
  EXPECT_EQ(ReadReopenList(ini), (QStringList{"/d/B.dbKonto", "/d/A.dbKonto", "/d/C.dbKonto"}));

  // Written back, the stale keys are gone and the next start reads the same order.
  WriteReopenList(ini, {"/d/A.dbKonto"});
  EXPECT_EQ(ini.ReadSection("Files"), QStringList{"Name1"});
  EXPECT_EQ(ReadReopenList(ini), QStringList{"/d/A.dbKonto"});
}

TEST(MainSettings, StoredRowIsRestoredOnlyWhenItExists) {
  // Rows count from zero: with 10 rows, 9 is the last valid one and 10 gives no row.
  const struct {
    bool restore;
    int lastLine, rowCount;
    std::optional<int> row;
  } cases[] = {
      {false, 3, 10, std::nullopt},
      {true, 3, 10, 3},
      {true, 9, 10, 9},
      {true, 10, 10, std::nullopt},
      {true, -1, 10, std::nullopt},
      {true, 0, 0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RestoredBookingRow(c.restore, c.lastLine, c.rowCount), c.row)
        << c.lastLine << "/" << c.rowCount;
}

}  // namespace
