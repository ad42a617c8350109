#include <gtest/gtest.h>

#include "rtl/Guid.h"
#include "rtl/Text.h"

#include <QStringDecoder>
#include <algorithm>
#include <thread>
#include <vector>

TEST(Text, PosAndCopyCountFromOne) {
  EXPECT_EQ(Pos("b", "abcb"), 2);
  EXPECT_EQ(Pos("b", "abcb", 3), 4);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Pos("a", "abc", 4), 0);
  EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Copy("abcdef", 5, 10), "ef");
  EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
  EXPECT_EQ(Copy("abcdef", 7, 1), "");
  EXPECT_EQ(Copy("abcdef", 2, -1), "");
}

TEST(Text, TrimRemovesControlCharactersButNotNonBreakingSpace) {
  EXPECT_EQ(Trim(QString("\t\x01 ab c\r\n")), "ab c");
  EXPECT_EQ(TrimLeft(" \x02x "), "x ");
  EXPECT_EQ(TrimRight(" x\x1f"), " x");
  EXPECT_EQ(Trim(QString(QChar(0xA0)) + "x"), QString(QChar(0xA0)) + "x");
  EXPECT_EQ(Trim("   "), "");
}

TEST(Text, CaseMappingKeepsLength) {
  EXPECT_EQ(UpperCase("äbc"), "äBC");
  EXPECT_EQ(LowerCase("ÄBC"), "Äbc");
  EXPECT_EQ(AnsiUpperCase("straße äöü"), "STRAßE ÄÖÜ");
  EXPECT_EQ(AnsiLowerCase("STRAßE ÄÖÜ"), "straße äöü");
}

TEST(Text, Comparisons) {
  EXPECT_LT(CompareStr("B", "a"), 0);
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_NE(CompareText("ä", "Ä"), 0);  // ASCII folding only
  EXPECT_TRUE(SameText("Konto", "KONTO"));
  EXPECT_FALSE(SameText("Konto", "Kont"));
  EXPECT_TRUE(AnsiSameText("Ärger", "äRGER"));
  EXPECT_NE(AnsiCompareStr("ärger", "Ärger"), 0);
  // German collation: umlauts sort with their base letter, not after "z".
  EXPECT_LT(AnsiCompareText("Ärger", "Bank"), 0);
  EXPECT_LT(AnsiCompareText("Arger", "Ärger"), 0);
  EXPECT_LT(AnsiCompareText("Ärger", "Argument"), 0);
  EXPECT_GT(CompareStr("Ärger", "Bank"), 0);
}

// The collation data may still be loading when threads compare for the first time: they neither
// hang nor compare differently.
TEST(Text, ThreadsComparingWhileTheCollationLoadsGetTheGermanOrder) {
  StartLoadingGermanCollation();
  StartLoadingGermanCollation();  // once per process; a second call changes nothing
  std::vector<int> orders(4, 0);
  std::vector<std::thread> threads;
  for (int& order : orders)
    threads.emplace_back(
        [&order] { order = AnsiCompareText("Ärger", "Bank") + 2 * AnsiCompareStr("ärger", "Ärger"); });
  for (std::thread& thread : threads) thread.join();
  for (const int order : orders) EXPECT_EQ(order, -1 + 2 * AnsiCompareStr("ärger", "Ärger"));
  EXPECT_LT(AnsiCompareText("Ärger", "Bank"), 0);
}

TEST(Text, Win1252RoundTripIncludingEuroAndHighBytes) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  const QString decoded = DecodeWin1252(all);
  EXPECT_EQ(decoded[0x80], QChar(0x20AC));
  EXPECT_EQ(decoded[0x9F], QChar(0x0178));
  EXPECT_EQ(decoded[0xE4], QChar(0xE4));
  bool ok = false;
  EXPECT_EQ(EncodeWin1252(decoded, &ok), all);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(FitsWin1252(decoded));
  EXPECT_EQ(EncodeWin1252("5 €, „Zitat“"), QByteArray("5 \x80, \x84Zitat\x93"));
}

TEST(Text, Win1252ReplacesWhatItCannotHold) {
  bool ok = true;
  EXPECT_EQ(EncodeWin1252(QString::fromUtf8("a\u0141b\U0001F600c"), &ok), QByteArray("a?b?c"));
  EXPECT_FALSE(ok);
  EXPECT_FALSE(FitsWin1252(QString::fromUtf8("\u0141")));
}

TEST(Text, DecodeUtf8OrWin1252) {
  EXPECT_EQ(DecodeUtf8OrWin1252("\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F"), "grüß");
  EXPECT_EQ(DecodeUtf8OrWin1252("gr\xC3\xBC\xC3\x9F"), "grüß");
  EXPECT_EQ(DecodeUtf8OrWin1252("gr\xFC\xDF \x80"), "grüß €");
  // A UTF-8 sequence cut off at the end is no UTF-8.
  EXPECT_EQ(DecodeUtf8OrWin1252("ab\xC3"), "abÃ");
  EXPECT_EQ(DecodeUtf8OrWin1252(""), "");
}

TEST(Text, SplitLines) {
  const struct {
    const char* text;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\n", {""}},
      {"a\n\nb\r\n", {"a", "", "b"}},
      {"a\r\r\n", {"a", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// Decoding line by line, also from pieces of any size, gives what decoding the whole text and
// splitting it gives; a text that is no UTF-8 stops the piecewise reader.
TEST(Text, DecodeLinesMatchesDecodingThenSplitting) {
  const QByteArray cases[] = {
      "",
      "\xEF\xBB\xBF",
      "\xEF\xBB",
      "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F\nzwei",
      "a\r\nb\rc\nd",
      "a\n\nb\r\n",
      "a\r\r\n",
      "\r\r\r",
      "\r\n\r\n",
      "\n",
      "gr\xC3\xBC\xC3\x9F\ngr\xFC\xDF \x80",  // Windows-1252 in the second line: the whole text is read so
      "ab\n\xC3",                             // a sequence cut off at the end
      "\xC3\n\xBC",                           // a sequence cut by a line break is no UTF-8
      "a\n\xEF\xBB\xBF"
      "b",  // a byte-order mark inside the text stays
      QByteArray("a\0b\nc", 5),
  };
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(bytes.toHex().constData());
    const QStringList expected = SplitLines(DecodeUtf8OrWin1252(bytes));
    EXPECT_EQ(DecodeLines(bytes), expected);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString whole = utf8.decode(bytes);
    for (const qsizetype piece : {1, 2, 3, 7}) {
      TUtf8LineReader reader;
      bool ok = true;
      for (qsizetype at = 0; ok && (at < bytes.size() || at == 0); at += piece) {
        const bool last = at + piece >= bytes.size();
        ok = reader.Add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)), last);
        if (last)
          break;
      }
      EXPECT_EQ(ok, !utf8.hasError()) << piece;
      if (ok) {
        EXPECT_EQ(reader.Lines(), expected) << piece;
      }
    }
  }
}

TEST(Guid, NewGuidHasTheFixedForm) {
  const QString a = NewGUIDString(), b = NewGUIDString();
  EXPECT_EQ(a.size(), 38);
  EXPECT_TRUE(IsGUIDString(a));
  EXPECT_EQ(a, a.toUpper());
  EXPECT_NE(a, b);
  EXPECT_FALSE(IsGUIDString("{" + a.mid(1, 36) + ")"));
  EXPECT_FALSE(IsGUIDString(a.mid(1, 36)));
  EXPECT_FALSE(IsGUIDString("{0123456G-0000-0000-0000-000000000000}"));
  EXPECT_FALSE(IsGUIDString("{01234567-00000-000-0000-000000000000}"));
}
