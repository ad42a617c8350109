#include "output/InfoWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include "output/UpdateCheck.h"
#include "rtl/DateTime.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"

QString AboutProductName(const QString& title) {
  const QStringList parts = title.split(u'-');
  return parts.size() < 2 ? QString() : parts[1].trimmed();
}

QString AboutBuildLabel(const UpdateProgram& program) {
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

QStringList ReminderItems(const TCSVTableList& konto, int record) {
  return konto.gfc(Field::Mahndaten, record, false).split(u',', Qt::SkipEmptyParts);
}

QString NewReminderItem(const QDate& today) {
  return FormatDateTime(QStringLiteral("dd.m.yyyy"), FromQDate(today)) + QStringLiteral(" : ");
}

bool StoreReminderItems(TCSVTableList& konto, const QString& recordID, const QStringList& items) {
  const int idx = konto.RecordIndexOfID(recordID);
  if (idx < 0)
    return false;
  QString value;
  for (const QString& item : items) value += item + u',';
  konto.AddField(Field::Mahndaten);
  konto.sfc(Field::Mahndaten, value, idx);
  return true;
}
