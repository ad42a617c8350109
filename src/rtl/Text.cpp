#include "rtl/Text.h"

#include <QCollator>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <future>
#include <mutex>
#include <system_error>
#include <utility>

int Pos(const QString& sub, const QString& s, int offset) {
  if (sub.isEmpty() || offset < 1 || offset > s.size())
    return 0;
  return s.indexOf(sub, offset - 1) + 1;
}

QString Copy(const QString& s, int index, int count) {
  if (index < 1)
    index = 1;
  if (count <= 0 || index > s.size())
    return QString();
  return s.mid(index - 1, count);
}

namespace {
bool IsTrimmed(QChar ch) {
  return ch.unicode() <= 32;
}
}  // namespace

QString Trim(const QString& s) {
  return TrimLeft(TrimRight(s));
}

QString TrimLeft(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && IsTrimmed(s[i])) ++i;
  return s.mid(i);
}

QString TrimRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && IsTrimmed(s[n - 1])) --n;
  return s.left(n);
}

QString StringOfChar(QChar ch, int count) {
  return count > 0 ? QString(count, ch) : QString();
}

QString UpperCase(const QString& s) {
  QString result = s;
  for (QChar& ch : result)
    if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
      ch = QChar(ch.unicode() - 32);
  return result;
}

QString LowerCase(const QString& s) {
  QString result = s;
  for (QChar& ch : result)
    if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
      ch = QChar(ch.unicode() + 32);
  return result;
}

// QString::toUpper would turn "ß" into "SS" and change lengths; positions must stay put.
QString AnsiUpperCase(const QString& s) {
  QString result = s;
  for (QChar& ch : result)
    if (!ch.isSurrogate())
      ch = ch.toUpper();
  return result;
}

QString AnsiLowerCase(const QString& s) {
  QString result = s;
  for (QChar& ch : result)
    if (!ch.isSurrogate())
      ch = ch.toLower();
  return result;
}

int CompareStr(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseSensitive);
}

int CompareText(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    ushort x = a[i].unicode(), y = b[i].unicode();
    if (x >= 'a' && x <= 'z')
      x -= 32;
    if (y >= 'a' && y <= 'z')
      y -= 32;
    if (x != y)
      return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(const QString& a, const QString& b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

namespace {
QCollator MakeGermanCollator(Qt::CaseSensitivity sensitivity) {
  QCollator c(QLocale(QLocale::German, QLocale::Germany));
  c.setCaseSensitivity(sensitivity);
  return c;
}

// The first German comparison of a process loads the collation data (about 1.5 ms); loaded once,
// it serves every collator made after it, on any thread. Made at its first use, the loading is
// waited for at exit before what it uses is torn down.
struct CollationLoading {
  std::mutex mutex;
  bool started = false;
  std::future<void> done;
};
CollationLoading& Loading() {
  static CollationLoading loading;
  return loading;
}

void WaitForCollationData() {
  CollationLoading& loading = Loading();
  std::lock_guard<std::mutex> lock(loading.mutex);
  if (loading.done.valid())
    loading.done.get();
}

// Collators are not cheap to make and not safe to share between threads.
const QCollator& GermanCollator(bool caseSensitive) {
  thread_local QCollator sensitive = (WaitForCollationData(), MakeGermanCollator(Qt::CaseSensitive));
  thread_local QCollator insensitive = MakeGermanCollator(Qt::CaseInsensitive);
  return caseSensitive ? sensitive : insensitive;
}

int Sign(int v) {
  return (v > 0) - (v < 0);
}
}  // namespace

int AnsiCompareStr(const QString& a, const QString& b) {
  return Sign(GermanCollator(true).compare(a, b));
}
int AnsiCompareText(const QString& a, const QString& b) {
  return Sign(GermanCollator(false).compare(a, b));
}
bool AnsiSameText(const QString& a, const QString& b) {
  return AnsiCompareText(a, b) == 0;
}

void StartLoadingGermanCollation() {
  CollationLoading& loading = Loading();
  std::lock_guard<std::mutex> lock(loading.mutex);
  if (std::exchange(loading.started, true))
    return;
  try {
    loading.done = std::async(std::launch::async, [] {
      MakeGermanCollator(Qt::CaseInsensitive).compare(QStringLiteral("a"), QStringLiteral("b"));
    });
  } catch (const std::system_error&) {
    // No thread to spare: the first comparison loads the data as it always did.
  }
}

QCollatorSortKey GermanSortKey(const QString& s, bool caseSensitive) {
  return GermanCollator(caseSensitive).sortKey(s);
}

namespace {
// Bytes 0x80..0x9F of Windows-1252. The five bytes that the code page leaves undefined map to the
// C1 control characters of the same value, as the system's conversion does, so they round-trip.
constexpr char16_t kWin1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int Win1252Byte(char16_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
    return ch;
  for (int i = 0; i < 32; ++i)
    if (kWin1252High[i] == ch)
      return 0x80 + i;
  return -1;
}
}  // namespace

QByteArray EncodeWin1252(const QString& s, bool* ok) {
  QByteArray bytes;
  bytes.reserve(s.size());
  bool all = true;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t ch = s[i].unicode();
    int b = Win1252Byte(ch);
    if (b < 0) {
      all = false;
      b = '?';
      // A character outside the BMP is one character, not two question marks.
      if (QChar::isHighSurrogate(ch) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
        ++i;
    }
    bytes.append(static_cast<char>(b));
  }
  if (ok)
    *ok = all;
  return bytes;
}

QString DecodeWin1252(const QByteArray& bytes) {
  QString s(bytes.size(), Qt::Uninitialized);
  QChar* out = s.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[i] = QChar((b >= 0x80 && b < 0xA0) ? kWin1252High[b - 0x80] : char16_t(b));
  }
  return s;
}

bool FitsWin1252(const QString& s) {
  for (QChar ch : s)
    if (Win1252Byte(ch.unicode()) < 0)
      return false;
  return true;
}

QString DecodeUtf8OrWin1252(const QByteArray& bytes) {
  QByteArrayView data(bytes);
  if (data.startsWith("\xEF\xBB\xBF"))
    data = data.sliced(3);
  QStringDecoder decoder(QStringConverter::Utf8,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  QString text = decoder.decode(data);
  if (!decoder.hasError())
    return text;
  return DecodeWin1252(data.toByteArray());
}

TUtf8LineReader::TUtf8LineReader()
    : decoder_(QStringConverter::Utf8,
               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom) {}

bool TUtf8LineReader::Add(QByteArrayView bytes, bool last) {
  // Whole lines are decoded straight from the new bytes; only an unfinished line is kept.
  QByteArrayView data = bytes;
  if (!pending_.isEmpty()) {
    pending_.append(bytes);
    data = pending_;
  }
  if (!started_) {
    if (data.size() < 3 && !last) {
      if (pending_.isEmpty())
        pending_ = bytes.toByteArray();
      return true;
    }
    started_ = true;
    if (data.startsWith("\xEF\xBB\xBF"))
      data = data.sliced(3);
  }
  const char* const end = data.data() + data.size();
  const char* start = data.data();
  const char* lf = nullptr;  // the next LF at or after start (end when there is none)
  while (start < end) {
    if (!lf || lf < start) {
      lf = static_cast<const char*>(std::memchr(start, '\n', end - start));
      if (!lf)
        lf = end;
    }
    const char* cr = static_cast<const char*>(std::memchr(start, '\r', lf - start));
    const char* lineEnd = cr ? cr : lf;
    // A line that has not ended, or a CR whose LF may still come, waits for the next bytes.
    if (!last && (lineEnd == end || lineEnd + 1 == end))
      break;
    // LF and CR are never part of a multi-byte UTF-8 sequence, so the bytes split where the text does.
    lines_.append(decoder_.decode(QByteArrayView(start, lineEnd - start)));
    if (decoder_.hasError())
      return false;
    start = lineEnd + 1;
    if (cr && start < end && *start == '\n')
      ++start;
  }
  pending_ = start < end ? QByteArray(start, end - start) : QByteArray();
  return true;
}

QStringList DecodeLines(const QByteArray& bytes) {
  TUtf8LineReader reader;
  reader.Lines().reserve(std::count(bytes.begin(), bytes.end(), '\n') + 1);
  if (!reader.Add(bytes, true)) {
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
      data = data.sliced(3);
    return SplitLines(DecodeWin1252(data.toByteArray()));
  }
  return std::move(reader.Lines());
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = text[i];
    if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
      lines.append(text.mid(start, i - start));
      if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
        ++i;
      start = i + 1;
    }
  }
  if (start < n)
    lines.append(text.mid(start));
  return lines;
}

QString CaptionText(const QString& name) {
  return QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString CountText(qint64 count, const QString& singular, const QString& plural) {
  return QString::number(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}
