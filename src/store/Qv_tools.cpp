/*
 * Provides general helpers: shared paths and date formats, texts holding items between separators,
 * name=value lists, file names, file copies and facts about the system. InitQvTools() fills the
 * single state object that QvTools() hands out, so it has to run before a path is read from there.
 * The item functions share one counting rule, set by CountItems(): an empty text has no items and
 * a trailing separator opens none. For numbered file names, SplitNumberedName() cuts off the old
 * number and FirstFreeFrom() counts up until NameTaken() finds a free name.
 */
#include "store/Qv_tools.h"

#include <cerrno>

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <functional>

#include "platform/UiServices.h"
#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/SaveFile.h"
#include "rtl/Text.h"

// Created on the first call and shared by the whole program; callers get a reference, so a change
// made through it is seen everywhere.
QvToolsState& QvTools() {
  static QvToolsState state;
  return state;
}

namespace {

// Tries three places in order, and each result ends in a slash. The environment variable wins even
// when its folder does not exist; the installed folder must exist; the folder beside the program
// is the unchecked last resort. For a program in /usr/bin/ the installed folder is
// /usr/share/tallibo/.
QString ResolveResourcesDir() {
  const QString fromEnv = qEnvironmentVariable("TALLIBO_RESOURCES");
  if (!fromEnv.isEmpty())
    return IncludeTrailingSlash(QDir::cleanPath(fromEnv));
  const QString exeDir = GetExeDir();
  const QString installed = QDir::cleanPath(exeDir + "../share/tallibo");
  if (QFileInfo(installed).isDir())
    return installed + "/";
  return exeDir + "resources/";
}

QString& UserNameOverride() {
  static QString name;
  return name;
}

}  // namespace

// Needs a living QCoreApplication: without one GetExeDir() falls back to the working directory,
// and the INI and resource paths follow it.
void InitQvTools() {
  auto& fs = FormatSettings();
  fs.DateSeparator = '.';
  fs.TimeSeparator = ':';

  auto& s = QvTools();
  s.ToolsFormatSettings = TFormatSettings{};
  s.ToolsFormatSettings.DateSeparator = '.';
  s.ToolsFormatSettings.TimeSeparator = ':';
  s.ToolsFormatSettings.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
  s.ToolsFormatSettings.ShortTimeFormat = QStringLiteral("hh:mm");

  s.IniPath = GetExeDir() + ProgramFileName + ".INI";
  // Unlike ResourcesDir, this path has no trailing slash, so a file name needs one put before it.
  s.ConfigDir = QDir::homePath() + "/.config/" + ProgramFileName;
  s.ResourcesDir = ResolveResourcesDir();
  s.DocumentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (s.DocumentsDir.isEmpty())
    s.DocumentsDir = QDir::homePath();
  // Derived from IniPath, so it must come after that assignment.
  s.IniDir = QFileInfo(s.IniPath).absolutePath();
  QDir().mkpath(s.IniDir);
  s.OSName = GetOSName();
  s.OSVersionText = QSysInfo::prettyProductName().toLower();
}

// ---------------------------------------------------------------- item lists

int CountItems(QChar sep, const QString& s) {
  // Without this test an empty text would count as one item. With ";" as separator, "a;b" and
  // "a;b;" both have 2 items, and "a;;" has 2, the second one empty.
  if (s.isEmpty())
    return 0;
  int count = s.count(sep) + 1;
  if (s.endsWith(sep))
    --count;
  return count;
}

QString GetItem(QChar sep, const QString& s, int n) {
  // Past this check item n exists, so each indexOf() in the loop below finds its separator. An
  // index out of range gives an empty text, just as an empty item does; CountItems() tells them
  // apart.
  if (n < 1 || n > CountItems(sep, s))
    return QString();
  int start = 0;
  for (int i = 1; i < n; ++i) start = s.indexOf(sep, start) + 1;
  const int end = s.indexOf(sep, start);
  return end < 0 ? s.mid(start) : s.mid(start, end - start);
}

// Must yield as many items as CountItems() reports: split() makes an extra empty item after a
// trailing separator, and that one is dropped.
QStringList SplitItems(QChar sep, const QString& s) {
  if (s.isEmpty())
    return {};
  QStringList items = s.split(sep);
  if (s.endsWith(sep))
    items.removeLast();
  return items;
}

// Items count from 1, and a smaller n changes nothing. Replacing an existing item rebuilds the
// text without its trailing separator: item 2 of "a;b;" set to "x" gives "a;x".
void SetItem(QChar sep, QString& s, const QString& item, int n) {
  const int count = CountItems(sep, s);
  if (n < 1)
    return;
  if (n <= count) {
    QStringList items;
    items.reserve(count);
    for (int i = 1; i <= count; ++i) items << (i == n ? item : GetItem(sep, s, i));
    s = items.join(sep);
    return;
  }
  if (s.isEmpty() && n == 1) {
    s = item;
    return;
  }
  // Fills the gap up to item n with empty items; a separator already at the end counts as one of
  // those needed. Setting item 3 of "a" adds two separators and of "a;" just one, and both become
  // "a;;x"; an empty text becomes ";;x".
  const int separators = (s.isEmpty() || s.endsWith(sep)) ? n - count - 1 : n - count;
  s += QString(separators, sep) + item;
}

// A trailing separator is used up rather than doubled, so "a" and "a;" both become "a;b". An empty
// item added to an empty text leaves no trace.
void AddItem(QChar sep, QString& s, const QString& item) {
  if (s.isEmpty())
    s = item;
  else if (s.endsWith(sep))
    s += item;
  else
    s += sep + item;
}

// Leaves the text ending in a separator, whether or not it did before.
void AddItemTerminated(QChar sep, QString& s, const QString& item) {
  if (s.isEmpty() || s.endsWith(sep))
    s += item + sep;
  else
    s += sep + item + sep;
}

// The ending depends on the text before: adding a, b and c in turn gives "a", "a;b;" and "a;b;c".
// CountItems() is right at each step, because a trailing separator opens no item.
void AddItemJoined(QChar sep, QString& s, const QString& item) {
  if (s.isEmpty())
    s = item;
  else if (s.endsWith(sep))
    s += item;
  else
    s += sep + item + sep;
}

// ---------------------------------------------------------------- texts and numbers

QString ReplaceAll(const QString& s, const QString& oldPattern, const QString& newPattern,
                   bool caseSensitive) {
  // QString::replace() with an empty pattern would insert the new text around every character.
  if (oldPattern.isEmpty())
    return s;
  QString result = s;
  return result.replace(oldPattern, newPattern, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

// Returns a 1-based position, 0 for none, and ignores case. For "art" in "party art" the hit at 2
// fails because "p" stands before it; the search goes on from 3 and returns 7. Digits count as
// letters here, an underscore does not.
int PosWholeWord(const QString& word, const QString& text) {
  static const QString letters = QStringLiteral(
      "abcdefghijklmnopqrstuvwxyzüäöABCDEFGHIJKLMNOPQRSTUVWXYZÖÄÜßéíúáóèìùàòâêôîûÂÊÔÎÛñÑçÇ0123456789");
  const QString w = AnsiLowerCase(word);
  const QString t = AnsiLowerCase(text);
  if (w.isEmpty())
    return 0;
  // A first occurrence inside a longer word must not hide a later whole one.
  for (int p = Pos(w, t); p != 0; p = Pos(w, t, p + 1)) {
    // p is 1-based while t is indexed from 0, so t[p - 2] is the character before the hit and t[p
    // - 1 + length] the one after it.
    const bool leftGood = p == 1 || !letters.contains(t[p - 2]);
    const int after = p - 1 + w.size();
    const bool rightGood = after >= t.size() || !letters.contains(t[after]);
    if (leftGood && rightGood)
      return p;
  }
  return 0;
}

QString PadLeft(const QString& s, QChar ch, int width) {
  return s.size() >= width ? s : QString(width - s.size(), ch) + s;
}

QString TwoDigitText(int n) {
  return n < 10 ? "0" + QString::number(n) : QString::number(n);
}

bool IsDate(const QString& s) {
  TDateTime value;
  return TryStrToDate(s, value);
}

// Ten characters are the length of "dd.mm.yyyy", so a time or other text behind the date does not
// matter.
bool IsDatePrefix(const QString& s) {
  return IsDate(s.left(10));
}

QString FormatFileSize(qint64 size) {
  constexpr qint64 KiB = 1024, MiB = 1024 * 1024, GiB = 1024 * 1024 * 1024;
  if (size < KiB) {
    QString text = FormatFloat2(size / 1024.0) + " kb";
    // A file of 3 bytes would round to "0,00 kb" and look empty; only a size of 0 may show that.
    if (size > 0 && text == "0,00 kb")
      text = "0,01 kb";
    return text;
  }
  // The limit itself belongs to the smaller unit: exactly 1 MiB shows as "1024 kb".
  if (size <= MiB)
    return QString::number(Round(size / 1024.0)) + " kb";
  if (size <= GiB)
    return FormatFloat2(size / 1048576.0) + " MB";
  return FormatFloat2(size / 1073741824.0) + " GB";
}

// Takes the smaller of the two ratios, so both sides fit and the proportions stay: 800x600 into
// 400x400 gives factor 0.5 and 400x300. Small sizes are enlarged as well. A very thin shape can
// round to 0: 1000x1 into 100x100 becomes 100x0.
void FitSize(int maxW, int maxH, int& w, int& h) {
  if (w <= 0 || h <= 0)
    return;
  const double factor = std::min(double(maxW) / w, double(maxH) / h);
  w = int(Round(w * factor));
  h = int(Round(h * factor));
}

QString IncludeTrailingSlash(const QString& path) {
  if (path.isEmpty() || path.endsWith('/'))
    return path;
  return path + '/';
}

namespace {

// The position of the extension's "." in the name's last part; -1 when it has none.
qsizetype ExtensionDot(const QString& fileName) {
  const qsizetype nameStart = fileName.lastIndexOf(u'/') + 1;
  const qsizetype dot = fileName.lastIndexOf(u'.');
  // A dot that starts the name marks a hidden file, not an extension, and a dot in a folder name
  // lies before nameStart: ".profile" and "a.b/c" both give -1.
  return dot > nameStart ? dot : -1;
}

}  // namespace

QString ExtractFileExt(const QString& fileName) {
  const qsizetype dot = ExtensionDot(fileName);
  return dot < 0 ? QString() : fileName.mid(dot);
}

// The extension is appended as given, so it must bring its own dot. A name without an extension
// gains one.
QString ChangeFileExt(const QString& fileName, const QString& extension) {
  const qsizetype dot = ExtensionDot(fileName);
  return (dot < 0 ? fileName : fileName.left(dot)) + extension;
}

// ---------------------------------------------------------------- files and folders

QString GetExeDir() {
  QString dir = QCoreApplication::applicationDirPath();
  if (dir.isEmpty())
    dir = QDir::currentPath();
  return IncludeTrailingSlash(dir);
}

// -1 means no such file, which keeps it apart from an empty file with size 0.
qint64 FileSizeOf(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() ? info.size() : -1;
}

namespace {
// The name without extension and without the digits at its end, and the extension.
void SplitNumberedName(const QString& fileName, QString& stem, QString& ext) {
  // "dir/img12.png" splits into "dir/img" and ".png". The folder part is cut from the text as
  // passed in, so a relative path stays relative.
  const QFileInfo info(fileName);
  const QString name = info.fileName();
  const int dot = name.lastIndexOf('.');
  ext = dot > 0 ? name.mid(dot) : QString();
  QString base = dot > 0 ? name.left(dot) : name;
  while (!base.isEmpty() && base.back().isDigit() && base.back().unicode() < 128) base.chop(1);
  const QString dir = fileName.left(fileName.size() - name.size());
  stem = dir + base;
}

// A link whose target is gone takes its name too: a file written under it would land wherever
// the link points.
bool NameTaken(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() || info.isSymLink();
}

QString FirstFreeFrom(const QString& stem, const QString& ext, qint64 n) {
  while (NameTaken(stem + QString::number(n) + ext)) ++n;
  return stem + QString::number(n) + ext;
}
}  // namespace

// The result is always numbered from 1, even if the given name is free: "img12.png" leads to
// "img1.png" or the next free number. No file is created, so a second call returns the same name
// until the caller has written it.
QString UniqueFileName(const QString& fileName) {
  QString stem, ext;
  SplitNumberedName(fileName, stem, ext);
  return FirstFreeFrom(stem, ext, 1);
}

// An empty startNr allows the name itself if it is free. Otherwise startNr is first tried as
// written, keeping leading zeros: with "007" the first try is "img007.png", and if that is taken
// the count goes on from 7 with "img7.png". A startNr that is no number continues from 1.
QString UniqueFileNameFrom(const QString& fileName, const QString& startNr) {
  QString stem, ext;
  SplitNumberedName(fileName, stem, ext);
  if (startNr.isEmpty())
    return NameTaken(fileName) ? FirstFreeFrom(stem, ext, 1) : fileName;
  const QString first = stem + startNr + ext;
  if (!NameTaken(first))
    return first;
  return FirstFreeFrom(stem, ext, StrToInt64Def(startNr, 1));
}

bool CopyFileTo(const QString& source, const QString& target, QString* cause) {
  const auto fail = [&](QString text) {
    if (cause)
      *cause = std::move(text);
    return false;
  };
  QFile in(source);
  // Cleared before each operation, since a successful call need not reset errno and an old value
  // would be reported as the cause.
  errno = 0;
  if (!in.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                    .arg(source, FileErrorCause(errno, in.error())));
  errno = 0;
  if (!QDir().mkpath(QFileInfo(target).absolutePath()))
    return fail(FileErrorCause(errno == 0 ? ENOENT : errno));
  // Written beside the target and renamed over it: an existing target is replaced only by a
  // complete copy, and the result says whether that copy really happened.
  QSaveFile out(target);
  errno = 0;
  if (!out.open(QIODevice::WriteOnly))
    return fail(WriteErrorCause(out, errno));
  constexpr qint64 chunk = 1 << 20;
  while (!in.atEnd()) {
    errno = 0;
    const QByteArray block = in.read(chunk);
    if (block.isEmpty() && in.error() != QFileDevice::NoError) {
      // The text is built before cancelWriting(), which sets an error state of its own on the
      // output file. Passing both values in one arg() call keeps a "%2" inside a file name from
      // being replaced.
      const QString text = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                               .arg(source, FileErrorCause(errno, in.error()));
      out.cancelWriting();
      return fail(text);
    }
    errno = 0;
    if (out.write(block) != block.size()) {
      const QString text = WriteErrorCause(out, errno);
      out.cancelWriting();
      return fail(text);
    }
  }
  return CommitSaveFile(out, cause);
}

// Changes the first line whose name matches, ignoring case, and writes the name in its new
// spelling. A line without "=" counts as a bare name, so "Color" becomes "Color=red".
void SetListValue(QStringList& list, const QString& name, const QString& value) {
  const QString wanted = AnsiLowerCase(name);
  for (QString& line : list) {
    const int eq = line.indexOf('=');
    const QString lineName = eq < 0 ? line : line.left(eq);
    if (AnsiLowerCase(lineName) == wanted) {
      line = name + "=" + value;
      return;
    }
  }
  list << name + "=" + value;
}

// Only the first "=" separates, so the value may contain more of them. An entry with nothing after
// "=" returns an empty text, not the fallback.
QString GetListValue(const QStringList& list, const QString& name, const QString& fallback) {
  const QString wanted = LowerCase(name);
  for (const QString& line : list) {
    const int eq = line.indexOf('=');
    if (eq >= 0 && LowerCase(line.left(eq)) == wanted)
      return line.mid(eq + 1);
  }
  return fallback;
}

void WriteLinesToStream(const QStringList& lines, QIODevice& stream, QStringConverter::Encoding encoding) {
  QTextStream out(&stream);
  out.setEncoding(encoding);
  // A byte order mark belongs only at the very start; when lines are appended to earlier output it
  // would end up inside the text.
  out.setGenerateByteOrderMark(stream.pos() == 0 && encoding != QStringConverter::Latin1 &&
                               encoding != QStringConverter::System);
  for (const QString& line : lines) out << line << '\n';
  out.flush();
}

void OpenDocument(const QString& command) {
  if (command.isEmpty())
    return;
  // Only the document itself is handed on: a quoted program part with parameters is never
  // started, so text from a data file cannot run anything.
  QString document = command;
  // The text between the quotes is taken, or all the rest if the closing quote is missing: "/tmp/a
  // b.pdf" in quotes followed by -p 2 yields /tmp/a b.pdf.
  if (document.startsWith('"')) {
    const int close = document.indexOf('"', 1);
    document = close > 0 ? document.mid(1, close - 1) : document.mid(1);
  } else if (const int quote = document.indexOf('"'); quote > 0) {
    document = document.left(quote);
  }
  Ui().OpenUrl(document.trimmed());
}

void CompareFiles(const QString& fileA, const QString& fileB) {
  QFile a(fileA), b(fileB);
  // A file that cannot be opened counts as having 0 bytes. Both files are held in memory whole.
  const QByteArray bytesA = a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
  const QByteArray bytesB = b.open(QIODevice::ReadOnly) ? b.readAll() : QByteArray();
  QString text = QString::number(bytesA.size()) + ": Größe von " + fileA + "\r" +
                 QString::number(bytesB.size()) + ": Größe von " + fileB;
  // The last byte of the shorter file is not compared, as the tool always did.
  const qsizetype limit = std::min(bytesA.size(), bytesB.size()) - 1;
  // Counted from 0, with -1 for no difference found; the message shows it counted from 1. If the
  // sizes differ but no difference was found, the message gives only the two sizes.
  qsizetype diff = -1;
  for (qsizetype i = 0; i < limit; ++i)
    if (bytesA[i] != bytesB[i]) {
      diff = i;
      break;
    }
  if (diff >= 0)
    text += "\rDateien unterscheiden sich an Position: " + QString::number(diff + 1);
  else if (bytesA.size() == bytesB.size())
    text += "\rDateien sind gleich.";
  Ui().ShowMessage(text);
}

// ---------------------------------------------------------------- system

QString CurrentUserName() {
  if (!UserNameOverride().isEmpty())
    return UserNameOverride();
  // getpwuid() returns a pointer to storage that later calls may overwrite, so the name is copied
  // into a QString at once.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
    return QString::fromLocal8Bit(pw->pw_name);
  const QString fromEnv = qEnvironmentVariable("USER");
  return fromEnv.isEmpty() ? QStringLiteral("All Users") : fromEnv;
}

// An empty name lifts the override, and CurrentUserName() asks the system again.
void SetCurrentUserNameForTests(const QString& name) {
  UserNameOverride() = name;
}

QString ComputerName() {
  return QSysInfo::machineHostName().left(255);
}

QString GetOSName() {
  return QStringLiteral("Linux");
}

QString GetInstallMode() {
  return InstallMode;
}

namespace {
std::function<void(const QString&)>& HelpHandler() {
  static std::function<void(const QString&)> handler;
  return handler;
}
}  // namespace

// Replaces the handler set before; an empty function makes ShowHelpTopic() do nothing again.
void SetHelpTopicHandler(std::function<void(const QString&)> handler) {
  HelpHandler() = std::move(handler);
}

void ShowHelpTopic(const QString& topic) {
  // The help viewer registers itself once it exists; until then a help button shows nothing.
  if (HelpHandler())
    HelpHandler()(topic);
}
