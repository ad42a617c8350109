// Calculated, relational and multiple-choice fields of tables that carry such definitions.

#include "store/QV_Table.h"

#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/Qv_tools.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A formula may name another calculated field as its operand, and a file may lead such a chain
// back to where it began. The fields being evaluated for a row are kept: a field met again while
// it is being evaluated is a circle and gives nothing at once (counting depth instead would let
// a field naming itself twice cost 2^depth reads). The depth cap stays for long chains.
constexpr std::size_t kMaxFormulaDepth = 16;

struct Evaluating {
  const TCSVTableList* table;
  const TCSVFieldDef2* field;
  int row;
  bool operator==(const Evaluating&) const = default;
};
thread_local std::vector<Evaluating> evaluating;
thread_local qint64 calculatedReads = 0;

class EvaluationGuard {
 public:
  explicit EvaluationGuard(Evaluating what) {
    refused_ = evaluating.size() >= kMaxFormulaDepth ||
               std::find(evaluating.begin(), evaluating.end(), what) != evaluating.end();
    if (!refused_)
      evaluating.push_back(what);
  }
  ~EvaluationGuard() {
    if (!refused_)
      evaluating.pop_back();
  }
  EvaluationGuard(const EvaluationGuard&) = delete;
  EvaluationGuard& operator=(const EvaluationGuard&) = delete;
  // A circle or a chain too deep: the value is empty.
  bool refused() const { return refused_; }

 private:
  bool refused_ = false;
};

// A text counts as a date when its first ten characters read as one.
bool ReadDate(const QString& text, TDateTime& date) {
  return !text.isEmpty() && TryStrToDate(text.left(10), date);
}

QString Digits(int value, int width) {
  return PadLeft(QString::number(value), u'0', width);
}

QString DateText(TDateTime date) {
  return FormatDateTime(QStringLiteral("dd.mm.yyyy"), date);
}

// Whole numbers only where the 64-bit result can hold them; NaN and infinity give nothing.
QString WholeNumber(double x) {
  if (!std::isfinite(x) || std::fabs(x) >= 9.2e18)
    return {};
  return IntToStr(Round(x));
}

QString DecimalNumber(double x) {
  return std::isfinite(x) ? FloatToStr(x) : QString();
}

QString UpperAsciiLetters(const QString& s) {
  QString result = s;
  for (QChar& c : result)
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - 32);
  return result;
}

// Rule for a single date operand without operator.
QString DatePart(TDateTime date, const QString& type) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  if (type == u"Jahreszahl")
    return Digits(year, 4);
  if (type == u"Monatszahl")
    return Digits(month, 2);
  if (type == u"Sortierfeld Geburtstag")
    return Digits(month, 2) + Digits(day, 2) + Digits(year, 4);
  return {};
}

QString TwoDates(TDateTime a, TDateTime b, const QString& op, const QString& type) {
  double x = 0;
  if (op == u"MINUS")
    x = a - b;
  else if (op == u"PLUS")
    x = a + b;
  if (type == u"Ganze Zahl" || type == u"Tageszahl")
    return WholeNumber(x);
  if (type == u"Jahreszahl") {
    constexpr double kMsPerDay = 86400000.0;
    const double ms = std::fabs(a - b) * kMsPerDay;
    return IntToStr(Trunc(ms / (365.25 * kMsPerDay)));
  }
  return {};
}

QString DatePlusDays(TDateTime date, double days, const QString& op, const QString& type) {
  if (type != u"Datum" || !std::isfinite(days))
    return {};
  double result = 0;
  if (op == u"MINUS")
    result = date - days;
  else if (op == u"PLUS")
    result = date + days;
  else
    return {};
  // Outside 01.01.0001 .. 31.12.9999 there is no date to write.
  if (result < -693593 || result >= 2958466)
    return {};
  return DateText(std::floor(result));
}

QString TwoNumbers(double a, double b, const QString& op, const QString& type) {
  double x = 0;
  if (op == u"MINUS")
    x = a - b;
  else if (op == u"PLUS")
    x = a + b;
  else if (op == u"MAL")
    x = a * b;
  else if (op == u"GETEILT") {
    if (b == 0)
      return {};
    x = a / b;
  }
  if (type == u"Ganze Zahl")
    return WholeNumber(x);
  if (type == u"Bruchzahl" || type == QString::fromUtf8("Währungsbetrag"))
    return DecimalNumber(x);
  return {};
}

}  // namespace

QString TCSVTableList::GetCalculatedVal(const TCSVFieldDef2& csvField, int Row) const {
  ++calculatedReads;
  const EvaluationGuard guard({this, &csvField, Row});
  if (guard.refused())
    return {};
  const QStringList items = SplitItems(u'|', csvField.Formula);
  const auto item = [&items](int n) { return n < items.size() ? items[n] : QString(); };
  const auto operand = [this, Row](const QString& name) {
    const QString upper = UpperAsciiLetters(name);
    if (upper == u"<HEUTE>")
      return DateText(Date());
    return gfc(upper, Row, true);
  };
  const QString a = operand(item(0));
  const QString op = item(1);
  const QString b = item(2).isEmpty() ? QString() : operand(item(2));
  const QString type = item(3);

  TDateTime dateA = 0, dateB = 0;
  const bool aIsDate = ReadDate(a, dateA);
  const bool bIsDate = ReadDate(b, dateB);
  if (!a.isEmpty() && op.isEmpty() && b.isEmpty())
    return aIsDate ? DatePart(dateA, type) : QString();
  if (a.isEmpty() || b.isEmpty())
    return {};
  if (aIsDate && bIsDate)
    return TwoDates(dateA, dateB, op, type);
  if (aIsDate)
    return DatePlusDays(dateA, ReadNumber(b), op, type);
  if (bIsDate)
    return DatePlusDays(dateB, ReadNumber(a), op, type);
  return TwoNumbers(ReadNumber(a), ReadNumber(b), op, type);
}

qint64 TCSVTableList::CalculatedReads() {
  return calculatedReads;
}

bool TCSVTableList::IsRelational(const TCSVFieldDef2* def) {
  return def && def->VorgabenTyp == 3 && !def->Vorgaben.isEmpty();
}

QString TCSVTableList::GetRelationalContent(const QString& AKey, const TCSVFieldDef2& csvField) const {
  if (!CSVTableFile)
    return AKey;
  const QString tableId = GetItem(u',', csvField.Vorgaben, 1);
  const QString fieldName = GetItem(u',', csvField.Vorgaben, 3);
  for (const TCSVTableList* table : CSVTableFile->TheTableList) {
    if (table->TableID != tableId)
      continue;
    const auto found = table->KeyData().constFind(AKey);
    if (found == table->KeyData().constEnd())
      return AKey;
    return table->gfc(fieldName, *found, true);
  }
  return AKey;
}

QString TCSVTableList::GetTextFromMultipleChoiceBox(const TCSVFieldDef2& csvField,
                                                    const QString& Content) const {
  const QStringList choices = SplitItems(SepLine, csvField.Vorgaben);
  const QStringList chosen = Content.split(SepLine);
  QStringList result;
  for (int i = 0; i < choices.size(); ++i)
    if (i < chosen.size() && chosen[i] == u"1")
      result << choices[i];
  return result.join(QStringLiteral(", "));
}
