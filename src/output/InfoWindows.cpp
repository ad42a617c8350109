/*
 * Supplies the texts and paths behind the about box and the information windows, and reads and
 * rewrites the reminder note of a booking. A note is a single field value holding a list:
 * ReminderItems splits it, and StoreReminderItems joins it with a separator chosen from the items'
 * own content, so both must agree on the closing character. Reading goes by record index, storing
 * by record ID.
 */
#include "output/InfoWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>

#include "book/BookingEntry.h"
#include "output/UpdateCheck.h"
#include "rtl/DateTime.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"

QString AboutProductName(const QString& title) {
  const QStringList parts = title.split(u'-');
  return parts.size() < 2 ? QString() : parts[1].trimmed();
}

QString AboutBuildLabel(const UpdateProgram& program) {
  // Clang is asked for first because it defines __GNUC__ as well and would otherwise be named as
  // GCC.
  const QString compiler =
#if defined(__clang__)
      QStringLiteral("Clang ") + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
      QStringLiteral("GCC ") + QStringLiteral(__VERSION__);
#else
      QStringLiteral("C++");
#endif
  return QStringLiteral("(Build: %1, Version %2, %3 / Qt %4)")
      .arg(program.BuildDate, program.ProgVersion, compiler, QString::fromLatin1(qVersion()));
}

QString AboutOSText() {
  return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + u' ' +
         QSysInfo::kernelVersion() + u')';
}

MakerInfo TheMaker() {
  return {QStringLiteral("Quorvelan Software"), QStringLiteral("info@quorvelan.de"),
          QStringLiteral("https://www.quorvelan.de"), QStringLiteral("–"), QStringLiteral("–")};
}

QString FolderToShow(const QString& value) {
  const QString path = value.trimmed();
  if (path.isEmpty())
    return {};
  const QFileInfo info(path);
  if (info.isFile())
    return info.absolutePath();
  if (info.isDir())
    return QDir::cleanPath(info.absoluteFilePath());
  return {};
}

namespace {
// A note whose items hold a comma keeps each item followed by #6, which a typed item never holds
// (it is stored as a blank); every other note keeps the older form, each item followed by ",".
// A note in the older form always ends with "," and is read as it always was.
constexpr QChar kReminderEnd = QChar(6);

QStringList CleanReminderItems(const QStringList& items) {
  QStringList clean;
  for (const QString& item : items)
    if (!item.isEmpty())
      clean << StoredValue(item);
  return clean;
}
}  // namespace

QStringList ReminderItems(const TCSVTableList& konto, int record) {
  const QString note = konto.gfc(Field::Mahndaten, record, false);
  // The last character alone decides the form: "a,b" followed by #6 is one item, "a,b," is two.
  return note.split(note.endsWith(kReminderEnd) ? kReminderEnd : QChar(u','), Qt::SkipEmptyParts);
}

QString ReminderBookingText(const TCSVTableList& konto, int record) {
  QString text = QStringLiteral("Beleg ") + konto.gfc(Field::Beleg, record) + QStringLiteral(" vom ") +
                 konto.gfc(Field::Datum, record);
  // Character 2 becomes a blank before the trimming, so a text made of nothing else counts as
  // empty and adds no colon.
  const QString memo = konto.gfc(Field::Buchungstext, record, false).replace(QChar(2), u' ').trimmed();
  return memo.isEmpty() ? text : text + QStringLiteral(": ") + memo;
}

QString NewReminderItem(const QDate& today) {
  return FormatDateTime(QStringLiteral("dd.m.yyyy"), FromQDate(today)) + QStringLiteral(" : ");
}

bool StoreReminderItems(TCSVTableList& konto, const QString& recordID, const QStringList& items) {
  const int idx = konto.RecordIndexOfID(recordID);
  if (idx < 0)
    return false;
  // Cleaned before the comparison, so that the items are compared in the form in which they would
  // be stored.
  const QStringList clean = CleanReminderItems(items);
  if (clean == ReminderItems(konto, idx))
    return false;
  // One item with a comma switches the whole note: "a, b" and "c" are then both followed by #6.
  const bool withComma =
      std::any_of(clean.begin(), clean.end(), [](const QString& item) { return item.contains(u','); });
  const QChar end = withComma ? kReminderEnd : QChar(u',');
  QString value;
  for (const QString& item : clean) value += item + end;
  // The column has to exist before a value can be set in it.
  konto.AddField(Field::Mahndaten);
  konto.sfc(Field::Mahndaten, value, idx);
  return true;
}
