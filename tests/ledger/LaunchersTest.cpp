// What the help menu's launchers and the bank-address menu open: bank addresses only as http or
// https, the readme file when it is there, the six directory rows.

#include "ledger/Launchers.h"

#include <QDir>
#include <QFile>

#include "book/LedgerFixture.h"

TEST(Launchers, BankAddressOpensOnlyAsHttpOrHttps) {
  struct Case {
    const char* address;
    const char* opened;  // nullptr: refused
  };
  const Case cases[] = {
      {"www.bank.de", "https://www.bank.de"},
      {"  bank.de/login?x=1 ", "https://bank.de/login?x=1"},
      {"http://x", "http://x"},
      {"https://banking.example.com/start", "https://banking.example.com/start"},
      {"HTTPS://Bank.DE", "https://bank.de"},
      {"/bin/sh", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"mailto:info@bank.de", nullptr},
      {"ftp://bank.de", nullptr},
      {"http://", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const QUrl url = BankAddressUrl(c.address);
    if (c.opened)
      EXPECT_EQ(url.toString(), c.opened) << c.address;
    else
      EXPECT_FALSE(url.isValid()) << c.address << " -> " << url.toString().toStdString();
  }
}

class LaunchersTest : public LedgerFixture {};

TEST_F(LaunchersTest, ReadmeOnlyWhenItIsThere) {
  QvToolsState tools = QvTools();
  // This is a copy of the tools state, so the new folder stays local to the test. The trailing
  // slash matters because the file name is appended directly.
  tools.ResourcesDir = home.path() + "/res/";
  EXPECT_EQ(ReadmeFile(tools), "");
  WriteBytes(tools.ResourcesDir + "Liesmich.TXT", "Hallo");
  EXPECT_EQ(ReadmeFile(tools), home.path() + "/res/Liesmich.TXT");
}

TEST_F(LaunchersTest, DirectoryRows) {
  QvToolsState tools = QvTools();
  tools.ProgDataDir = "/p/daten";
  tools.IniPath = "/p/daten/Tallibo.cfg";
  tools.DocumentsDir = "/d/Dokumente";
  // Unlike the copied tools, this is a reference, so setting Datapath changes the shared data.
  TDataState& data = Data();
  data.Datapath = "/d/Konten";
  // The order of the rows counts in the comparison. Both "standard" rows append
  // /quorvelan/Tallibo, one to the home folder and one to DocumentsDir.
  const QList<QPair<QString, QString>> expected{
      {"Programmverzeichnis standard", QDir::homePath() + "/quorvelan/Tallibo"},
      {"Programmverzeichnis aktuell", GetExeDir()},
      {"Programmdatenverzeichnis", "/p/daten"},
      {"Programm-Ini-Datei", "/p/daten/Tallibo.cfg"},
      {"Datenverzeichnis standard", "/d/Dokumente/quorvelan/Tallibo"},
      {"Datenverzeichnis aktuell", "/d/Konten"},
  };
  EXPECT_EQ(DirectoryInfoRows(tools, data), expected);
}
