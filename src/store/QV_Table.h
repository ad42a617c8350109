#pragma once
// The program's table engine. A table (TCSVTableList) is a list of text lines: header lines
// (field definitions and named sections of key=value lines) and record lines, in which every field
// is stored as its number and its value between control characters. A table file (TCSVTableFile)
// holds several tables one after another.
//
// Record line: SepCont "0" identifier, then per field SepFields Nr SepCont value. Nothing is
// escaped, so a value written through sfc/SetStr never carries a line break (stored as #2) or
// SepFields (stored as a blank).
//
// Sorted view (SortList): one entry per shown record; the entry's text is the sort key and the
// entry's Object is the record index in DataList. Every builder of a view (the table's own
// SetSortedList and the main window's booking index) fills entries this way, and every reader
// takes the record index from SortList.Objects(entry).

#include "rtl/DateTime.h"
#include "rtl/StringList.h"
#include "store/ChangeMark.h"
#include "store/QV_TableRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class TCSVTableFile;

// The pseudo field name of the record identifier.
inline const QString kRecordIdField = QStringLiteral("XIDX");
// FindField value that searches the whole record.
inline const QString kAllFields = QStringLiteral("*.* Alle Felder");

// One field definition.
class TCSVFieldDef2 {
 public:
  QString id;
  QString Feldname;
  QString Nr;
  qint64 Minval = 0;
  qint64 MaxVal = 0;
  int Typ = 0;  // 0 text, 1 integer, 2 decimal number, 3 date or date and time
  int SubTyp = 0;
  int NeedInput = 0;
  int CheckRange = 0;
  int VorgabenTyp = 0;  // 3: relational field
  QString Vorgaben;
  int OnlyDiffCont = 0;
  QString ColorCondition;
  QString Formula;
  int PersonalData = 0;
  QString Symbol;
};

using TFieldList = std::vector<std::unique_ptr<TCSVFieldDef2>>;

class TCSVTableList {
 public:
  // Separators of the current format (#4, #5, #6) unless an older table asks for others.
  explicit TCSVTableList(QChar Sep1 = QChar(4), QChar Sep2 = QChar(5), QChar Sep3 = QChar(6));
  TCSVTableList(const TCSVTableList&) = delete;
  TCSVTableList& operator=(const TCSVTableList&) = delete;
  ~TCSVTableList();

  TFieldList Fieldlist;   // owns the definitions, in header order
  TStringList OrgList;    // header lines
  TRecordLines DataList;  // record lines; the position is the record index
  TStringList CheckList{true, TDuplicates::dupIgnore, TCompareMode::Ordinal, true};
  QString FindField;
  QString FindText;
  QString TableID;
  int Datalistpos = 0;
  QChar SepFields, SepCont, TrennList, TrennDef;
  bool SortAToZ = true;
  QString SortField, SortField2, SortField3;
  QString ColWidthData;
  QString TableName;  // written through SetTableName, so that an open change keeps it
  QString DetailWidth, DetailHide, Detail2Visible, Detail2Height;
  TStringList slFilter{true, TDuplicates::dupIgnore};
  TStringList slRemind{true, TDuplicates::dupAccept};
  TStringList slToDelete{true, TDuplicates::dupAccept};
  bool OptFindWord = false;
  QString TableHidden;
  TCSVTableFile* CSVTableFile = nullptr;

  void SetTableName(const QString& name);

  // --- what a change keeps ---
  // Every write to the table (records, header, definitions, name) first calls NoteTableWrite,
  // so the open change keeps the table as it was; PutBackState makes it so again, its sorted view
  // and identifier index included.
  struct TKeptState {
    TRecordLines dataList;
    TStringList orgList;
    QString tableName;
    size_t fieldCount;
    TStringList sortList;
    bool sortListLater;
    QString sortField;
    int datalistpos;
  };
  TKeptState KeptState() const;
  void PutBackState(const TKeptState& kept);
  // Tables are numbered as they are made: a change does not keep the ones made after it opened.
  quint64 Serial() const { return serial_; }
  static quint64 SerialsSoFar();

  // --- fields and records ---
  void NewcsvList(const QStringList& FieldDefList);
  void NewcsvList(const QString& FieldDefStr);  // names separated by #1
  TCSVFieldDef2* AddFieldDef(const QString& FDescr);
  // The definition of field FName; a table without it gets it as a plain text field with the next
  // free number (in the definitions that are saved too).
  TCSVFieldDef2* AddField(const QString& FName);
  // A field number that no definition has (the one after the highest).
  QString NextFieldNumber() const;
  void AddToOrgList(const QString& S);
  // The first definition whose name equals FName ignoring case; nullptr when none.
  TCSVFieldDef2* FieldDef(const QString& FName) const;
  QString GetNrStr(const QString& FldName) const;

  QString gfc(const QString& FldName, int Idx, bool DoCalculateFormula = true) const;
  // Sets a field of record Idx; a table without the field gains it (AddField) for a value that is
  // not empty, so that no value is dropped.
  QString sfc(const QString& FldName, const QString& NewTxt, int Idx);
  QString GetStr(const QString& txt, const QString& FldName) const;
  void SetStr(QString& S, const QString& FldName, const QString& NewTxt) const;
  // Reads a field whose definition the caller looked up once (record loops).
  QString FieldValue(const TCSVFieldDef2* def, int Idx, bool DoCalculateFormula = true) const;
  // The stored bytes of a field without a copy (no formula is computed); valid until DataList
  // changes. Null when the record lacks the field.
  QUtf8StringView FieldView(const TCSVFieldDef2* def, int Idx) const;
  // sfc and SetStr for a definition the caller looked up once (nullptr: nothing changes).
  void SetFieldValue(const TCSVFieldDef2* def, const QString& NewTxt, int Idx);
  void SetStr(QString& S, const TCSVFieldDef2* def, const QString& NewTxt) const;
  // SetFieldValue for many records at once (ascending record indexes, each once).
  void SetFieldValues(const TCSVFieldDef2* def, const std::vector<std::pair<int, QString>>& values);
  int IndexOF(const QString& FldName, const QString& Txt, bool IgnoreUpperLowercase) const;
  int AddNewRecord();
  bool DeleteRecord(int Index);
  // Record k becomes the former record order[k] (order holds every index once); the identifier
  // index moves along instead of being built anew.
  void ReorderRecords(const std::vector<int>& order);
  // The identifier of a record line (empty for a line without the identifier prefix).
  QString RecordID(const QString& line) const;
  // The identifier of record Idx, read without decoding the rest of its line.
  QString RecordID(int Idx) const;

  // --- header sections ---
  bool AddSectionKey(const QString& SecName, const QString& Key, const QString& InitData);
  bool SetSectionKeyVal(const QString& SecName, const QString& Key, const QString& NewData);
  QString GetSectionKeyVal(const QString& Secname, const QString& Key, const QString& Default) const;

  // --- identifier index ---
  void SetKeyData();
  // Identifier -> record index, brought up to date when records were deleted or renamed.
  const QHash<QString, int>& KeyData() const;
  // The record index of an identifier, -1 when no record carries it. Checks the index against
  // the record so that lines replaced by callers are found too; records appended to DataList
  // are added to the index, not a reason to build it anew.
  int RecordIndexOfID(const QString& id) const;
  // How often this thread built an identifier index from all records (the cost of lookups, for
  // tests).
  static qint64 KeyDataBuilds();

  // --- maintenance of older tables ---
  void ChangeSeparators(QChar Sep1, QChar Sep2, QChar Sep3);
  void SwapIDToZeroPos();
  void CheckIDEntrys();
  void CheckFieldDefInOrglist();

  // --- text form ---
  bool ReadcsvFromStringList(const QStringList& sl, bool Standard = false);
  // The same for lines that are views into text (a loaded file's UTF-8): the records keep their
  // bytes, shared with text.
  bool ReadcsvFromUtf8Lines(const QByteArray& text, std::span<const QByteArrayView> lines);
  bool ReadCsvFromFile(const QString& FName, bool Standard = false);
  // Appends the table's text as UTF-8 (LF after every line); a byte-order mark goes first when
  // the stream is still empty.
  void SaveCsvToStream(QByteArray& ms) const;

  // --- sorted view, filter and search ---
  void SetSortedList(const QString& ASortField);
  // Records ASortField and builds the view when it is first used: a loaded table that is never
  // shown costs no sort.
  void SetSortedListLater(const QString& ASortField);
  // The sorted view (see above); a view left for later is built here.
  TStringList& SortList();
  const TStringList& SortList() const;
  // The view for a caller that fills it anew: a view left for later is dropped, not built.
  TStringList& SortListToRefill();

  // --- calculated, relational and multiple-choice fields ---
  // The value of a calculated field: "operand|operator|operand|result type". Empty when the
  // formula gives nothing (also for a division by 0 or a formula that leads back to itself).
  QString GetCalculatedVal(const TCSVFieldDef2& csvField, int Row) const;
  // How many calculated values this thread has computed so far (the cost of formulas, for tests).
  static qint64 CalculatedReads();
  // A relational field holds the identifier of a record of another table of the same file;
  // its text is that record's value of the field the definition names (AKey when not found).
  static bool IsRelational(const TCSVFieldDef2* def);
  QString GetRelationalContent(const QString& AKey, const TCSVFieldDef2& csvField) const;
  QString GetTextFromMultipleChoiceBox(const TCSVFieldDef2& csvField, const QString& Content) const;

  // --- maintenance (kept for tables of other programs; the ledger does not use them) ---
  void ChangeFieldAtOrgList(const QString& FnOld, const QString& T);
  void ChangeFieldDefAtOrgList(const QString& FnOld, const TCSVFieldDef2& csvField);
  // The definition line the program writes for csvField (all sixteen keys).
  QString DefinitionLine(const TCSVFieldDef2& csvField) const;
  void UpdateFieldDef();
  void dfc(const QString& FldName, int Idx);
  QString AListgfc(const QStringList& AList, const QString& FldName, int Idx) const;
  QString AListsfc(QStringList& AList, const QString& FldName, const QString& NewTxt, int Idx) const;
  bool AddSection(const QString& SecName);
  bool DeleteSectionKeyVal(const QString& SecName, const QString& Key);
  QStringList GetSectionList(const QString& SecName) const;
  bool ExchangeSectionKeyVal(const QString& SecName, const QString& KeyA, const QString& KeyB);
  QString GetNew(int idx);
  void DelFieldFromFieldList(const QString& S);
  void FilterSortedList(const QString& ASortField);
  int GetIDX(int idx) const;
  void FixSpecialSeperatorsInField(const QString& FieldName, QChar sSearchSep, QChar sReplaceSep);
  void CheckForReminders(bool ShowOnlyDue);
  void CheckForToDelete(bool ShowOnlyDue);
  bool SaveCsvToFile(const QString& Fname) const;

 private:
  void ResetLists();
  // Reads the field definitions from the header lines.
  void ReadFieldDefs();
  // The header lines [first, end) that define the fields.
  std::pair<int, int> FieldDefLines() const;
  // A blank line holds no record (the writer writes none): wherever it stands among the records,
  // it goes, so that what is shown is what a save and the next open show.
  void DropBlankRecords();
  std::unique_ptr<TCSVFieldDef2> ParseFieldDef(const QString& FDescr) const;
  QString CleanValue(const QString& value) const;
  QString CleanHeaderValue(const QString& value) const;
  bool SetFieldInLine(QString& line, const TCSVFieldDef2* def, const QString& NewTxt) const;
  // The definition line of a field from "name<TrennDef>number[<TrennDef>further items]".
  QString FieldDefLine(const QString& input) const;
  int SectionHeaderIndex(const QString& SecName) const;
  int SectionKeyIndex(int header, const QString& Key) const;
  bool LocateFieldOf(QStringView line, const TCSVFieldDef2* def, qsizetype& start, qsizetype& end) const;
  bool LocateFieldOf(QByteArrayView line, const TCSVFieldDef2* def, qsizetype& start, qsizetype& end) const;
  QByteArrayView RecordIDBytes(int Idx) const;
  // Sets a field of record Idx in its stored bytes; false when def names no field.
  bool SetFieldInRecord(int Idx, const TCSVFieldDef2* def, const QString& NewTxt);
  // The edit of record Idx's line that SetFieldInRecord makes (def names a field); false when the
  // line stays as it is.
  bool FieldEdit(int Idx, const TCSVFieldDef2* def, const QString& NewTxt, TRecordLines::Edit& edit) const;
  // related: the text that stands for the value (a relational field), null when the value stands.
  QString SortKeyPart(const TCSVFieldDef2* def, int Idx, const QString& related = QString()) const;
  QString LineWithRelatedTexts(int Idx) const;
  bool RecordMatches(int Idx, const QStringList& terms, const TCSVFieldDef2* findDef) const;
  void SortViewNumerically(bool integers);
  void PresortWithoutLetters();

  // Name lookups, cached by the name as asked; dropped when the definitions change.
  struct CachedField {
    int index;     // position in Fieldlist, -1: no such field
    QString name;  // its Feldname when cached
  };
  mutable QHash<QString, CachedField> fieldCache_;
  mutable size_t fieldCacheSize_ = 0;
  // The identifier index covers the first keyDataLines_ record lines as they stood in layout
  // keyDataLayout_: lines appended since (by whatever route) are added when it is next used,
  // anything else builds it anew.
  mutable QHash<QString, int> keyData_;
  mutable bool keyDataStale_ = false;
  mutable int keyDataLines_ = 0;
  mutable quint32 keyDataLayout_ = 0;
  void CatchUpKeyData() const;
  bool hasRelations_ = false;  // set by the view builder for the all-fields search
  TStringList sortList_{true, TDuplicates::dupAccept};
  bool sortListLater_ = false;  // SetSortedListLater: build the view on first use
  quint64 serial_;
};

// One data file holding several tables (not owning them).
class TCSVTableFile {
 public:
  TCSVTableFile();

  QList<TCSVTableList*> TheTableList;  // file order; the owner frees the tables
  QString Filename = QStringLiteral("Noname.sefnik");
  QString PassWord;
  QString CurrentFileType;
  QString OpenInNetModeOnly;
  TChangeMark IsChanged;
  TDateTime LastTimeSave = 0;
  // Why the last save failed (German), empty after a successful one.
  QString LastSaveError;
  // The last LoadFromFile failed on a wrong or empty password (a caller may ask again).
  bool LastLoadPasswordRefused = false;
  // The file the last LoadFromFile found cut short (it said so); empty when it was whole. The save
  // routine writes over that file only after the user's "Ja".
  QString IncompleteFile;

  void AddTable(TCSVTableList* csvL);
  // Writes all tables to fn (compressed when asked, encrypted when PassWord is set) by writing a
  // new file next to it and renaming it over the old one. False on failure: the old file stays
  // intact and IsChanged stays set.
  bool SaveToFile(const QString& fn, bool DoCompress);
  bool SaveToCSVStream(const QString& fn, bool Docompress);
  // The plain text of all tables (UTF-8 with byte-order mark), after updating every table's
  // option and per-user sections. room: a former text whose memory is written over.
  QByteArray GetPlainText(QByteArray room = {});
  // Reads all tables of fn and appends them. Adds nothing unless the whole file was read.
  // A file that cannot be read raises EFileError; a wrong password, a cancelled prompt or a
  // damaged file give false (with a message where there is something to say).
  bool LoadFromFile(const QString& fn, const QString& pw);
  // All tables as one stream without byte-order mark, compressed when asked and then encrypted
  // with the password; the per-user search field is left out.
  QByteArray GetAsCSVStream(bool Docompress);

 private:
  // Room for the whole text as UTF-8, reserved once before the tables are written.
  qsizetype ReservedTextSize() const;
};
