#include "output/PlainTextExport.h"

#include "output/TableExport.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

QByteArray PlainTextExport(const TCSVTableList& table, const QList<int>& records, QChar separator) {
  static const QString specials = QStringLiteral(";\t");
  QString header;
  for (const auto& def : table.Fieldlist) header += DelimitedValue(def->Feldname, specials) + separator;
  QByteArray bytes("\xEF\xBB\xBF");
  bytes += (header + u'\n').toUtf8();
  for (const int record : records) {
    QString line;
    for (const auto& def : table.Fieldlist)
      line += DelimitedValue(table.FieldValue(def.get(), record, false), specials) + separator;
    bytes += (line + u'\n').toUtf8();
  }
  return bytes;
}

QString PlainTextFileName(const QString& edited, const QString& dataFolder) {
  if (edited.isEmpty())
    return {};
  QString name = HasFolderPart(edited) ? edited : IncludeTrailingSlash(dataFolder) + edited;
  if (ExtractFileExt(name).isEmpty())
    name += QStringLiteral(".txt");
  return name;
}

QString PlainTextDoneText(const QString& fileName) {
  return QStringLiteral("Die Datensätze wurden erfolgreich in die Datei \n\n") + fileName +
         QStringLiteral("\n\nexportiert.");
}
