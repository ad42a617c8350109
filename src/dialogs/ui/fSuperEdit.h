#pragma once
// The conditional bulk edit of the search window's hits: one field, a condition and an action.
// "Start" plans the changes; each is shown with the booking, its current value and the value it
// would get, and "Ja, weiter" marks it, "Nein, weiter" passes it over ("Alle Buchungen ohne
// Rückfrage ändern" marks all). "Schließen" asks once and then writes the marked changes; Esc, the
// close button or "Nein" to that question change nothing. A new "Start" while changes are marked
// asks before it drops them. The caller saves.

#include <QDialog>
#include <QList>

#include "book/SuperEdit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;
class TCSVTableList;

class Tf_SuperEdit : public QDialog {
  Q_OBJECT
 public:
  Tf_SuperEdit(TCSVTableList& table, const QString& accountName, const QList<SuperEditTarget>& targets,
               QWidget* parent = nullptr);

  SuperEditOptions Options() const;
  // The changes marked so far, and how many were written on closing.
  const QList<SuperEditChange>& Marked() const { return marked_; }
  int Written = 0;
  bool DataChanged = false;

  QComboBox* cbField;
  QComboBox* cbConditioQuestion;
  QWidget* pnConditios;
  QComboBox* cbConditio;
  QWidget* pnPart;
  QSpinBox* sePartPos;
  QWidget* pnTextSearch;
  QLineEdit* edFind;
  QComboBox* cbResult;
  QWidget* pnAction;
  QWidget* pnPart2;
  QSpinBox* seDestPos;
  QWidget* pnRes;
  QLineEdit* edRes;
  QComboBox* cbFields;
  QLabel* lbSrc;
  QPlainTextEdit* mSrc;
  QLabel* lbDest;
  QPlainTextEdit* mDest;
  QPlainTextEdit* mAdress;
  QLabel* lbInfo;
  QProgressBar* pbProgress;
  QCheckBox* cbAsk;
  QPushButton* bnStartStop;
  QPushButton* bnClose;
  QPushButton* YesGo;
  QPushButton* NoGo;

 public slots:
  void ShowChoices();
  void bnStartStopClick();
  void YesGoClick();
  void NoGoClick();
  void bnCloseClick();

 protected:
  void reject() override;  // Esc and the close button ask, as "Schließen" does, about marked changes

 private:
  void FindNext();
  void EndRun();
  void EnablePreview(bool enable);

  QWidget* choices_;
  TCSVTableList& table_;
  QString accountName_;
  QList<SuperEditTarget> targets_;
  SuperEditOptions runOptions_;  // the options the plan was made with
  SuperEditPlan plan_;
  QList<SuperEditChange> marked_;
  int pos_ = 0;  // the plan's change shown now
  bool running_ = false;
};
