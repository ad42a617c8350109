/*
 * Builds the export in memory, a header line and then a line for each record, and works out the
 * name of the file it goes to. The columns are looked up once and reused for the records.
 */
#include "output/PlainTextExport.h"

#include "book/ListColumns.h"
#include "output/TableExport.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

QByteArray PlainTextExport(const TCSVTableList& table, const QList<int>& records, QChar separator) {
  static const QString specials = QStringLiteral(";\t");
  QString header;
  std::vector<const TCSVFieldDef2*> defs;
  for (const TListColumn& column : BookingListColumns()) {
    header += DelimitedValue(column.Caption, specials) + separator;
    // A column the table lacks stays in the list as a null pointer; its values are written empty,
    // so later columns keep their places under the header.
    defs.push_back(table.FieldDef(column.Caption));
  }
  QByteArray bytes("\xEF\xBB\xBF");
  bytes += (header + u'\n').toUtf8();
  for (const int record : records) {
    QString line;
    for (const TCSVFieldDef2* def : defs) {
      const QString value = def ? table.FieldValue(def, record, false) : QString();
      line += DelimitedValue(SpreadsheetText(value), specials) + separator;
    }
    bytes += (line + u'\n').toUtf8();
  }
  return bytes;
}

QString PlainTextFileName(const QString& edited, const QString& dataFolder) {
  if (edited.isEmpty())
    return {};
  QString name = FileInFolder(edited, dataFolder);
  if (ExtractFileExt(name).isEmpty())
    name += QStringLiteral(".txt");
  return name;
}
