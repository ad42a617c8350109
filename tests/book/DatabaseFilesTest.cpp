#include "book/DatabaseFiles.h"

#include <QLockFile>
#include <QSaveFile>
#include <QSysInfo>
#include <functional>

#include <unistd.h>

#include "book/BookingBalance.h"
#include "book/BookingEntry.h"
#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "book/Payees.h"
#include "rtl/SaveFile.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/TableFileCodec.h"
#include "support/FileSizeLimit.h"
#include "support/HeldWriter.h"
#include "support/ScriptedUiServices.h"

namespace {

QStringList Titles(const TCSVTableFile& tf) {
  QStringList titles;
  for (const TCSVTableList* t : tf.TheTableList) titles << t->TableName;
  return titles;
}

class DatabaseFilesTest : public LedgerFixture {
 protected:
  TCSVTableFile tf;
  void SetUp() override {
    LedgerFixture::SetUp();
    tf.Filename.clear();
    Data().TF = &tf;
  }
  void TearDown() override {
    ReleaseDatabase(tf, Data());
    LedgerFixture::TearDown();
  }

  // A table of an older version: separators #1 #8 #6, the identifier in the field "ID".
  static QByteArray OldTable(const QString& fields, const QList<QStringList>& records) {
    TCSVTableList table(QChar(1), QChar(8), QChar(6));
    table.NewcsvList(fields);
    const QStringList names = fields.split(QChar(1));
    for (const QStringList& values : records) {
      const int idx = table.AddNewRecord();
      for (int i = 0; i < values.size(); ++i) table.sfc(names[i], values[i], idx);
    }
    QByteArray bytes;
    table.SaveCsvToStream(bytes);
    return bytes;
  }

  QString WriteCategories(const QString& path, const QByteArray& text) {
    WriteBytes(path, text);
    return path;
  }
};

TEST_F(DatabaseFilesTest, ConversionOfOlderDataKeepsOrderIdsAndLeavesTheOldFilesAlone) {
  const QString fields = QStringList{"ID", "Datum", "Buchungstext", "Ein"}.join(QChar(1));
  const QByteArray kasse = OldTable(fields, {{"{K-1}", "01.02.2020", "Bargeld", "50,00"}});
  const QByteArray bank =
      OldTable(fields, {{"{B-1}", "01.01.2020", "Gehalt", "1000,00"}, {"{B-2}", "02.01.2020", "Miete", ""}});
  const QByteArray zahlungen = OldTable(QStringList{"ID", "Zahlungstyp", "Datum"}.join(QChar(1)),
                                        {{"{Z-1}", "Regelmäßige Ausgaben", "15.01.2020"}});
  const QByteArray payees(
      "\xEF\xBB\xBFM\xC3\xBCller\nB\xC3\xA4"
      "ckerei\n\n");
  WriteBytes(DataDir() + "/Kasse.konto", kasse);
  WriteBytes(DataDir() + "/Bank.konto", bank);
  WriteBytes(DataDir() + "/Zahlungen.dat", zahlungen);
  WriteBytes(DataDir() + "/Empfaenger.dat", payees);
  WriteBytes(DataDir() + "/Kontendatei.dbKonto", "schon da");
  const QString categories = WriteCategories(home.path() + "/kat.dat", "Wohnen\nAuto\nUmbuchung nach\n");

  ConvertOldData(tf, Data(), DataDir(), categories, EncodeDate(2024, 3, 4));

  EXPECT_EQ(tf.Filename, DataDir() + "/Kontendatei1.dbKonto");
  EXPECT_EQ(Titles(tf), (QStringList{"Bank.konto", "Kasse.konto", "Zahlungen", "Empfaenger", "Kategorien"}));
  TDataState& data = Data();
  ASSERT_EQ(data.KontoList.size(), 2);
  EXPECT_EQ(data.CurrentKonto->KontoName, "Kasse");
  const TCSVTableList* bankTable = data.KontoList[0]->csvlKonto;
  ASSERT_EQ(bankTable->DataList.Count(), 2);
  EXPECT_EQ(bankTable->RecordID(bankTable->DataList[0]), "{B-1}");
  EXPECT_EQ(bankTable->gfc("Buchungstext", 1), "Miete");
  EXPECT_EQ(bankTable->SepFields, QChar(4));
  EXPECT_FALSE(bankTable->TableID.isEmpty());
  EXPECT_EQ(data.ZahlungenTable->gfc("Datum", 0), "15.01.2020");
  EXPECT_EQ(data.ZahlungenTable->RecordID(data.ZahlungenTable->DataList[0]), "{Z-1}");
  ASSERT_EQ(data.EmpfaengerTable->DataList.Count(), 2);
  EXPECT_EQ(data.EmpfaengerTable->gfc("Name", 0), "Müller");
  EXPECT_EQ(data.KategorienTable->DataList.Count(), 2);
  EXPECT_EQ(data.KategorienTable->gfc("Kategorie", 0), "Auto");
  EXPECT_TRUE(tf.IsChanged);

  EXPECT_EQ(ReadBytes(DataDir() + "/Kasse.konto"), kasse);
  EXPECT_EQ(ReadBytes(DataDir() + "/Bank.konto"), bank);
  EXPECT_EQ(ReadBytes(DataDir() + "/Zahlungen.dat"), zahlungen);
  EXPECT_EQ(ReadBytes(DataDir() + "/Empfaenger.dat"), payees);

  // What is saved opens again with the same tables.
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  ASSERT_TRUE(LoadKontenDB(tf, data, DataDir() + "/Kontendatei1.dbKonto"));
  EXPECT_EQ(Titles(tf), (QStringList{"Bank.konto", "Kasse.konto", "Zahlungen", "Empfaenger", "Kategorien"}));
}

// The identifier's definition goes wherever and however often an older table wrote it, and nothing
// outside the definitions goes with it: the first save and open show the fields the conversion
// showed.
TEST_F(DatabaseFilesTest, ConvertedOlderDataKeepsItsFieldsThroughTheFirstSave) {
  const QByteArray idDef =
      "ID\x08"
      "1\x01"
      "Feldname\x08"
      "ID\x01"
      "Nr\x08"
      "1\n";
  const QByteArray nameDef =
      "ID\x08"
      "1\x01"
      "Feldname\x08"
      "Name\x01"
      "Nr\x08"
      "2\n";
  const QByteArray records =
      "@csv-datalist\n1\x08{X}\x01"
      "2\x08"
      "Alt\n";
  const struct {
    const char* form;
    QByteArray header;
    QByteArray after = {};  // behind the records
  } cases[] = {
      {"plain", "@csv-fielddef\n" + idDef + nameDef},
      {"lower-case key",
       "@csv-fielddef\nID\x08"
       "1\x01"
       "feldname\x08"
       "ID\x01"
       "Nr\x08"
       "1\n" +
           nameDef},
      {"repeated", "@csv-fielddef\n" + idDef + nameDef + idDef},
      {"a look-alike line above the definitions",
       "@csv-fieldrodef\n" + idDef + "@csv-fielddef\n" + idDef + nameDef},
      // A table of today under an older name: its separators are text to the older reader.
      {"today's separators",
       "@csv-fielddef\nID\x05"
       "1\x04"
       "Feldname\x05"
       "Name\x04"
       "Nr\x05"
       "2\n"},
      {"today's separator in a field's name", "@csv-fielddef\n" + idDef +
                                                  "ID\x08"
                                                  "1\x01"
                                                  "Feldname\x08"
                                                  "Na\x04me\x01"
                                                  "Nr\x08"
                                                  "2\n"},
      // No record is blank: blank lines at the end are no records, now or after the save.
      {"blank lines after the last record", "@csv-fielddef\n" + idDef + nameDef, " \n\t\n\n"},
      {"blank lines after the last record of a table without identifiers", "@csv-fielddef\n" + nameDef,
       " \n\n"},
      {"a last line of today's separator only", "@csv-fielddef\n" + nameDef, "\x04\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    const QString folder = DataDir() + "/" + c.form;
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteBytes(folder + "/Bank.konto", "\xEF\xBB\xBF@csv-quorvelan-file\n" + c.header + records + c.after);
    ConvertOldData(tf, Data(), folder, QString(), EncodeDate(2024, 3, 4));
    const TCSVTableList* bank = Data().KontoList.value(0) ? Data().KontoList[0]->csvlKonto : nullptr;
    ASSERT_TRUE(bank);
    const int recordsShown = bank->DataList.Count();
    QStringList shown;
    for (const auto& def : bank->Fieldlist) shown << def->Feldname;
    const bool olderForm = shown == QStringList{"Name"};
    EXPECT_TRUE(olderForm || QByteArray(c.form).startsWith("today's")) << shown.join(',').toStdString();
    if (olderForm && c.header.contains(idDef)) {
      EXPECT_EQ(bank->RecordID(0), "{X}");
    }

    ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
    const QString saved = tf.Filename;
    ASSERT_TRUE(LoadKontenDB(tf, Data(), saved));
    bank = Data().KontoList[0]->csvlKonto;
    QStringList reopened;
    for (const auto& def : bank->Fieldlist) reopened << def->Feldname;
    EXPECT_EQ(reopened, shown);
    EXPECT_EQ(bank->DataList.Count(), recordsShown);
    if (olderForm) {
      EXPECT_EQ(bank->gfc("Name", 0), "Alt");
    }
  }
}

TEST_F(DatabaseFilesTest, ConversionWithoutOldFilesStartsWithGirokonto) {
  ConvertOldData(tf, Data(), DataDir(), QString(), EncodeDate(2024, 3, 4));
  EXPECT_EQ(tf.Filename, DataDir() + "/Kontendatei.dbKonto");
  EXPECT_EQ(Titles(tf), (QStringList{"Girokonto.konto", "Zahlungen", "Empfaenger", "Kategorien"}));
  EXPECT_EQ(Data().CurrentKontoTable->DataList.Count(), 1);
  EXPECT_EQ(Data().ZahlungenTable->TableName, "Zahlungen");
}

TEST_F(DatabaseFilesTest, NamesForANewDatabase) {
  WriteBytes(DataDir() + "/Haushalt.dbKonto", "x");
  const QString chars = "Unzulässige Zeichen im Namen: \". \\ : /\"";
  const QString exists =
      "Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen.";
  const struct {
    QString name;
    QString message;
  } cases[] = {
      {"", "Bitte geben Sie einen Dateinamen ein."},
      {"   ", "Bitte geben Sie einen Dateinamen ein."},
      {"Haus.halt", chars},
      {"Haus\\halt", chars},
      {"Haus/halt", chars},
      {"Haus:halt", chars},
      {"Haushalt", exists},
      {"Reise 2024", ""},
  };
  for (const auto& c : cases) {
    QString fileName;
    EXPECT_EQ(NewDatabaseNameError(c.name, DataDir(), &fileName), c.message) << c.name.toStdString();
    if (c.message.isEmpty()) {
      EXPECT_EQ(fileName, DataDir() + "/" + c.name + ".dbKonto");
    }
  }
}

TEST_F(DatabaseFilesTest, DefaultCategoriesComeFromTheDataFolderFirst) {
  const QString resources = home.path() + "/res";
  const QString program = home.path() + "/prog";
  const QString inData = DataDir() + "/StdKat.dat", inResources = resources + "/StdKat.dat",
                nextToProgram = program + "/KatVorgabe.dat";
  EXPECT_EQ(DefaultCategoriesFile(DataDir(), resources, program), "");
  WriteBytes(nextToProgram, "A\n");
  EXPECT_EQ(DefaultCategoriesFile(DataDir(), resources, program), nextToProgram);
  WriteBytes(inResources, "A\n");
  EXPECT_EQ(DefaultCategoriesFile(DataDir(), resources, program), inResources);
  WriteBytes(inData, "A\n");
  EXPECT_EQ(DefaultCategoriesFile(DataDir(), resources + "/", program), inData);
}

TEST_F(DatabaseFilesTest, DefaultCategoriesAreSortedWithoutBlanksDuplicatesAndTransferNames) {
  TDataState& data = Data();
  data.KategorieList.Add("Alt");
  LoadDefaultCategories(data, home.path() + "/fehlt.dat");
  EXPECT_EQ(data.KategorieList.ToQStringList(), QStringList{"Alt"});

  const QString file = WriteCategories(
      home.path() + "/kat.dat",
      "\xEF\xBB\xBFWohnen:Miete\n\nAuto\n  \nwohnen:miete\nUmbuchung von\nUmbuchung nach:Kasse\nAuto\n");
  LoadDefaultCategories(data, file);
  EXPECT_EQ(data.KategorieList.ToQStringList(),
            (QStringList{"Auto", "Umbuchung nach:Kasse", "Wohnen:Miete"}));
}

TEST_F(DatabaseFilesTest, SavedStandardCategoriesAddTheAccountsOwnAndAreReadBack) {
  NewKontenDB(tf, Data(), DataDir() + "/Haushalt.dbKonto",
              WriteCategories(home.path() + "/kat.dat", "Wohnen\nAuto\n"), EncodeDate(2024, 3, 4));
  TCSVTableList& konto = *Data().CurrentKontoTable;
  for (const char* category : {"Urlaub", "auto", ""}) konto.sfc("Kategorie", category, konto.AddNewRecord());
  ASSERT_TRUE(SaveStdCategories(Data()));
  EXPECT_EQ(DefaultCategoriesFile(DataDir(), home.path(), home.path()), DataDir() + "/StdKat.dat");
  EXPECT_EQ(ReadBytes(DataDir() + "/StdKat.dat"), "Auto\nWohnen\nAnfangsbestand\nUrlaub\n");
  EXPECT_EQ(Data().KategorieList.ToQStringList(),
            (QStringList{"Anfangsbestand", "Auto", "Urlaub", "Wohnen"}));
}

TEST_F(DatabaseFilesTest, DefaultCategoriesOntoAFullDiskKeepTheOldFileAndReportFailure) {
  NewKontenDB(tf, Data(), DataDir() + "/Haushalt.dbKonto",
              WriteCategories(home.path() + "/kat.dat", "Wohnen\nAuto\n"), EncodeDate(2024, 3, 4));
  ASSERT_TRUE(SaveStdCategories(Data()));
  const QByteArray before = ReadBytes(DataDir() + "/StdKat.dat");
  const QStringList categories = Data().KategorieList.ToQStringList();
  TCSVTableList& konto = *Data().CurrentKontoTable;
  konto.sfc("Kategorie", "Urlaub:Sommerferien an der See", konto.AddNewRecord());

  bool saved = true;
  {
    const FileSizeLimit limit(before.size());
    saved = SaveStdCategories(Data());
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(DataDir() + "/StdKat.dat"), before);
  EXPECT_EQ(
      TestUi().Texts("message"),
      QStringList{
          QStringLiteral(
              "Die Datei \"%1\" kann nicht gespeichert werden: Die Datei ist zu groß für den Datenträger.")
              .arg(DataDir() + "/StdKat.dat")});
  EXPECT_EQ(Data().KategorieList.ToQStringList(), categories);
  EXPECT_EQ(QDir(DataDir()).entryList({"StdKat*"}, QDir::Files | QDir::Hidden), QStringList{"StdKat.dat"});
}

TEST_F(DatabaseFilesTest, NewDatabaseHasGirokontoTheSpecialTablesAndTheCategories) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  NewKontenDB(tf, Data(), file, WriteCategories(home.path() + "/kat.dat", "Wohnen\nAuto\n"),
              EncodeDate(2024, 3, 4));
  EXPECT_EQ(tf.Filename, file);
  EXPECT_EQ(Titles(tf), (QStringList{"Girokonto.konto", "Zahlungen", "Empfaenger", "Kategorien"}));
  const TDataState& data = Data();
  EXPECT_EQ(data.CurrentKonto->KontoName, "Girokonto");
  EXPECT_EQ(data.KontoFileName, "Girokonto.konto");
  EXPECT_EQ(data.NewKontoName, "Girokonto.konto");
  const TCSVTableList& konto = *data.CurrentKontoTable;
  ASSERT_EQ(konto.DataList.Count(), 1);
  EXPECT_EQ(konto.gfc("Kategorie", 0), "Anfangsbestand");
  EXPECT_EQ(konto.gfc("Datum", 0), "04.03.2024");
  EXPECT_EQ(data.KategorienTable->DataList.Count(), 2);
  EXPECT_TRUE(tf.IsChanged);
}

TEST_F(DatabaseFilesTest, FailedLoadLeavesTheClosedStateAndNothingToWriteOver) {
  const QString damaged = DataDir() + "/Kaputt.dbKonto";
  const QByteArray garbage("\x01\x02 kein Tabellenformat \xFF");
  WriteBytes(damaged, garbage);
  const QString locked = DataDir() + "/Geheim.dbKonto";
  NewKontenDB(tf, Data(), locked, QString(), EncodeDate(2024, 3, 4));
  tf.PassWord = "geheim";
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  const QByteArray lockedBytes = ReadBytes(locked);

  for (const QString& file : {damaged, locked, DataDir() + "/Fehlt.dbKonto"}) {
    NewKontenDB(tf, Data(), DataDir() + "/Offen.dbKonto", QString(), EncodeDate(2024, 3, 4));
    tf.PassWord = "alt";
    TestUi().Calls.clear();
    EXPECT_FALSE(LoadKontenDB(tf, Data(), file)) << file.toStdString();
    EXPECT_TRUE(tf.TheTableList.isEmpty());
    EXPECT_TRUE(tf.Filename.isEmpty());
    EXPECT_TRUE(tf.PassWord.isEmpty());
    EXPECT_TRUE(Data().KontoList.isEmpty());
    EXPECT_EQ(Data().CurrentKontoTable, nullptr);
    EXPECT_EQ(Data().KategorienTable, nullptr);
    EXPECT_FALSE(SaveDataFile());
    EXPECT_FALSE(TestUi().Calls.isEmpty()) << "the reason is shown";
  }
  EXPECT_EQ(ReadBytes(damaged), garbage);
  EXPECT_EQ(ReadBytes(locked), lockedBytes);

  TestUi().PasswordAnswers << QString("geheim");
  ASSERT_TRUE(LoadKontenDB(tf, Data(), locked));
  EXPECT_EQ(tf.PassWord, "geheim");
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Girokonto");
}

// A name that gives no readable file is said with its cause, and nothing opens.
TEST_F(DatabaseFilesTest, AFileThatCannotBeReadIsNamedWithItsCause) {
  const QString folder = DataDir() + "/Ordner.dbKonto";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString locked = DataDir() + "/Gesperrt.dbKonto";
  WriteBytes(locked, "@csv-quorvelan-file\n@csv-fielddef\n@csv-datalist\n");
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  const struct {
    QString file;
    QString cause;
  } cases[] = {
      {folder, "Unter diesem Namen liegt ein Ordner, keine Datei."},
      {DataDir() + "/Fehlt.dbKonto", "Es gibt sie nicht (mehr)."},
      {locked, "Sie haben keine Berechtigung, sie zu lesen."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    if (QFileInfo(c.file).isFile() && QFile(c.file).open(QIODevice::ReadOnly))
      continue;  // an administrator reads every file
    TestUi().Calls.clear();
    EXPECT_FALSE(LoadKontenDB(tf, Data(), c.file));
    EXPECT_EQ(TestUi().Texts("message"),
              QStringList{"Die Datei \"" + c.file + "\" kann nicht geöffnet werden: " + c.cause});
    EXPECT_TRUE(Data().KontoList.isEmpty());
  }
}

// A first line damaged beyond its header never costs an account: the file opens with all of
// them and a save writes a file that opens again with the same; or it is refused and stays as it
// was. Plain and compressed files alike.
TEST_F(DatabaseFilesTest, DamagedFirstLineNeverLosesAnAccountNorLocksTheFileOut) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  AddNewKonto(tf, Data(), "Kasse.konto", EncodeDate(2024, 3, 4));
  AddNewKonto(tf, Data(), "Sparbuch.konto", EncodeDate(2024, 3, 4));
  const QByteArray text = tf.GetPlainText();
  const QByteArray header = "\xEF\xBB\xBF@csv-quorvelan-file\n";
  ASSERT_TRUE(text.startsWith(header));
  const QByteArray rest = text.mid(header.size());
  const auto accounts = [] {
    QStringList names;
    for (const TKonto* konto : Data().KontoList)
      names << konto->KontoName + "/" + QString::number(konto->csvlKonto->DataList.Count());
    return names;
  };
  const QStringList all{"Girokonto/1", "Kasse/1", "Sparbuch/1"};

  struct Case {
    const char* name;
    QByteArray firstLine;
    bool opensWithAll;
  };
  const Case cases[] = {
      {"trailing blank", "\xEF\xBB\xBF@csv-quorvelan-file \n", true},
      {"trailing tab and CR", "@csv-quorvelan-file\t\r\n", true},
      {"text after the header", "\xEF\xBB\xBF@csv-quorvelan-file Kopie\n", true},
      {"text before the header", "Kopie @csv-quorvelan-file\n", false},
      {"no header: a first chunk without one", "\xEF\xBB\xBF@csv-fielddef\n", false},
  };
  for (const Case& c : cases) {
    for (bool compressed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (compressed ? ", compressed" : ", plain"));
      const QByteArray plain = c.firstLine + rest;
      const QByteArray bytes = compressed ? CompressToMemory(plain) : plain;
      WriteBytes(file, bytes);
      TestUi().Calls.clear();
      if (!LoadKontenDB(tf, Data(), file)) {
        EXPECT_FALSE(c.opensWithAll) << "refused";
        EXPECT_EQ(ReadBytes(file), bytes);
        if (!compressed && plain.left(40).contains("@csv-quorvelan-file")) {
          EXPECT_EQ(TestUi().Texts("password"), QStringList()) << "a plain file is no encrypted one";
          EXPECT_EQ(TestUi().Texts("message"), QStringList{"Die Datei \"" + file +
                                                           "\" ist beschädigt: Ihre erste Zeile beginnt mit "
                                                           "fremdem Text. Die Datei wurde nicht geöffnet."});
        }
        continue;
      }
      const QStringList opened = accounts();
      if (c.opensWithAll) {
        EXPECT_EQ(opened, all);
      }
      tf.IsChanged = true;
      ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
      ASSERT_TRUE(LoadKontenDB(tf, Data(), file)) << TestUi().Texts().join("|").toStdString();
      EXPECT_EQ(accounts(), opened);
    }
  }

  // A later table's header with a trailing blank still starts its table: the account does not
  // vanish into the one before.
  QByteArray laterDamaged = text;
  laterDamaged.replace("\n@csv-quorvelan-file\n", "\n@csv-quorvelan-file \t\n");
  ASSERT_NE(laterDamaged, text);
  WriteBytes(file, laterDamaged);
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  EXPECT_EQ(accounts(), all);

  // The header alone without its line break: a database without accounts that stays one once the
  // user agrees to write over what was cut.
  const QByteArray bare = "\xEF\xBB\xBF@csv-quorvelan-file";
  WriteBytes(file, bare);
  if (LoadKontenDB(tf, Data(), file)) {
    EXPECT_TRUE(accounts().isEmpty());
    tf.IsChanged = true;
    TestUi().MessageAnswers << mrYes;
    ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
    EXPECT_TRUE(LoadKontenDB(tf, Data(), file)) << TestUi().Texts().join("|").toStdString();
  } else {
    EXPECT_EQ(ReadBytes(file), bare);
  }
}

namespace {

// Each account with its number of records and its balance, as the pages show them.
QStringList AccountsWithCounts() {
  QStringList names;
  for (const TKonto* konto : Data().KontoList) {
    const TCSVTableList& t = *konto->csvlKonto;
    TMoney balance;
    for (int i = 0; i < t.DataList.Count(); ++i)
      balance += TMoney::FromStored(t.gfc(Field::Ein, i)) - TMoney::FromStored(t.gfc(Field::Aus, i));
    names << QStringLiteral("%1/%2/%3").arg(konto->KontoName).arg(t.DataList.Count()).arg(balance.Text());
  }
  return names;
}

BelegOutcome Book(const QString& konto, const QString& amount) {
  BelegRequest request;
  request.Mode = {BelegKind::Ausgabe, BelegSetup::Neu};
  request.Input.Datum = EncodeDate(2024, 3, 4);
  request.Input.Buchungstext = QStringLiteral("Gläubiger-ID DE98ZZZ09999999999");
  request.Input.Kategorie = QStringLiteral("Lebensmittel");
  request.Input.Betrag = amount;
  request.KontoText = konto;
  return StoreBeleg(Data(), request);
}

// A new database saved as file whose "Kasse" holds two expenses; its text.
QByteArray SavedWithKasse(TCSVTableFile& tf, const QString& file) {
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  AddNewKonto(tf, Data(), "Kasse.konto", EncodeDate(2024, 3, 4));
  EXPECT_TRUE(Book("Kasse", "10,00").Stored && Book("Kasse", "5,50").Stored);
  EXPECT_TRUE(FinishPendingSave());
  return tf.GetPlainText();
}

}  // namespace

// Every later table header that is not exactly the header still starts its table: through the
// open, a booking, the save and the next open, every account keeps its own records.
TEST_F(DatabaseFilesTest, DamagedLaterHeadersKeepEveryAccountThroughABookingAndTheSave) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  AddNewKonto(tf, Data(), "Kasse.konto", EncodeDate(2024, 3, 4));
  AddNewKonto(tf, Data(), "Sparbuch.konto", EncodeDate(2024, 3, 4));
  ASSERT_TRUE(Book("Kasse", "10,00").Stored && Book("Kasse", "5,50").Stored &&
              Book("Sparbuch", "1,25").Stored);
  ASSERT_TRUE(FinishPendingSave());
  const QByteArray text = tf.GetPlainText();
  const QStringList all{"Girokonto/1/0,00", "Kasse/3/-15,50", "Sparbuch/2/-1,25"};
  ASSERT_EQ(AccountsWithCounts(), all);
  const QStringList booked{"Girokonto/1/0,00", "Kasse/4/-16,50", "Sparbuch/2/-1,25"};

  struct Case {
    const char* name;
    QByteArray header;
  };
  const Case cases[] = {
      {"text after", "@csv-quorvelan-file alt"},
      {"blank after", "@csv-quorvelan-file \t"},
      {"BOM before (two files joined)", "\xEF\xBB\xBF@csv-quorvelan-file"},
      {"blank before", " @csv-quorvelan-file"},
      {"tab before, text after", "\t@csv-quorvelan-file (Kopie)"},
      {"CR after", "@csv-quorvelan-file\r"},
      {"BOM, blank and text", "\xEF\xBB\xBF  @csv-quorvelan-file-2"},
      {"blank line before", "\n@csv-quorvelan-file"},
      {"blank lines with blanks before", " \r\n\t\n@csv-quorvelan-file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray damaged = text;
    damaged.replace("\n@csv-quorvelan-file\n", "\n" + c.header + "\n");
    ASSERT_EQ(damaged.count("\n" + c.header + "\n"), 5);
    WriteBytes(file, damaged);
    TestUi().Calls.clear();
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    EXPECT_EQ(TestUi().Texts("message"), QStringList());
    EXPECT_EQ(AccountsWithCounts(), all);
    ASSERT_TRUE(Book("Kasse", "1,00").Stored);
    ASSERT_TRUE(FinishPendingSave());
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    EXPECT_EQ(AccountsWithCounts(), booked);
    EXPECT_EQ(Data().KategorienTable != nullptr && Data().ZahlungenTable != nullptr &&
                  Data().EmpfaengerTable != nullptr,
              true);
  }
}

// A damaged header that gives two fields of every account one number: the show after the open
// writes the running balances, and the expenses stay what the open showed, through a booking, the
// save and the next open.
TEST_F(DatabaseFilesTest, TwoFieldsSharingOneNumberPartAtTheOpen) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  const QByteArray text = SavedWithKasse(tf, file);
  const TCSVTableList& before = *Data().KontoList[1]->csvlKonto;
  const QByteArray aus = before.GetNrStr(Field::Aus).toUtf8(),
                   bestand = before.GetNrStr(Field::Bestand).toUtf8();
  ASSERT_NE(aus, bestand);
  // Each record's value by its identifier (the show sorts the records).
  const auto column = [](const QString& field) {
    const TCSVTableList& t = *Data().KontoList[1]->csvlKonto;
    QStringList values;
    for (int i = 0; i < t.DataList.Count(); ++i) values << t.RecordID(i) + ":" + t.gfc(field, i);
    values.sort();
    return values;
  };
  const QStringList expenses = column(Field::Aus), balances = column(Field::Bestand);
  ASSERT_EQ(expenses.size(), 3);
  ASSERT_TRUE(expenses.filter(":10,00").size() == 1 && expenses.filter(":5,50").size() == 1);
  ASSERT_NE(balances, expenses);
  const struct {
    const char* form;
    QByteArray field, number;
    QStringList shown;  // the expenses the open shows
  } cases[] = {
      {"the balance has the number of the expenses", "Bestand", aus, expenses},
      {"the expenses have the number of the balance", "Aus", bestand, balances},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    QByteArray damaged = text;
    const QByteArray def = "Feldname\x05" + c.field + "\x04Nr\x05";
    damaged.replace(def + (c.field == "Aus" ? aus : bestand) + "\x04", def + c.number + "\x04");
    ASSERT_NE(damaged, text);
    WriteBytes(file, damaged);
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    ASSERT_EQ(column(Field::Aus), c.shown);
    // The account is shown: its running balances are written.
    RefreshBookingList(*Data().KontoList[1]->csvlKonto, Field::Datum, TBookingPeriod{}, QString());
    EXPECT_EQ(column(Field::Aus), c.shown);
    ASSERT_TRUE(Book("Kasse", "1,00").Stored);
    ASSERT_TRUE(FinishPendingSave());
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    QStringList after = column(Field::Aus);
    for (const QString& shown : c.shown) EXPECT_TRUE(after.removeOne(shown)) << shown.toStdString();
    EXPECT_EQ(after.size(), 1);
    EXPECT_TRUE(after.value(0).endsWith(":1,00"));
    const TCSVTableList& kasse = *Data().KontoList[1]->csvlKonto;
    EXPECT_NE(kasse.GetNrStr(Field::Aus), kasse.GetNrStr(Field::Bestand));
  }
}

// Blank lines among the records (a file edited by hand) hold no booking: the open shows none for
// them. (Shown, they were sorted last as dated today, saved there and dropped by the next open.)
TEST_F(DatabaseFilesTest, BlankLinesAmongTheRecordsAreNoBookings) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  QByteArray text = SavedWithKasse(tf, file);
  const QStringList all = AccountsWithCounts();
  // Before the second booking of "Kasse", the last table.
  const qsizetype second = text.lastIndexOf(
      "\n\x05"
      "0{",
      text.lastIndexOf("5,50"));
  ASSERT_GT(second, 0);
  text.insert(second + 1, QByteArray("\n \t\n"));
  WriteBytes(file, text);
  // A day later: a line without a date counts as dated today, so the show sorts it last.
  clock->set(Monday().addDays(1));
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  EXPECT_EQ(AccountsWithCounts(), all);
  RefreshBookingList(*Data().KontoList[1]->csvlKonto, Field::Datum, TBookingPeriod{}, QString());
  tf.IsChanged = true;
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  EXPECT_EQ(AccountsWithCounts(), all);
}

// A plain file cut inside a line opens with what it holds and says so; it is written over only
// after "Ja". "Nein" keeps the file as it is and the change in memory; the timer never asks.
TEST_F(DatabaseFilesTest, ACutPlainFileIsNamedIncompleteAndWrittenOverOnlyAfterJa) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  const QByteArray text = SavedWithKasse(tf, file);
  // Cut inside the amount of the last booking of "Kasse", the last table.
  const QByteArray cut = text.left(text.lastIndexOf("5,5") + 1);
  WriteBytes(file, cut);

  TestUi().Calls.clear();
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  const QStringList messages = TestUi().Texts("message");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Die Datei \"" + file + "\" ist unvollständig"))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("Kasse.konto: 3 Datensätze")) << messages[0].toStdString();

  ASSERT_TRUE(Book("Kasse", "1,00").Stored);
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_EQ(ReadBytes(file), cut);
  EXPECT_TRUE(tf.IsChanged);
  ASSERT_EQ(TestUi().Texts("dialog").size(), 1);
  EXPECT_TRUE(TestUi().Texts("dialog")[0].contains("war beim Öffnen unvollständig"));

  TestUi().Calls.clear();
  EXPECT_FALSE(SaveDataFile(SaveFailureReport::OncePerCause));
  EXPECT_TRUE(TestUi().Calls.isEmpty());
  TestUi().MessageAnswers << mrNo;
  QString failure;
  EXPECT_FALSE(SaveAndWait(&failure));
  EXPECT_TRUE(failure.contains("nicht überschrieben")) << failure.toStdString();
  EXPECT_EQ(ReadBytes(file), cut);

  TestUi().MessageAnswers << mrYes;
  EXPECT_TRUE(SaveAndWait());
  EXPECT_FALSE(tf.IsChanged);
  TestUi().Calls.clear();
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  EXPECT_EQ(TestUi().Texts("message"), QStringList());
  EXPECT_EQ(tf.IncompleteFile, QString());
  ASSERT_EQ(Data().KontoList.size(), 2);
  EXPECT_EQ(Data().KontoList[1]->csvlKonto->DataList.Count(), 4);
}

// Two databases joined one after the other, the first without its last line break: the second
// one's header line stands at the end of the first one's last line. Every account of both opens
// with its own bookings (the second one's tables never become bookings of the account above); the
// line before the join may be cut, so the file is named incomplete and written over only after
// "Ja". A join inside the header lines of a table is refused, as a header line there is.
TEST_F(DatabaseFilesTest, TablesJoinedAtTheEndOfALineOpenAsTheirOwn) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  const QByteArray text = SavedWithKasse(tf, file);
  const QStringList whole = AccountsWithCounts();
  const QByteArray crlf = QByteArray(text).replace("\n", "\r\n");
  const struct {
    const char* name;
    QByteArray first, second;
  } cases[] = {
      {"with the byte-order mark", text.chopped(1), text},
      {"without the byte-order mark", text.chopped(1), text.mid(3)},
      {"CR LF", crlf.chopped(2), crlf},
      {"blanks after the header", text.chopped(1), QByteArray(text).replace("-file\n", "-file \t\n")},
      {"the last booking cut short", text.chopped(20), text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, c.first + "\n");
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    const QStringList expected = AccountsWithCounts() + whole;
    const QByteArray joined = c.first + c.second;
    WriteBytes(file, joined);
    TestUi().Calls.clear();
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    EXPECT_EQ(AccountsWithCounts(), expected);
    const QStringList messages = TestUi().Texts("message");
    ASSERT_EQ(messages.size(), 2);  // the second says that the accounts' names occur twice
    EXPECT_TRUE(messages[0].startsWith("Die Datei \"" + file + "\" ist unvollständig: In Zeile " +
                                       QString::number(c.first.count('\n') + 1) +
                                       " beginnt mitten in der Zeile eine weitere Tabelle"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Der letzte Eintrag von \"Kasse.konto\" davor"))
        << messages[0].toStdString();

    tf.IsChanged = true;
    TestUi().MessageAnswers << mrNo;
    EXPECT_FALSE(SaveAndWait());
    EXPECT_EQ(ReadBytes(file), joined);
    TestUi().MessageAnswers << mrYes;
    EXPECT_TRUE(SaveAndWait());
    TestUi().Calls.clear();
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    EXPECT_EQ(TestUi().Texts("message").size(), 1);
    EXPECT_EQ(AccountsWithCounts(), expected);
  }

  // The first file cut at the end of one of its header lines: the join stands inside them.
  const QByteArray inHeader = text.left(text.lastIndexOf("\n@csv-Section:Options")) + text;
  WriteBytes(file, inHeader);
  TestUi().Calls.clear();
  EXPECT_FALSE(LoadKontenDB(tf, Data(), file));
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message")[0].contains("mitten in den Kopfzeilen der Tabelle davor"));
  EXPECT_EQ(ReadBytes(file), inHeader);
}

// Accounts of one name can be chosen only as the first of them, and of the special tables the last
// is used: the open says which names occur more than once, and what to do to see the others.
TEST_F(DatabaseFilesTest, TablesOfOneNameAreSaidAtTheOpen) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  const QByteArray text = SavedWithKasse(tf, file);
  const struct {
    const char* name;
    QByteArray bytes;
    QString said;  // empty: nothing
  } cases[] = {
      {"every name once", text, ""},
      {"two databases joined", text + text,
       "Mehrere Konten tragen denselben Namen: \"Girokonto\" (2-mal), \"Kasse\" (2-mal). Gezeigt und "
       "bebucht wird jeweils nur das erste; die anderen bleiben unverändert in der Datei. Um das nächste zu "
       "sehen, geben Sie dem ersten mit \"Kontoname ändern...\" einen anderen Namen.\n\nDiese Tabellen "
       "kommen mehrfach vor: \"Zahlungen\" (2-mal), \"Empfaenger\" (2-mal), \"Kategorien\" (2-mal). "
       "Verwendet wird jeweils die letzte; die anderen bleiben unverändert in der Datei."},
      {"an account named like another but for case",
       QByteArray(text).replace("TableName=Girokonto.konto", "TableName=KASSE.konto"),
       "Mehrere Konten tragen denselben Namen: \"KASSE\" (2-mal). Gezeigt und bebucht wird jeweils nur das "
       "erste; die anderen bleiben unverändert in der Datei. Um das nächste zu sehen, geben Sie dem ersten "
       "mit \"Kontoname ändern...\" einen anderen Namen."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, c.bytes);
    TestUi().Calls.clear();
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    const QString start = "Die Kontendatei \"" + file +
                          "\" enthält Tabellen gleichen Namens, wie sie entstehen, wenn zwei Dateien "
                          "aneinandergehängt werden.\n\n";
    EXPECT_EQ(TestUi().Texts("message"), c.said.isEmpty() ? QStringList() : QStringList{start + c.said});
  }
}

// Databases joined one after the other where the first is compressed (as the program writes them):
// behind its stream (and the line breaks put between), another compressed or plain database is
// read on, and every account of both opens with its own bookings. Only a plain part that ends cut makes the
// file incomplete; a part that does not read whole refuses the file, which stays as it is.
TEST_F(DatabaseFilesTest, JoinedCompressedDatabasesOpenWithTheAccountsOfBoth) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  const QByteArray text = SavedWithKasse(tf, file);
  const QStringList whole = AccountsWithCounts();
  const QByteArray packed = CompressToMemory(text);
  const QByteArray oldPlain = EncodeWin1252(QString::fromUtf8(text.mid(3)));
  const QByteArray cut = text.left(text.lastIndexOf("5,5") + 1);
  WriteBytes(file, cut);
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  const QStringList cutAccounts = AccountsWithCounts();

  const struct {
    const char* name;
    QByteArray bytes;
    QStringList accounts;  // empty: refused
    bool incomplete;
  } cases[] = {
      {"compressed and compressed", packed + packed, whole + whole, false},
      {"compressed, compressed and compressed", packed + packed + packed, whole + whole + whole, false},
      {"compressed and plain", packed + text, whole + whole, false},
      {"compressed and plain without byte-order mark", packed + text.mid(3), whole + whole, false},
      {"compressed and compressed, zero bytes behind", packed + packed + QByteArray(64, '\0'), whole + whole,
       false},
      {"compressed, a line break, and plain", packed + "\n" + text, whole + whole, false},
      {"compressed, CR LF, and compressed", packed + "\r\n" + packed, whole + whole, false},
      {"compressed with a line break behind", packed + "\n", whole, false},
      {"compressed and plain cut short", packed + cut, whole + cutAccounts, true},
      {"compressed and compressed cut short", packed + packed.chopped(8), {}, false},
      {"compressed and other text", packed + "Einkaufsliste\nBrot\nMilch und sonst noch etwas\n", {}, false},
      {"plain and compressed", text + packed, whole + whole, false},
      {"plain of an older version and compressed", oldPlain + packed, whole + whole, false},
      {"plain, compressed and plain", text + packed + text, whole + whole + whole, false},
      {"plain and compressed and compressed", text + packed + packed, whole + whole + whole, false},
      // The stream's header is glued to the last line: that line is kept, the file named incomplete.
      {"plain without its last line break, and compressed", text.chopped(1) + packed, whole + whole, true},
      {"plain and compressed cut short", text + packed.chopped(8), {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, c.bytes);
    TestUi().Calls.clear();
    const bool opened = LoadKontenDB(tf, Data(), file);
    const QStringList messages = TestUi().Texts("message");
    if (c.accounts.isEmpty()) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(messages, QStringList{"Die Datei \"" + file +
                                      "\" ist beschädigt: Ihre komprimierten Daten sind unvollständig oder "
                                      "fehlerhaft. Die Datei wurde nicht geöffnet."});
      EXPECT_EQ(ReadBytes(file), c.bytes);
      continue;
    }
    ASSERT_TRUE(opened) << messages.join("|").toStdString();
    EXPECT_EQ(AccountsWithCounts(), c.accounts);
    // Each part keeps its letters, whatever the others are written in.
    for (const TKonto* konto : Data().KontoList)
      for (int i = 1; i < konto->csvlKonto->DataList.Count(); ++i)
        EXPECT_EQ(konto->csvlKonto->gfc(Field::Buchungstext, i), "Gläubiger-ID DE98ZZZ09999999999");
    EXPECT_EQ(tf.IncompleteFile.isEmpty(), !c.incomplete);
    const bool joined = c.accounts.size() > whole.size();
    ASSERT_EQ(messages.size(), int(c.incomplete) + int(joined)) << messages.join("|").toStdString();
    if (joined) {
      EXPECT_TRUE(
          messages.last().startsWith("Die Kontendatei \"" + file + "\" enthält Tabellen gleichen Namens"))
          << messages.last().toStdString();
    }
    tf.IsChanged = true;
    TestUi().MessageAnswers << mrYes;
    ASSERT_TRUE(SaveAndWait());
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    EXPECT_EQ(AccountsWithCounts(), c.accounts);
  }
}

// A save stopped between writing its temporary copy and the rename leaves the copy beside the
// database; the first save after opening removes such copies of the program's own, and nothing
// else: a copy the user made under any name stays where it is.
TEST_F(DatabaseFilesTest, TheFirstSaveAfterOpeningRemovesOnlyTheProgramsOwnStaleTemporaryCopies) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  const QDateTime saved = QFileInfo(file).lastModified();
  const auto place = [&](const QString& name, int secondsAfterTheSave) {
    const QString path = DataDir() + "/" + name;
    WriteBytes(path, "Kopie");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(saved.addSecs(secondsAfterTheSave), QFileDevice::FileModificationTime));
  };
  const QStringList stale{TemporaryCopyName(file, "aBqxYz"), TemporaryCopyName(file, "Q0wg3k")};
  for (const QString& path : stale) place(QFileInfo(path).fileName(), -60);
  const QStringList kept{
      QFileInfo(TemporaryCopyName(file, "zZgzZg")).fileName(),  // newer than the database: a save under way
      ".Haushalt.dbKonto.tallibo-temp-aBqxY",                   // five characters
      ".Haushalt.dbKonto.tallibo-temp-aBqxYzk",                 // seven
      ".Haushalt.dbKonto.tallibo-temp-aB-xYz",                  // not a letter or digit
      ".Andere.dbKonto.tallibo-temp-aBqxYz",                    // another database's
      "Haushalt.dbKonto.aBqxYz",                                // six letters, as Qt names its copies
      "Haushalt.dbKonto.backup",                                // the user's own copies
      "Haushalt.dbKonto.sicher",
      "Haushalt.dbKonto.Kopie1",
      "Haushalt.dbKonto.tallibo-temp-aBqxYz",  // not hidden
  };
  place(kept[0], 60);
  for (qsizetype i = 1; i < kept.size(); ++i) place(kept[i], -3 * 24 * 3600);

  const auto left = [&] {
    QStringList names = QDir(DataDir()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll("Haushalt.dbKonto");
    names.removeAll(QFileInfo(DatabaseLockFileName(file)).fileName());
    names.sort();
    return names;
  };
  QStringList expected = kept;
  expected.sort();
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  // The open itself does not wait for the folder to be looked through.
  EXPECT_EQ(left().size(), kept.size() + stale.size());
  tf.IsChanged = true;
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  EXPECT_EQ(left(), expected);
}

// Another program (another login, another computer sharing the folder) has the database open: it
// is not opened a second time, the user is told why, and the database open before stays open.
TEST_F(DatabaseFilesTest, ADatabaseAnotherProgramHasOpenIsNotOpenedAgain) {
  const QString mine = DataDir() + "/Haushalt.dbKonto";
  const QString theirs = DataDir() + "/Verein.dbKonto";
  for (const QString& file : {mine, theirs}) {
    NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
    ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  }
  ASSERT_TRUE(LoadKontenDB(tf, Data(), mine));
  const QByteArray before = ReadBytes(theirs);

  const struct {
    const char* name;
    std::function<std::unique_ptr<QLockFile>()> otherProgram;
    const char* said;
  } cases[] = {
      {"another program here",
       [&] {
         auto lock = std::make_unique<QLockFile>(DatabaseLockFileName(theirs));
         EXPECT_TRUE(lock->tryLock(0));
         return lock;
       },
       "in einem anderen Programm geöffnet."},
      {"a program on another computer",
       [&] {
         WriteBytes(DatabaseLockFileName(theirs), "4242\nTallibo\nBuero-PC\n");
         return std::unique_ptr<QLockFile>();
       },
       "in einem anderen Programm geöffnet (auf dem Rechner \"Buero-PC\")."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestUi().Calls.clear();
    const std::unique_ptr<QLockFile> held = c.otherProgram();
    EXPECT_FALSE(LoadKontenDB(tf, Data(), theirs));
    ASSERT_EQ(TestUi().Texts("message").size(), 1);
    EXPECT_TRUE(TestUi().Texts("message")[0].contains(c.said)) << TestUi().Texts("message")[0].toStdString();
    EXPECT_EQ(tf.Filename, mine);
    EXPECT_FALSE(Data().KontoList.isEmpty());
    EXPECT_TRUE(HoldsDatabaseLock(Data(), mine));
    EXPECT_EQ(ReadBytes(theirs), before);
    // The restore asks the same before it puts a copy in that file's place.
    EXPECT_TRUE(DatabaseInUseElsewhere(Data(), theirs).contains(c.said));
    EXPECT_TRUE(DatabaseInUseElsewhere(Data(), mine).isEmpty());
    QFile::remove(DatabaseLockFileName(theirs));
  }
  // Once the other program has let go, it opens.
  EXPECT_TRUE(LoadKontenDB(tf, Data(), theirs));
  EXPECT_TRUE(HoldsDatabaseLock(Data(), theirs));
  EXPECT_FALSE(HoldsDatabaseLock(Data(), mine));
}

// The lock is held from opening to closing; a lock left by a program that was killed on this
// computer does not keep the file closed.
TEST_F(DatabaseFilesTest, TheLockLastsWhileTheDatabaseIsOpenAndAKilledProgramsLockIsTakenOver) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  ReleaseDatabase(tf, Data());
  // No process of this number runs on this computer.
  WriteBytes(DatabaseLockFileName(file),
             "2147483646\nTallibo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file)) << TestUi().Texts().join("|").toStdString();
  QLockFile other(DatabaseLockFileName(file));
  EXPECT_FALSE(other.tryLock(0));
  // Opening it again keeps it locked throughout.
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  EXPECT_FALSE(other.tryLock(0));
  ReleaseDatabase(tf, Data());
  EXPECT_TRUE(other.tryLock(0));
  other.unlock();
  // A file that fails to open is not kept locked either.
  WriteBytes(file, "kein Tallibo");
  EXPECT_FALSE(LoadKontenDB(tf, Data(), file));
  EXPECT_TRUE(other.tryLock(0));
}

// A folder reached by a second way (bound to another place, shared twice) shows the lock held here
// under another path. It is still this program's own: opening the database again that way,
// "Speichern unter" onto it and the restore's check go on as by its own path. A lock of the same
// name in another folder, held by another program, still stands for that program.
TEST_F(DatabaseFilesTest, TheOwnLockSeenThroughAnotherWayIntoTheFolderIsNoOtherProgram) {
  const QString folder = DataDir() + "/Konten";
  const QString file = folder + "/Haushalt.dbKonto";
  ASSERT_TRUE(QDir().mkpath(folder));
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  // The same files under a second folder name, as a bind of the folder shows them.
  const QString second = DataDir() + "/Zweitweg";
  const QString alike = DataDir() + "/Nachbildung";
  const QString lockName = QFileInfo(DatabaseLockFileName(file)).fileName();
  for (const QString& dir : {second, alike}) {
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(QFile::copy(file, dir + "/Haushalt.dbKonto"));
  }
  ASSERT_EQ(::link(QFile::encodeName(folder + "/" + lockName).constData(),
                   QFile::encodeName(second + "/" + lockName).constData()),
            0);
  QLockFile otherProgram(alike + "/" + lockName);
  ASSERT_TRUE(otherProgram.tryLock(0));
  const QString sameFile = second + "/Haushalt.dbKonto";
  const QString lookalike = alike + "/Haushalt.dbKonto";
  TestUi().Calls.clear();

  EXPECT_TRUE(HoldsDatabaseLock(Data(), sameFile));
  EXPECT_TRUE(DatabaseInUseElsewhere(Data(), sameFile).isEmpty());
  {
    TDatabaseFileSwitch saveAs;
    EXPECT_TRUE(saveAs.Begin(Data(), sameFile));
  }
  EXPECT_TRUE(TestUi().Calls.isEmpty()) << TestUi().Texts().join("|").toStdString();

  EXPECT_FALSE(HoldsDatabaseLock(Data(), lookalike));
  EXPECT_TRUE(DatabaseInUseElsewhere(Data(), lookalike).contains("in einem anderen Programm geöffnet"));

  ASSERT_TRUE(LoadKontenDB(tf, Data(), sameFile)) << TestUi().Texts().join("|").toStdString();
  EXPECT_TRUE(TestUi().Calls.isEmpty()) << TestUi().Texts().join("|").toStdString();
  EXPECT_TRUE(HoldsDatabaseLock(Data(), file));
}

// Another program saved the file after it was opened here (however it wrote it): the next save
// is refused and says so, the change stays in memory, the other program's file stays as it is.
TEST_F(DatabaseFilesTest, ASaveNeverWritesOverWhatAnotherProgramSaved) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  const struct {
    const char* name;
    std::function<void()> otherProgram;
  } cases[] = {
      // A save like ours: a new file of the same size renamed over it.
      {"saved by rename, same size", [&] { ASSERT_TRUE(WriteFileSafely(file, ReadBytes(file))); }},
      {"written in place, same size and time",
       [&] {
         const QDateTime time = QFileInfo(file).lastModified();
         QByteArray bytes = ReadBytes(file);
         bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
         WriteBytes(file, bytes);
         QFile f(file);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.setFileTime(time.addMSecs(1), QFileDevice::FileModificationTime);
       }},
      {"written in place, longer", [&] { WriteBytes(file, ReadBytes(file) + "x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
    TestUi().Calls.clear();
    c.otherProgram();
    const QByteArray theirs = ReadBytes(file);
    AddNewKonto(tf, Data(), "Kasse.konto", EncodeDate(2024, 3, 4));
    EXPECT_TRUE(SaveDataFile());
    EXPECT_FALSE(FinishPendingSave());
    EXPECT_EQ(ReadBytes(file), theirs);
    EXPECT_TRUE(tf.IsChanged);
    ASSERT_EQ(TestUi().Texts("message").size(), 1);
    EXPECT_TRUE(TestUi().Texts("message")[0].contains("von einem anderen Programm geändert"));
    EXPECT_TRUE(TestUi().Texts("message")[0].contains("\"Speichern unter\""));
    // Closing tries once more, and is refused again.
    QString failure;
    EXPECT_FALSE(SaveAndWait(&failure));
    EXPECT_TRUE(failure.contains("von einem anderen Programm geändert"));
    EXPECT_EQ(ReadBytes(file), theirs);
    tf.IsChanged = false;
    ReleaseDatabase(tf, Data());
    NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
    ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  }
}

// What the writer wrote itself never counts as another program's change, however many snapshots
// it is handed before the window thread hears of the first; a file that is gone is written anew.
TEST_F(DatabaseFilesTest, TheWritersOwnWritesAndAVanishedFileAreNoConflict) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  {
    HeldWriter held;
    AddNewKonto(tf, Data(), "Kasse.konto", EncodeDate(2024, 3, 4));
    ASSERT_TRUE(SaveDataFile());
    held.WaitForWrites(1);
    AddNewKonto(tf, Data(), "Bank.konto", EncodeDate(2024, 3, 4));
    ASSERT_TRUE(SaveDataFile());
    held.Release();
    EXPECT_TRUE(FinishPendingSave());
    EXPECT_EQ(held.Writes(), 2);
  }
  AddNewKonto(tf, Data(), "Depot.konto", EncodeDate(2024, 3, 4));
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  ASSERT_TRUE(QFile::remove(file));
  AddNewKonto(tf, Data(), "Sparbuch.konto", EncodeDate(2024, 3, 4));
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  EXPECT_TRUE(TestUi().Calls.isEmpty()) << TestUi().Texts().join("|").toStdString();
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  EXPECT_EQ(Data().KontoList.size(), 5);
}

// A new database is not written over a file another program made under its name meanwhile.
TEST_F(DatabaseFilesTest, ANewDatabaseIsNotWrittenOverAFileThatAppearedUnderItsName) {
  const QString file = DataDir() + "/Haushalt.dbKonto";
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  WriteBytes(file, "des anderen");
  EXPECT_TRUE(SaveDataFile());
  EXPECT_FALSE(FinishPendingSave());
  EXPECT_EQ(ReadBytes(file), "des anderen");
  EXPECT_TRUE(tf.IsChanged);
}

// Each database brings its own categories and payees; nothing of the one before stays, and a
// payee learnt right after opening joins the stored ones instead of hiding them.
TEST_F(DatabaseFilesTest, CategoryAndPayeeListsAreThoseOfTheDatabaseOpenCreatedOrClosed) {
  const auto create = [&](const QString& name, const QByteArray& defaults, const QString& used,
                          const QString& payee) {
    const QString file = DataDir() + "/" + name + ".dbKonto";
    NewKontenDB(tf, Data(), file, WriteCategories(home.path() + "/" + name + ".dat", defaults),
                EncodeDate(2024, 3, 4));
    TCSVTableList& konto = *Data().CurrentKontoTable;
    konto.sfc("Kategorie", used, konto.AddNewRecord());
    Data().EmpfaengerTable->sfc("Name", payee, Data().EmpfaengerTable->AddNewRecord());
    EXPECT_TRUE(SaveDataFile());
    return file;
  };
  const QString haushalt = create("Haushalt", "Wohnen\n", "Reise:Hotel", "Aldi");
  const QString verein = create("Verein", "Beitrag\n", "Feier", "Getränkemarkt");
  EXPECT_EQ(Data().KategorieList.ToQStringList(), QStringList{"Beitrag"}) << "created: its defaults only";

  ASSERT_TRUE(LoadKontenDB(tf, Data(), haushalt));
  EXPECT_EQ(Data().KategorieList.ToQStringList(),
            (QStringList{"Anfangsbestand", "Reise", "Reise:Hotel", "Wohnen"}));
  EXPECT_EQ(Data().EmpfaengerList.ToQStringList(), QStringList{"Aldi"});
  EXPECT_FALSE(tf.IsChanged);
  // Opening and saving again leaves the stored category table as the user made it.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(SaveDataFile());
    FinishPendingSave();
    ASSERT_TRUE(LoadKontenDB(tf, Data(), haushalt));
    EXPECT_EQ(Data().KategorienTable->DataList.Count(), 1) << round;
    EXPECT_EQ(Data().KategorienTable->gfc("Kategorie", 0), "Wohnen");
    EXPECT_EQ(Data().KategorieList.ToQStringList(),
              (QStringList{"Anfangsbestand", "Reise", "Reise:Hotel", "Wohnen"}));
  }

  ASSERT_TRUE(LoadKontenDB(tf, Data(), verein));
  LearnPayeeInDatabase(Data(), "Bäcker");
  FillPayeeList(Data());  // the payee page shown for the first time
  EXPECT_EQ(PayeeDisplayList(Data().EmpfaengerList), (QStringList{"Bäcker", "Getränkemarkt"}));
  EXPECT_EQ(Data().KategorieList.ToQStringList(), (QStringList{"Anfangsbestand", "Beitrag", "Feier"}));

  ReleaseDatabase(tf, Data());  // closed
  EXPECT_TRUE(Data().KategorieList.IsEmpty());
  EXPECT_TRUE(Data().EmpfaengerList.IsEmpty());
}

TEST_F(DatabaseFilesTest, StartOpensTheLastDatabaseOrSaysItIsGone) {
  TDataState& data = Data();
  data.IsConvertedToVersion3 = true;
  data.LastKontenDBFile = DataDir() + "/Weg.dbKonto";
  EXPECT_EQ(OpenDatabaseAtStart(tf, data, QString(), EncodeDate(2024, 3, 4)), StartupOpen::Created);
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message")[0].contains(DataDir() + "/Weg.dbKonto"));
  EXPECT_EQ(tf.Filename, DataDir() + "/Kontendatei.dbKonto");
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());

  data.LastKontenDBFile = tf.Filename;
  data.LastKonto = "Girokonto";
  EXPECT_EQ(OpenDatabaseAtStart(tf, data, QString(), EncodeDate(2024, 3, 4)), StartupOpen::Opened);
  EXPECT_EQ(data.CurrentKonto->KontoName, "Girokonto");

  data.LastKontenDBFile.clear();
  EXPECT_EQ(OpenDatabaseAtStart(tf, data, QString(), EncodeDate(2024, 3, 4)), StartupOpen::Created);
  EXPECT_EQ(tf.Filename, DataDir() + "/Kontendatei1.dbKonto");
  EXPECT_EQ(TestUi().Texts("message").size(), 1) << "nothing was stored, so nothing is missing";
}

TEST_F(DatabaseFilesTest, AccountsAreChosenByNameIgnoringCaseAndExtension) {
  NewKontenDB(tf, Data(), DataDir() + "/Haushalt.dbKonto", QString(), EncodeDate(2024, 3, 4));
  AddNewKonto(tf, Data(), "Kasse.konto", EncodeDate(2024, 3, 4));
  TDataState& data = Data();
  EXPECT_EQ(data.CurrentKonto->KontoName, "Kasse");
  EXPECT_EQ(SelectKonto(data, "Sparbuch"), nullptr);
  EXPECT_EQ(data.CurrentKonto->KontoName, "Kasse");
  ASSERT_NE(SelectKonto(data, "GIROKONTO.konto"), nullptr);
  EXPECT_EQ(data.CurrentKonto->KontoName, "Girokonto");
  EXPECT_EQ(data.CurrentKontoTable, data.KontoList[0]->csvlKonto);
  EXPECT_EQ(data.LastKonto, "Girokonto");

  // Start: "LastKonto" wins; without it the account named like the last account file.
  data.LastKonto = "kasse";
  SelectStartKonto(data, "", {});
  EXPECT_EQ(data.CurrentKonto->KontoName, "Kasse");
  data.LastKonto.clear();
  SelectStartKonto(data, "/anderswo/Girokonto.konto", {});
  EXPECT_EQ(data.KontoFileName, DataDir() + "/Girokonto.konto");
  EXPECT_EQ(data.CurrentKonto->KontoName, "Girokonto");
}

TEST_F(DatabaseFilesTest, AccountInfoFromTheBankSection) {
  const struct {
    QString blz, nummer, bankname, info;
    QString caption, hint;
  } cases[] = {
      {"", "", "", "", "", ""},
      {"10020030", "", "", "", " BLZ: 10020030", ""},
      {"10020030", "4711", "Sparkasse", "", " BLZ: 10020030 Konto: 4711", "Sparkasse"},
      {"", "4711", "", QString("Zeile 1") + QChar(2) + "Zeile 2", " Konto: 4711", "Zeile 1\nZeile 2"},
      {"", "", "Sparkasse", "Dispo", "", "Sparkasse, Dispo"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TCSVTableList> konto(NewKontoTable("Giro.konto"));
    for (const auto& [key, value] :
         {std::pair{"BLZ", c.blz}, {"Nummer", c.nummer}, {"Bankname", c.bankname}, {"Info", c.info}})
      if (!value.isEmpty())
        konto->AddSectionKey("Konto", key, value);
    const KontoInfoText info = KontoInfo(*konto);
    EXPECT_EQ(info.Caption, c.caption);
    EXPECT_EQ(info.Hint, c.hint);
  }
}

}  // namespace
