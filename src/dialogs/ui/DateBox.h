#pragma once
// The date box of the entry dialogs. A date is typed the way it reads - "01.12.2026", "1.12.2026",
// "01122026", "1.12." (this year of the box) - over whatever the box shows; the box takes it when
// the user leaves it or presses Enter. A date that does not exist (31.02.2026) is refused with a
// German hint and the box keeps its date. Arrow keys and the calendar work as in any date box.

#include <QDate>
#include <QDateEdit>

class TDateBox : public QDateEdit {
  Q_OBJECT
 public:
  explicit TDateBox(QWidget* parent = nullptr);

  // A typed date text as the box reads it; invalid when it names no day of the calendar.
  // Without a year the day falls into `defaultYear`; two digits mean 20xx.
  static QDate ParseTyped(const QString& text, int defaultYear);

  QValidator::State validate(QString& input, int& pos) const override;

  // For OK: takes a date still being typed. False when the box refused the date, now or as the
  // click on a button took the focus away, so that this OK stores nothing; that refusal counts once.
  bool DateAccepted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab leaves the box for the next field, as in every other field; day, month and year are
  // typed as one text, not stepped through.
  bool focusNextPrevChild(bool next) override;

 private:
  // Takes the typed text; false when it was refused. `tell` shows the hint.
  bool TakeTyped(bool tell);
  void ShowTyped();
  void ShowDate();

  bool typing_ = false;
  bool refused_ = false;  // a typed date was refused as a button took the focus; no OK has seen it
  QString typed_;
};
