// The text form of tables and the table file: reading, writing, options and per-user settings.

#include "platform/UiServices.h"
#include "rtl/Exceptions.h"
#include "rtl/Guid.h"
#include "rtl/HugePages.h"
#include "rtl/Numbers.h"
#include "rtl/SaveFile.h"
#include "rtl/Text.h"
#include "store/DataFileWriter.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/TableFileCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>

namespace {

const QString kTableHeader = QStringLiteral("@csv-quorvelan-file");
const QString kDataMarker = QStringLiteral("@csv-datalist");
const QString kFormsSection = QStringLiteral("@csv-Section:Formulare");
const QString kOptions = QStringLiteral("Options");
const QByteArrayView kUtf8Bom("\xEF\xBB\xBF");
const QByteArrayView kFieldDefMarker("@csv-fielddef");

QByteArray ReadWholeFile(const QString& fileName) {
  QFile file(fileName);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
                         .arg(fileName, ReadErrorCause(file, errno)));
  // Read into room of the file's size: a large file is read in one go, without growing. The bytes
  // are freed once decoded, unless they are a plain text, which leaves the large page if it is too
  // small for one of its own (DecodeTableFileBytes).
  QByteArray bytes;
  SizeOnLargePages(bytes, file.size(), BufferLife::Brief, file.size());
  const qint64 read = file.read(bytes.data(), std::min(bytes.size(), file.size()));
  if (read >= 0)
    bytes.truncate(read);
  // A file that is not of the size it tells (a pipe, a file that grows) is read to its end.
  if (read >= 0)
    bytes += file.readAll();
  if (read < 0 || file.error() != QFileDevice::NoError)
    throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                         .arg(fileName, ReadErrorCause(file, errno)));
  return bytes;
}

// Appends the lines as UTF-8, each followed by LF, into room reserved beforehand: a large
// database's text is never held as one string on its way to the file.
char* AppendLines(char* out, QStringEncoder& encoder, const TStringList& list) {
  for (const auto& entry : list.Entries()) {
    out = encoder.appendToBuffer(out, entry.Text);
    *out++ = '\n';
  }
  return out;
}

qsizetype TextSize(const TStringList& list) {
  qsizetype size = 0;
  for (const auto& entry : list.Entries()) size += entry.Text.size() + 1;
  return size;
}

// The most bytes a table's text can take as UTF-8.
qsizetype MaxUtf8Size(const TCSVTableList& t) {
  return 3 * (TextSize(t.OrgList) + kDataMarker.size() + 1) + t.DataList.Utf8Size() + t.DataList.Count();
}

// Options and view settings that a table file keeps in every table.
void WriteTableSettings(TCSVTableList& t, const TCSVTableFile& file, const QString& user,
                        bool withFindField = true) {
  t.SetSectionKeyVal(QStringLiteral("Colwidth"), user, t.ColWidthData);
  t.SetSectionKeyVal(user, QStringLiteral("TableHidden"), t.TableHidden);
  t.SetSectionKeyVal(kOptions, QStringLiteral("TableName"), t.TableName);
  t.SetSectionKeyVal(kOptions, QStringLiteral("DetailWidth"), t.DetailWidth);
  t.SetSectionKeyVal(kOptions, QStringLiteral("DetailHide"), t.DetailHide);
  t.SetSectionKeyVal(kOptions, QStringLiteral("Detail2Visible"), t.Detail2Visible);
  t.SetSectionKeyVal(kOptions, QStringLiteral("Detail2Height"), t.Detail2Height);
  t.SetSectionKeyVal(kOptions, QStringLiteral("FileVer"), QStringLiteral("5"));
  t.SetSectionKeyVal(kOptions, QStringLiteral("FileType"), file.CurrentFileType);
  t.SetSectionKeyVal(kOptions, QStringLiteral("OpenInNetModeOnly"), file.OpenInNetModeOnly);
  t.SetSectionKeyVal(kOptions, QStringLiteral("TableID"), t.TableID);
  t.SetSectionKeyVal(user, QStringLiteral("SortField"), t.SortField);
  t.SetSectionKeyVal(user, QStringLiteral("SortField2"), t.SortField2);
  t.SetSectionKeyVal(user, QStringLiteral("SortField3"), t.SortField3);
  if (withFindField)
    t.SetSectionKeyVal(user, QStringLiteral("FindField"), t.FindField);
  t.SetSectionKeyVal(user, QStringLiteral("SortATOZ"),
                     t.SortAToZ ? QStringLiteral("1") : QStringLiteral("0"));
  QString filter = Trim(t.slFilter.Text());
  filter.replace(u'\n', QChar(2));
  t.SetSectionKeyVal(kOptions, QStringLiteral("TableFilter"), filter);
}

struct FileOptions {
  QString fileType;
  QString openInNetModeOnly;
};

// Builds one table of a file from its lines (views into text), with its options and the user's
// view settings.
std::unique_ptr<TCSVTableList> ReadTable(const QByteArray& text, std::span<const QByteArrayView> lines,
                                         const QString& user, FileOptions& options) {
  auto t = std::make_unique<TCSVTableList>(QChar(4), QChar(5), QChar(6));
  t->ReadcsvFromUtf8Lines(text, lines);
  if (StrToIntDef(t->GetSectionKeyVal(kOptions, QStringLiteral("FileVer"), QString()), 0) <= 1)
    t->CheckIDEntrys();
  t->TableID = t->GetSectionKeyVal(kOptions, QStringLiteral("TableID"), QString());
  if (t->TableID.isEmpty())
    t->TableID = NewGUIDString();
  options.fileType = t->GetSectionKeyVal(kOptions, QStringLiteral("FileType"), QString());
  options.openInNetModeOnly = t->GetSectionKeyVal(kOptions, QStringLiteral("OpenInNetModeOnly"), QString());
  t->TableName = t->GetSectionKeyVal(kOptions, QStringLiteral("TableName"), QString());
  QString filter = t->GetSectionKeyVal(kOptions, QStringLiteral("TableFilter"), QString());
  filter.replace(QChar(2), u'\n');
  t->slFilter.Clear();
  for (const QString& line : SplitLines(filter)) t->slFilter.Add(line);
  if (!t->Fieldlist.empty()) {
    t->SortField = t->GetSectionKeyVal(user, QStringLiteral("SortField"), QString());
    t->SortField2 = t->GetSectionKeyVal(user, QStringLiteral("SortField2"), QString());
    t->SortField3 = t->GetSectionKeyVal(user, QStringLiteral("SortField3"), QString());
    t->FindField = t->GetSectionKeyVal(user, QStringLiteral("FindField"), QString());
    t->SortAToZ = StrToIntDef(t->GetSectionKeyVal(user, QStringLiteral("SortATOZ"), QString()), 0) != 0;
    if (t->SortField.isEmpty())
      t->SortField = t->Fieldlist.front()->Feldname;
    t->SetSortedListLater(t->SortField);
  }
  t->TableHidden = t->GetSectionKeyVal(user, QStringLiteral("TableHidden"), QString());
  return t;
}

// The lines of one table in a file's text: from its header line up to the next table's; marker:
// the line "@csv-datalist" that ends its header lines (-1: none).
struct TableSpan {
  qsizetype first = 0;
  qsizetype end = 0;
  qsizetype marker = -1;
  qsizetype fileLine = 1;  // where it starts in the file (1-based)
};

// A line starts a table when it starts with the header after nothing but blanks, whatever
// follows it (lines edited by hand, a copy's note); no record or settings line starts like that.
// Such a line becomes the header itself.
bool StartsTable(QByteArrayView line, QByteArrayView header) {
  while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t')) line = line.sliced(1);
  // The first byte decides for nearly every line, without a call per line.
  return !line.isEmpty() && !header.isEmpty() && line.front() == header.front() && line.startsWith(header);
}

bool IsBlank(QByteArrayView line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Where a table's header line stands at the end of a line after other text (blanks may follow):
// a file joined behind one that ended without its last line break. -1 when it does not.
qsizetype GluedHeaderAt(QByteArrayView line, QByteArrayView header) {
  while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t')) line.chop(1);
  return line.size() > header.size() && line.endsWith(header) ? line.size() - header.size() : -1;
}

// The line that follows a table's header line.
bool IsFieldDefMarker(QByteArrayView line) {
  return !line.isEmpty() && line.front() == '@' && line.compare(kFieldDefMarker, Qt::CaseInsensitive) == 0;
}

// Splits the lines into tables: the first line starts the first, every line that StartsTable a
// later one (and is set to the header). Blank lines after a table's last record (files joined,
// edited by hand) belong to no table: the writer never writes them, and no record is blank.
// A header glued to the end of the line before its "@csv-fielddef" goes onto a line of its own:
// read as a record, it would make the joined file's first table records of the table above. The
// line (1-based, in the file) it was glued to and the table of that line go to glued.
std::vector<TableSpan> SplitIntoTables(QList<QByteArrayView>& lines, const QByteArray& header,
                                       std::vector<std::pair<qsizetype, size_t>>& glued) {
  const QByteArray marker = kDataMarker.toUtf8();
  std::vector<TableSpan> spans;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i == 0 || StartsTable(lines[i], header)) {
      if (i > 0) {
        lines[i] = header;
        spans.back().end = i;
      }
      spans.push_back({i, lines.size(), -1, i + 1 - qsizetype(glued.size())});
    } else if (spans.back().marker < 0 && lines[i] == QByteArrayView(marker)) {
      spans.back().marker = i;
    } else if (spans.back().first < i - 1 && IsFieldDefMarker(lines[i])) {
      if (const qsizetype at = GluedHeaderAt(lines[i - 1], header); at > 0) {
        QByteArrayView before = lines[i - 1].first(at);
        if (before.endsWith(kUtf8Bom))
          before.chop(kUtf8Bom.size());
        const qsizetype fileLine = i - qsizetype(glued.size());
        glued.emplace_back(fileLine, spans.size() - 1);
        lines[i - 1] = before;
        lines.insert(i, QByteArrayView(header));
        spans.back().end = i;
        spans.push_back({i, lines.size(), -1, fileLine});
        ++i;  // the "@csv-fielddef" line
      }
    }
  }
  if (!spans.empty())
    spans.back().end = lines.size();
  for (TableSpan& span : spans)
    while (span.marker >= 0 && span.end - 1 > span.marker && IsBlank(lines[span.end - 1])) --span.end;
  return spans;
}

// The lines of one table, with the section "Formulare" of its header lines cleaned up: a line
// containing "ID" right after the section's name line goes. When the line then after the name
// holds "ID" too, an empty line goes before it, so that the next open after a save does not take
// that one as well. Record lines are never touched. The lines are those of the file, unless a line
// goes: then they are copied into room.
std::span<const QByteArrayView> TableLinesCleanedUp(const QList<QByteArrayView>& lines, const TableSpan& span,
                                                    QList<QByteArrayView>& room) {
  std::span<const QByteArrayView> table(lines.constData() + span.first, span.end - span.first);
  const qsizetype headerEnd = (span.marker < 0 ? span.end : span.marker) - span.first;
  const QByteArray forms = kFormsSection.toUtf8();
  const auto goes = [&](qsizetype i) {
    return table[i] == QByteArrayView(forms) && table[i + 1].contains(QByteArrayView("ID"));
  };
  qsizetype i = headerEnd - 2;
  while (i >= 0 && !goes(i)) --i;
  if (i < 0)
    return table;
  room = QList<QByteArrayView>(table.begin(), table.end());
  for (; i >= 0; --i)
    if (goes(i)) {
      room.removeAt(i + 1);
      if (i + 1 < room.size() && room[i + 1].contains(QByteArrayView("ID")))
        room.insert(i + 1, QByteArrayView(""));
    }
  return room;
}

QString TableTitle(const std::vector<std::unique_ptr<TCSVTableList>>& tables, size_t n) {
  const TCSVTableList& t = *tables[n];
  return t.TableName.isEmpty() ? QStringLiteral("Tabelle %1").arg(n + 1) : t.TableName;
}

// How a file's text shows that it is not whole, as far as the writer's form tells: every line ends
// with a line break, every table's header lines end with "@csv-datalist", nothing follows the text.
struct TextDamage {
  qsizetype zeroBytes = 0;     // zero bytes at the end (a crash left them where text was to stand)
  bool endsInsideLine = false;
  bool endsInHeader = false;   // the last table lacks its "@csv-datalist"
  // The lines (1-based) behind whose text the next table begins, with the table of each.
  std::vector<std::pair<qsizetype, size_t>> glued;
  bool Any() const { return zeroBytes > 0 || endsInsideLine || endsInHeader || !glued.empty(); }
};

// Names the file as incomplete, how it shows, and what of it was read.
QString IncompleteFileMessage(const QString& fileName, const std::vector<std::unique_ptr<TCSVTableList>>& tables,
                              const TextDamage& damage) {
  QStringList read;
  for (size_t n = 0; n < tables.size(); ++n) {
    const int records = tables[n]->DataList.Count();
    read << QStringLiteral("%1: %2 %3")
                .arg(TableTitle(tables, n))
                .arg(records)
                .arg(records == 1 ? QStringLiteral("Datensatz") : QStringLiteral("Datensätze"));
  }
  const QString last = tables.empty() ? QString() : TableTitle(tables, tables.size() - 1);
  QStringList how;
  if (damage.zeroBytes > 0)
    how << QStringLiteral(
               "Sie endet mit %1 Null-Bytes, wie sie ein Absturz beim Schreiben hinterlässt; was an "
               "ihrer Stelle stehen sollte, fehlt.")
               .arg(damage.zeroBytes);
  if (damage.endsInHeader)
    how << QStringLiteral(
               "Sie endet in den Kopfzeilen der Tabelle \"%1\", vor deren Einträgen, wurde also beim "
               "Speichern oder Kopieren abgeschnitten. Was nach dieser Stelle stand, fehlt.")
               .arg(last);
  else if (damage.endsInsideLine)
    how << QStringLiteral(
        "Sie endet mitten in einer Zeile, wurde also beim Speichern oder Kopieren abgeschnitten. Was "
        "nach dieser Stelle stand, fehlt.");
  for (const auto& [line, table] : damage.glued)
    how << QStringLiteral(
               "In Zeile %1 beginnt mitten in der Zeile eine weitere Tabelle: Hier wurde eine Datei an "
               "eine abgeschnittene angehängt. Der letzte Eintrag von \"%2\" davor ist womöglich "
               "unvollständig; bitte prüfen Sie ihn.")
               .arg(line)
               .arg(TableTitle(tables, table));
  QString check;
  if (damage.endsInsideLine && !damage.endsInHeader)
    check = QStringLiteral(
                "Die letzte Zeile gehört zu \"%1\" und ist abgeschnitten; bitte prüfen Sie deren letzten "
                "Eintrag. ")
                .arg(last);
  return QStringLiteral(
             "Die Datei \"%1\" ist unvollständig: %2\n\n"
             "Gelesen wurde:\n%3\n\n"
             "%4Die Datei wird erst überschrieben, wenn Sie beim Speichern mit \"Ja\" zustimmen.")
      .arg(QDir::toNativeSeparators(fileName), how.join(u' '), read.join(u'\n'), check);
}

}  // namespace

// --- one table -------------------------------------------------------------------------------

bool TCSVTableList::ReadcsvFromStringList(const QStringList& sl, bool /*Standard*/) {
  ResetLists();
  if (sl.isEmpty() || sl.first() != kTableHeader) {
    DataList.SetStrings(sl);
    return false;
  }
  const qsizetype marker = sl.indexOf(kDataMarker);
  OrgList.SetStrings(marker < 0 ? sl : sl.mid(0, marker));
  if (marker >= 0)
    DataList.SetStrings(sl.mid(marker + 1));
  DropBlankRecords();
  ReadFieldDefs();
  return true;
}

bool TCSVTableList::ReadcsvFromUtf8Lines(const QByteArray& text, std::span<const QByteArrayView> lines) {
  ResetLists();
  const QByteArray header = kTableHeader.toUtf8(), marker = kDataMarker.toUtf8();
  if (lines.empty() || lines.front() != QByteArrayView(header)) {
    DataList.SetUtf8Lines(text, lines);
    return false;
  }
  // Only the few header lines become strings; the records stay in the text.
  qsizetype first = 0;
  QStringList headerLines;
  while (first < qsizetype(lines.size()) && lines[first] != QByteArrayView(marker))
    headerLines.append(QString::fromUtf8(lines[first++]));
  OrgList.SetStrings(headerLines);
  if (first < qsizetype(lines.size()))
    DataList.SetUtf8Lines(text, lines.subspan(first + 1));
  DropBlankRecords();
  ReadFieldDefs();
  return true;
}

void TCSVTableList::ReadFieldDefs() {
  CheckFieldDefInOrglist();
  const auto [first, end] = FieldDefLines();
  // A damaged header may give two fields one number: writing one would change the other (a
  // running balance written over the expenses). The later field gets a number of its own and a
  // copy of the values both showed, so each keeps what it showed and they part from here on.
  QHash<QString, const TCSVFieldDef2*> holders;
  std::vector<std::pair<int, TCSVFieldDef2*>> sharing;
  for (int i = first; i < end; ++i) {
    TCSVFieldDef2* def = AddFieldDef(OrgList[i]);
    if (!def || def->Nr.isEmpty())
      continue;
    if (holders.contains(def->Nr))
      sharing.emplace_back(i, def);
    else
      holders.insert(def->Nr, def);
  }
  for (const auto& [line, def] : sharing) {
    const TCSVFieldDef2* holder = holders.value(def->Nr);
    std::vector<std::pair<int, QString>> values;
    values.reserve(DataList.Count());
    for (int idx = 0; idx < DataList.Count(); ++idx)
      values.emplace_back(idx, QString::fromUtf8(FieldView(holder, idx)));
    def->Nr = NextFieldNumber();
    OrgList.Put(line, DefinitionLine(*def));
    SetFieldValues(def, values);
  }
  // The identifier index is built when it is first asked for.
}

std::pair<int, int> TCSVTableList::FieldDefLines() const {
  for (int i = 0; i < OrgList.Count(); ++i)
    if (OrgList[i].compare(QStringLiteral("@csv-fielddef"), Qt::CaseInsensitive) == 0) {
      int end = i + 1;
      while (end < OrgList.Count() && !OrgList[end].startsWith(QStringLiteral("@csv-"))) ++end;
      return {i + 1, end};
    }
  return {0, 0};
}

bool TCSVTableList::ReadCsvFromFile(const QString& FName, bool Standard) {
  const QStringList lines = DecodeLines(ReadWholeFile(FName));
  if (lines.isEmpty())
    return false;
  // A second header line makes the file one of several tables (a database of today, not a table
  // of an older version): read as one table, the tables behind the first would become its records.
  const QByteArray header = kTableHeader.toUtf8();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QStringView line(lines[i]);
    while (line.startsWith(QChar(0xFEFF)) || line.startsWith(u' ') || line.startsWith(u'\t'))
      line = line.sliced(1);
    if (line.startsWith(kTableHeader) ||
        (i + 1 < lines.size() && IsFieldDefMarker(lines[i + 1].toUtf8()) &&
         GluedHeaderAt(lines[i].toUtf8(), header) > 0))
      throw EFileError(DamagedFileMessage(
          FName,
          QStringLiteral("In Zeile %1 beginnt eine zweite Tabelle; eine Datei dieser Art enthält nur eine.")
              .arg(i + 1)));
  }
  return ReadcsvFromStringList(lines, Standard);
}

void TCSVTableList::SaveCsvToStream(QByteArray& ms) const {
  if (ms.isEmpty())
    ms += QByteArrayLiteral("\xEF\xBB\xBF");
  const qsizetype start = ms.size();
  // Uninitialised room: only the pages written to are ever touched.
  ms.resize(start + MaxUtf8Size(*this));
  QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  char* out = AppendLines(ms.data() + start, encoder, OrgList);
  const QByteArray marker = kDataMarker.toUtf8();
  out = std::copy(marker.begin(), marker.end(), out);
  *out++ = '\n';
  out = DataList.WriteLines(out);
  ms.truncate(out - ms.constData());
}

// --- the table file --------------------------------------------------------------------------

TCSVTableFile::TCSVTableFile() = default;

void TCSVTableFile::AddTable(TCSVTableList* csvL) {
  csvL->CSVTableFile = this;
  TheTableList.append(csvL);
}

qsizetype TCSVTableFile::ReservedTextSize() const {
  // The settings written before each table add a few lines: room for them too.
  qsizetype size = 3 + 4096 * TheTableList.size();
  for (const TCSVTableList* t : TheTableList) size += MaxUtf8Size(*t);
  return size;
}

QByteArray TCSVTableFile::GetPlainText(QByteArray room) {
  const QString user = CurrentUserName();
  QByteArray text = std::move(room);
  text.resize(0);
  text.reserve(ReservedTextSize());
  for (TCSVTableList* t : TheTableList) {
    WriteTableSettings(*t, *this, user);
    t->SaveCsvToStream(text);
  }
  if (text.isEmpty())
    text = QByteArrayLiteral("\xEF\xBB\xBF");
  return text;
}

QByteArray TCSVTableFile::GetAsCSVStream(bool Docompress) {
  const QString user = CurrentUserName();
  QByteArray text;
  text.reserve(ReservedTextSize());
  for (TCSVTableList* t : TheTableList) {
    WriteTableSettings(*t, *this, user, false);
    t->SaveCsvToStream(text);
  }
  if (text.startsWith("\xEF\xBB\xBF"))
    text.remove(0, 3);
  return EncodeTableFileBytes(text, Docompress, PassWord);
}

bool TCSVTableFile::SaveToCSVStream(const QString& fn, bool Docompress) {
  LastSaveError.clear();
  try {
    return WriteDataFile(fn, EncodeTableFileBytes(GetPlainText(), Docompress, PassWord), LastSaveError);
  } catch (const Exception& e) {
    LastSaveError = e.Message();
    return false;
  }
}

bool TCSVTableFile::SaveToFile(const QString& fn, bool DoCompress) {
  if (!SaveToCSVStream(fn, DoCompress))
    return false;
  IsChanged = false;
  LastTimeSave = Now();
  return true;
}

bool TCSVTableFile::LoadFromFile(const QString& fn, const QString& pw) {
  LastTimeSave = Now();
  IncompleteFile.clear();
  LastLoadPasswordRefused = false;  // also when reading throws
  DecodedTableFile decoded = DecodeTableFileBytes(ReadWholeFile(fn), fn, pw, DefaultPasswordPrompt());
  LastLoadPasswordRefused = decoded.status == DecodedTableFile::Status::WrongPassword ||
                            decoded.status == DecodedTableFile::Status::NoPassword;
  if (decoded.status != DecodedTableFile::Status::Ok) {
    if (!decoded.message.isEmpty())
      Ui().ShowMessage(decoded.message);
    return false;
  }
  const QByteArray& text = decoded.text;
  TextDamage damage;
  // Zero bytes at the end of a file that is not compressed are no text: a crash on some file
  // systems leaves them where the text was to stand. (A compressed stream tells its own end.)
  QByteArrayView body(text);
  if (!decoded.compressed)
    while (!body.isEmpty() && body.back() == '\0') {
      body.chop(1);
      ++damage.zeroBytes;
    }
  QList<QByteArrayView> lines = TextLines(body);
  // A byte-order mark at the start of a line (files joined one after the other) is no part of it,
  // as at the start of the file: the lines read the same now and after the next save.
  for (QByteArrayView& line : lines)
    while (!line.isEmpty() && line.front() == kUtf8Bom.front() && line.startsWith(kUtf8Bom))
      line = line.sliced(kUtf8Bom.size());
  const QByteArray header = kTableHeader.toUtf8();
  // The file was recognised by a first line that holds the header: it is the header.
  if (!lines.isEmpty() && lines.first() != QByteArrayView(header) && lines.first().contains(header))
    lines.first() = header;
  std::vector<TableSpan> spans = SplitIntoTables(lines, header, damage.glued);
  // The writer puts "@csv-datalist" after every table's header lines. A table that begins before
  // the one above reached it would take that table's remaining header lines and records without
  // their field definitions: the file is damaged, and nothing of it is guessed.
  for (size_t n = 0; n + 1 < spans.size(); ++n)
    if (spans[n].marker < 0) {
      Ui().ShowMessage(DamagedFileMessage(
          fn,
          QStringLiteral("In Zeile %1 beginnt eine neue Tabelle mitten in den Kopfzeilen der Tabelle davor.")
              .arg(spans[n + 1].fileLine)));
      return false;
    }

  // Every table is read before the first one is handed over: a file that fails halfway adds none.
  const QString user = CurrentUserName();
  FileOptions options{CurrentFileType, OpenInNetModeOnly};
  std::vector<std::unique_ptr<TCSVTableList>> tables;
  for (const TableSpan& span : spans) {
    QList<QByteArrayView> room;
    tables.push_back(ReadTable(text, TableLinesCleanedUp(lines, span, room), user, options));
  }

  // The writer ends every line with a line break, the last one too: a text that ends without one
  // was cut inside its last line; a last table without "@csv-datalist" was cut in its header lines.
  // (A compressed file that is cut does not inflate at all.)
  damage.endsInsideLine = !decoded.compressed && !body.isEmpty() && !body.endsWith('\n') && !body.endsWith('\r');
  damage.endsInHeader = !spans.empty() && spans.back().marker < 0;
  IncompleteFile = damage.Any() ? fn : QString();
  if (damage.Any())
    Ui().ShowMessage(IncompleteFileMessage(fn, tables, damage));

  for (auto& t : tables) AddTable(t.release());
  CurrentFileType = options.fileType;
  OpenInNetModeOnly = options.openInNetModeOnly;
  PassWord = decoded.password;
  Filename = fn;
  return true;
}
