#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

#include "rtl/Exceptions.h"
#include "rtl/HugePages.h"
#include "rtl/Text.h"
#include "store/TableFileCodec.h"
#include "store/uCoded.h"
#include "support/ScriptedUiServices.h"

namespace {

using Status = DecodedTableFile::Status;

const QString kFileName = QStringLiteral("/home/anna/Dokumente/Haushalt.dbKonto");
const QString kFixturePassword = QStringLiteral("Schlüssel€");

QByteArray Fixture(const char* name) {
  QFile file(QStringLiteral(TALLIBO_TEST_DATA "/coded/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

const QStringList kFixtureLines = {"@csv-quorvelan-file",
                                   "@csv-fielddef",
                                   "Feldname=Datum",
                                   "Feldname=Empfänger",
                                   "@csv-datalist",
                                   QStringLiteral("\x05"
                                                  "0\x05"
                                                  "1\x04"
                                                  "1\x05"
                                                  "01.02.2024\x04"
                                                  "2\x05"
                                                  "Bäckerei Müller")};

// A prompt that records how often it was asked and answers with a fixed reply.
struct CountingPrompt {
  std::optional<QString> answer;
  int asked = 0;
  PasswordPrompt Fn() {
    return [this](const QString&) {
      ++asked;
      return answer;
    };
  }
};

}  // namespace

TEST(TableFileCodec, FilesMadeByIndependentZlibAndRc4Open) {
  struct Case {
    const char* file;
    bool encrypted, compressed;
  } cases[] = {{"table.txt", false, false},
               {"table.zlib", false, true},
               {"table_pw.rc4", true, false},
               {"table_pw.rc4z", true, true}};
  for (const auto& c : cases) {
    CountingPrompt prompt{kFixturePassword};
    const DecodedTableFile decoded = DecodeTableFileBytes(Fixture(c.file), kFileName, QString(), prompt.Fn());
    ASSERT_EQ(decoded.status, Status::Ok) << c.file << " " << decoded.message.toStdString();
    EXPECT_EQ(decoded.Lines(), kFixtureLines) << c.file;
    EXPECT_EQ(decoded.encrypted, c.encrypted) << c.file;
    EXPECT_EQ(decoded.compressed, c.compressed) << c.file;
    EXPECT_EQ(prompt.asked, c.encrypted ? 1 : 0) << c.file;
    EXPECT_EQ(decoded.password, c.encrypted ? kFixturePassword : QString()) << c.file;
  }
}

TEST(TableFileCodec, CompressesAtTheHighestLevelAndInflatesItsOwnStream) {
  const QByteArray text = Fixture("table.txt");
  const QByteArray compressed = CompressToMemory(text);
  EXPECT_TRUE(compressed.startsWith("\x78\xDA"));
  QByteArray inflated = "left over";
  ASSERT_TRUE(DecompressStream(compressed, inflated));
  EXPECT_EQ(inflated, text);

  // Larger than one inflate chunk, so the loop has to run several times.
  QByteArray big;
  for (int n = 0; n < 20000; ++n) big += QByteArray::number(n * 7919) + '\n';
  ASSERT_TRUE(DecompressStream(CompressToMemory(big), inflated));
  EXPECT_EQ(inflated, big);

  // A text that shrinks far more than usual outgrows the room guessed for it: still whole.
  const QByteArray repeated = QByteArray("Miete\x04Wohnung\x04-750,00\n").repeated(50000);
  const QByteArray dense = CompressToMemory(repeated);
  ASSERT_GT(repeated.size(), dense.size() * 50);
  ASSERT_TRUE(DecompressStream(dense, inflated));
  EXPECT_EQ(inflated, repeated);

  // A stream cut short or with a wrong checksum does not inflate, whichever inflater saw it.
  QByteArray wrongSum = compressed;
  wrongSum[wrongSum.size() - 1] = char(wrongSum[wrongSum.size() - 1] ^ 0x55);
  for (const QByteArray& damaged :
       {compressed.first(compressed.size() / 2), wrongSum, dense.first(dense.size() - 4)})
    EXPECT_FALSE(DecompressStream(damaged, inflated));
}

// The cap holds at its exact edge, whatever size the inflated text has against the growing buffer.
TEST(TableFileCodec, InflatingStopsJustBeyondTheCap) {
  QByteArray big;
  for (int n = 0; n < 20000; ++n) big += QByteArray::number(n * 7919) + '\n';
  const QByteArray compressed = CompressToMemory(big);
  const struct {
    qint64 maxSize;
    InflateResult result;
  } cases[] = {
      {big.size(), InflateResult::Ok},           {big.size() + 1, InflateResult::Ok},
      {big.size() - 1, InflateResult::TooLarge}, {0, InflateResult::TooLarge},
      {16384, InflateResult::TooLarge},
  };
  for (const auto& c : cases) {
    QByteArray inflated = "left over";
    EXPECT_EQ(DecompressStreamAtMost(compressed, inflated, c.maxSize), c.result) << c.maxSize;
    EXPECT_EQ(inflated, c.result == InflateResult::Ok ? big : QByteArray()) << c.maxSize;
  }
  QByteArray inflated;
  EXPECT_EQ(DecompressStreamAtMost(compressed.left(compressed.size() / 2), inflated, big.size()),
            InflateResult::Damaged);
  EXPECT_TRUE(inflated.isEmpty());
  EXPECT_EQ(DecompressStreamAtMost(CompressToMemory(QByteArray()), inflated, 0), InflateResult::Ok);
  EXPECT_TRUE(inflated.isEmpty());
}

// A compressed text is split into lines as it is inflated: line ends and characters that fall on
// the border of two pieces, CR LF among them, come out as in the whole text; a text that turns out
// not to be UTF-8 far into the file is read as Windows-1252 as a whole.
TEST(TableFileCodec, LargeCompressedTextsGiveTheLinesOfTheWholeText) {
  QByteArray utf8 = "\xEF\xBB\xBF@csv-quorvelan-file\r\n";
  for (int n = 0; utf8.size() < 700000; ++n)
    utf8 += QByteArray::number(n) + (n % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\r" : " Gr\xC3\xBC\xC3\x9F\n");
  QByteArray win1252 = utf8;
  win1252 +=
      "Stra\xDF"
      "e\n";
  for (const QByteArray& text : {utf8, win1252}) {
    for (const QString& password : {QString(), QStringLiteral("geheim1")}) {
      CountingPrompt prompt{password};
      const DecodedTableFile decoded =
          DecodeTableFileBytes(EncodeTableFileBytes(text, true, password), kFileName, QString(), prompt.Fn());
      ASSERT_EQ(decoded.status, Status::Ok) << decoded.message.toStdString();
      EXPECT_EQ(decoded.Lines(), SplitLines(DecodeUtf8OrWin1252(text)));
    }
  }
}

TEST(TableFileCodec, FourFormsRoundTripAndAreRecognised) {
  const QByteArray text = Fixture("table.txt");
  struct Case {
    bool compress;
    QString password;
  } cases[] = {{false, ""}, {true, ""}, {false, "geheim1"}, {true, "Kennwort-ÄÖÜß€"}};
  for (const auto& c : cases) {
    const QByteArray bytes = EncodeTableFileBytes(text, c.compress, c.password);
    const bool encrypted = !c.password.isEmpty();
    if (!encrypted)
      EXPECT_TRUE(bytes.startsWith(c.compress ? "\x78\xDA" : "\xEF\xBB\xBF@csv-quorvelan-file"));
    else
      EXPECT_FALSE(bytes.startsWith("\x78\xDA") || bytes.startsWith("\xEF\xBB\xBF"));

    CountingPrompt prompt{c.password};
    const DecodedTableFile decoded = DecodeTableFileBytes(bytes, kFileName, QString(), prompt.Fn());
    ASSERT_EQ(decoded.status, Status::Ok) << decoded.message.toStdString();
    EXPECT_EQ(decoded.Lines(), kFixtureLines);
    EXPECT_EQ(decoded.compressed, c.compress);
    EXPECT_EQ(decoded.encrypted, encrypted);
    EXPECT_EQ(prompt.asked, encrypted ? 1 : 0);
    EXPECT_EQ(decoded.password, c.password);

    // A password handed in by the caller is used without asking.
    if (encrypted) {
      const DecodedTableFile direct = DecodeTableFileBytes(bytes, kFileName, c.password, prompt.Fn());
      EXPECT_EQ(direct.status, Status::Ok);
      EXPECT_EQ(prompt.asked, 1);
    }
  }
}

TEST(TableFileCodec, PasswordsAreKeyedInWindows1252) {
  // "€" is one byte (0x80) in Windows-1252; the fixture was encrypted with that key.
  EXPECT_EQ(EncodeTableFileBytes(Fixture("table.zlib"), false, kFixturePassword), Fixture("table_pw.rc4z"));

  // A character Windows-1252 cannot hold would silently become "?": refused when saving.
  try {
    EncodeTableFileBytes("text", true, QStringLiteral("Łódź-2024"));
    FAIL() << "expected EFileError";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Message(), PasswordNotStorableMessage());
    EXPECT_FALSE(e.Message().contains(QStringLiteral("Łódź")));
  }
  EXPECT_FALSE(PasswordFitsKey(QStringLiteral("Łódź-2024")));
  EXPECT_TRUE(PasswordFitsKey(kFixturePassword));
}

// A plain file's text may be its bytes as read. Read into a large page for the moment of opening,
// a text too small for large pages of its own leaves that room; a larger one keeps it.
TEST(TableFileCodec, APlainTextLeavesTheLargeRoomItWasReadInto) {
  for (const qsizetype size : {qsizetype(300) << 10, qsizetype(3) << 20}) {
    QByteArray text = "@csv-quorvelan-file\n@csv-datalist\n";
    while (text.size() < size)
      text += QByteArray(
          "\x05"
          "0\x04"
          "1\x05"
          "B\xC3\xA4"
          "ckerei\n");
    QByteArray bytes;
    SizeOnLargePages(bytes, text.size(), BufferLife::Brief);
    std::memcpy(bytes.data(), text.constData(), size_t(text.size()));
    bytes.truncate(text.size());
    const DecodedTableFile decoded = DecodeTableFileBytes(bytes, kFileName, QString(), {});
    ASSERT_EQ(decoded.status, Status::Ok) << size;
    EXPECT_EQ(decoded.text, text);
#ifdef Q_OS_LINUX
    EXPECT_EQ(decoded.text.constData() == bytes.constData(), size > (qsizetype(1) << 20)) << size;
    EXPECT_LT(decoded.text.capacity(), 3 * size) << size;
#endif
  }
}

TEST(TableFileCodec, PasswordWhoseEncryptedFileStartsWith78DAOpens) {
  // The key stream of "Haus7355" begins with two zero bytes: the encrypted zlib stream keeps 78 DA.
  const QString password = QStringLiteral("Haus7355");
  const QByteArray bytes = EncodeTableFileBytes(Fixture("table.txt"), true, password);
  ASSERT_TRUE(bytes.startsWith("\x78\xDA"));

  CountingPrompt prompt{password};
  const DecodedTableFile decoded = DecodeTableFileBytes(bytes, kFileName, QString(), prompt.Fn());
  ASSERT_EQ(decoded.status, Status::Ok) << decoded.message.toStdString();
  EXPECT_EQ(prompt.asked, 1);
  EXPECT_EQ(decoded.Lines(), kFixtureLines);
  EXPECT_TRUE(decoded.encrypted);
  EXPECT_TRUE(decoded.compressed);
  EXPECT_EQ(decoded.password, password);

  CountingPrompt wrong{QStringLiteral("Haus7356")};
  EXPECT_EQ(DecodeTableFileBytes(bytes, kFileName, QString(), wrong.Fn()).status, Status::Damaged);
}

TEST(TableFileCodec, PasswordOutsideWindows1252OpensInTheFormThatSavesItAgain) {
  // Older versions keyed characters that Windows-1252 cannot hold as "?".
  const QString typed = QStringLiteral("Łódź-2024");
  const QByteArray bytes = RC4Crypt(CompressToMemory(Fixture("table.txt")),
                                    "?\xF3"
                                    "d?-2024");
  CountingPrompt prompt{typed};
  const DecodedTableFile decoded = DecodeTableFileBytes(bytes, kFileName, QString(), prompt.Fn());
  ASSERT_EQ(decoded.status, Status::Ok) << decoded.message.toStdString();
  EXPECT_EQ(decoded.password, QStringLiteral("?ód?-2024"));
  EXPECT_TRUE(SamePasswordKey(decoded.password, typed));
  EXPECT_EQ(EncodeTableFileBytes(Fixture("table.txt"), true, decoded.password), bytes);
}

TEST(TableFileCodec, FileShorterThanTheWindowIsTreatedAsEncrypted) {
  // 19 bytes: exactly the header without a line end.
  CountingPrompt prompt{std::nullopt};
  const DecodedTableFile decoded =
      DecodeTableFileBytes("@csv-quorvelan-file", kFileName, QString(), prompt.Fn());
  EXPECT_EQ(prompt.asked, 1);
  EXPECT_EQ(decoded.status, Status::Cancelled);
  EXPECT_TRUE(decoded.message.isEmpty());
}

TEST(TableFileCodec, UnreadableInputsGiveTheirStatusAndMessage) {
  const QByteArray text = Fixture("table.txt");
  const QByteArray compressed = CompressToMemory(text);
  QByteArray corrupted = compressed;
  corrupted[40] = static_cast<char>(corrupted[40] ^ 0x55);
  const QByteArray encryptedZ = EncodeTableFileBytes(text, true, "richtig");
  const QByteArray encryptedPlain = EncodeTableFileBytes(text, false, "richtig");

  // A wrong password whose keystream happens to turn the first two bytes into 78 DA.
  QString unluckyPassword;
  for (int n = 0; unluckyPassword.isEmpty(); ++n) {
    const QString candidate = QStringLiteral("falsch%1").arg(n);
    if (RC4Crypt(encryptedZ.left(2), candidate.toLatin1()) == "\x78\xDA")
      unluckyPassword = candidate;
  }

  const QString wrong =
      QStringLiteral("Entweder falsches Passwort oder die Datei ist keine Tallibo - Datei!");
  const QString damaged = QStringLiteral("Die Datei \"%1\" ist beschädigt").arg(kFileName);
  struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<QString> answer;
    Status status;
    QString messageStart;
  } cases[] = {
      {"empty file", QByteArray(), "egal", Status::Damaged,
       QStringLiteral("Die Datei \"%1\" ist leer").arg(kFileName)},
      {"truncated zlib", compressed.left(compressed.size() - 10), "egal", Status::Damaged, damaged},
      {"zlib without its end", compressed.left(25), "egal", Status::Damaged, damaged},
      {"corrupted zlib", corrupted, "egal", Status::Damaged, damaged},
      // What a crash leaves on some file systems: zero bytes in place of the text, no password asked.
      {"zero bytes only", QByteArray(4096, '\0'), "egal", Status::Damaged,
       damaged + ": Sie enthält nur Null-Bytes"},
      {"one zero byte", QByteArray(1, '\0'), "egal", Status::Damaged, damaged + ": Sie enthält nur Null-Bytes"},
      {"zero bytes in place of the zlib stream's end", compressed.left(compressed.size() - 30) + QByteArray(30, '\0'),
       "egal", Status::Damaged, damaged},
      {"wrong password, compressed", encryptedZ, "Nicht-Richtig9", Status::WrongPassword, wrong},
      {"wrong password, uncompressed", encryptedPlain, "Nicht-Richtig9", Status::WrongPassword, wrong},
      {"wrong password giving 78 DA", encryptedZ, unluckyPassword, Status::WrongPassword, wrong},
      {"garbage", QByteArray(300, '\x17'), "irgendwas", Status::WrongPassword, wrong},
      // A plain file is told by its header even with text before it: damaged, no password asked.
      {"text before the header", "\xEF\xBB\xBFKopie @csv-quorvelan-file\n@csv-datalist\n", "egal",
       Status::Damaged,
       damaged + ": Ihre erste Zeile beginnt mit fremdem Text. Die Datei wurde nicht geöffnet."},
      {"text before the header, no BOM", "  @csv-quorvelan-file", "egal", Status::Damaged, damaged},
      {"compressed, not a table file", CompressToMemory("Einkaufsliste\nBrot\nMilch\n"), "egal",
       Status::WrongPassword, wrong},
      {"prompt cancelled", encryptedZ, std::nullopt, Status::Cancelled, QString()},
      {"empty password", encryptedZ, QString(), Status::NoPassword,
       QStringLiteral("Kein Passwort angegeben!")},
  };
  for (const auto& c : cases) {
    CountingPrompt prompt{c.answer};
    const DecodedTableFile decoded = DecodeTableFileBytes(c.bytes, kFileName, QString(), prompt.Fn());
    EXPECT_EQ(decoded.status, c.status) << c.name;
    EXPECT_TRUE(decoded.Lines().isEmpty()) << c.name;
    EXPECT_TRUE(decoded.password.isEmpty()) << c.name;
    if (c.messageStart.isEmpty()) {
      EXPECT_TRUE(decoded.message.isEmpty()) << c.name;
    } else {
      EXPECT_TRUE(decoded.message.startsWith(c.messageStart))
          << c.name << ": " << decoded.message.toStdString();
    }
    if (c.answer && !c.answer->isEmpty()) {
      EXPECT_FALSE(decoded.message.contains(*c.answer)) << c.name;
    }
    if (c.bytes.contains("@csv-quorvelan-file") || c.bytes.count('\0') == c.bytes.size()) {
      EXPECT_EQ(prompt.asked, 0) << c.name;
    }
  }

  // A wrong password handed in by the caller fails without a prompt.
  CountingPrompt prompt{"richtig"};
  EXPECT_EQ(DecodeTableFileBytes(encryptedZ, kFileName, "falsch", prompt.Fn()).status, Status::WrongPassword);
  EXPECT_EQ(prompt.asked, 0);
}

TEST(TableFileCodec, DefaultPromptAsksUiServicesWithTheFileAndItsFolder) {
  EXPECT_EQ(PasswordPromptFileText(kFileName), "Haushalt.dbKonto [ in: /home/anna/Dokumente/ ]");
  const QByteArray bytes = EncodeTableFileBytes(Fixture("table.txt"), true, "richtig");

  TestUi().PasswordAnswers = {QStringLiteral("richtig")};
  const DecodedTableFile decoded = DecodeTableFileBytes(bytes, kFileName, QString(), nullptr);
  EXPECT_EQ(decoded.status, Status::Ok);
  EXPECT_EQ(TestUi().Texts("password"),
            QStringList{"Tallibo - Passwortabfrage|Haushalt.dbKonto [ in: /home/anna/Dokumente/ ]"});

  // An installed prompt replaces the question; removing it brings the question back.
  CountingPrompt installed{std::nullopt};
  SetDefaultPasswordPrompt(installed.Fn());
  EXPECT_EQ(DecodeTableFileBytes(bytes, kFileName, QString(), nullptr).status, Status::Cancelled);
  EXPECT_EQ(installed.asked, 1);
  SetDefaultPasswordPrompt(nullptr);
  EXPECT_EQ(DecodeTableFileBytes(bytes, kFileName, QString(), nullptr).status, Status::Cancelled);
  EXPECT_EQ(TestUi().Texts("password").size(), 2);
}

// A compressed table file that is cut or damaged past its first line is named damaged at once: no
// password is asked for it, and with a password, the right one is not called wrong.
TEST(TableFileCodec, DamagedCompressedFilesAreToldWithoutAPromptAndTheRightPasswordIsNotCalledWrong) {
  QByteArray text =
      "\xEF\xBB\xBF@csv-quorvelan-file\n@csv-fielddef\nFeldname\x05Text\x04Nr\x05"
      "1\n@csv-datalist\n";
  for (int i = 0; i < 400; ++i)
    text += QStringLiteral(
                "\x05"
                "0{%1}\x04"
                "1\x05"
                "Buchung %2\n")
                .arg(i)
                .arg(i * 7919)
                .toUtf8();
  const QByteArray compressed = CompressToMemory(text);
  const auto flipped = [](QByteArray bytes, qsizetype at) {
    bytes[at] = char(bytes[at] ^ 0x55);
    return bytes;
  };
  const QString password = QStringLiteral("richtig");
  const QByteArray encrypted = EncodeTableFileBytes(text, true, password);
  const QString damaged = QStringLiteral("Die Datei \"%1\" ist beschädigt: ").arg(kFileName);
  const QString wrong =
      QStringLiteral("Entweder falsches Passwort oder die Datei ist keine Tallibo - Datei!");
  struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<QString> answer;
    int asked;
    Status status;
    QString message;
  } cases[] = {
      {"compressed, cut in the middle", compressed.left(compressed.size() / 2), password, 0, Status::Damaged,
       damaged +
           "Ihre komprimierten Daten sind unvollständig oder fehlerhaft. Die Datei wurde nicht geöffnet."},
      {"compressed, cut before its checksum", compressed.chopped(2), password, 0, Status::Damaged, damaged},
      {"compressed, a byte changed", flipped(compressed, compressed.size() * 2 / 3), password, 0,
       Status::Damaged, damaged},
      // Two files joined: the second one's tables are read on, whole; cut, the file is refused.
      {"compressed, another compressed file behind it", compressed + compressed, password, 0, Status::Ok,
       QString()},
      {"compressed, another compressed file cut short behind it", compressed + compressed.chopped(2), password,
       0, Status::Damaged, damaged},
      {"encrypted, bytes behind it, the right password", encrypted + QByteArray(16, 'x'), password, 1,
       Status::Damaged, damaged},
      {"encrypted, cut, the right password", encrypted.left(encrypted.size() / 2), password, 1,
       Status::Damaged,
       damaged +
           "Das Passwort ist richtig, aber die verschlüsselten Daten sind unvollständig oder fehlerhaft. "
           "Die Datei wurde nicht geöffnet."},
      {"encrypted, a byte changed, the right password", flipped(encrypted, encrypted.size() / 2), password, 1,
       Status::Damaged, damaged},
      {"encrypted, cut, a wrong password", encrypted.left(encrypted.size() / 2), QStringLiteral("falsch"), 1,
       Status::WrongPassword, wrong},
      // Whole, it opens: the check is no guess about a file that is fine.
      {"encrypted, whole", encrypted, password, 1, Status::Ok, QString()},
  };
  for (const Case& c : cases) {
    CountingPrompt prompt{c.answer};
    const DecodedTableFile decoded = DecodeTableFileBytes(c.bytes, kFileName, QString(), prompt.Fn());
    EXPECT_EQ(decoded.status, c.status) << c.name << ": " << decoded.message.toStdString();
    EXPECT_EQ(prompt.asked, c.asked) << c.name;
    EXPECT_TRUE(decoded.message.startsWith(c.message)) << c.name << ": " << decoded.message.toStdString();
    if (c.status != Status::Ok) {
      EXPECT_TRUE(decoded.text.isEmpty()) << c.name;
    }
  }
}
