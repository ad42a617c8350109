#pragma once
// The bank-statement import window: the user picks the source of the file (import context) and a
// default person, then a file; a preview reads it, and the accepted table lands in sgImport with
// the context's column titles and repaired dates. The caller turns its rows into bookings.

#include <QDialog>

#include "book/StatementImport.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class TImportGridView;

class TF_Import : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Import(QWidget* parent = nullptr);

  QWidget* pnInfo;
  QLabel* lblInfo;
  TImportGridView* sgImport;
  QLabel* lbImport;
  QComboBox* cbImport;
  QLabel* lbPersons;
  QComboBox* cbPersons;
  QPushButton* bnChooseFile;
  QLabel* lbFieldsNote;
  QPushButton* bnOk;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

  // The table as it stands (row 0 the titles) and the person choice ("" for "Keine").
  TImportResult Result() const;

  void bnChooseFileClick();
  // Refuses a table with a row that cannot become a booking (message, the window stays open);
  // otherwise stores the choices in [Import] and closes with OK.
  void bnOkClick();
  void bnHelpClick();

 private:
  void FormCreate();
  // Reads the chosen file through its preview; true when the preview was accepted.
  bool ReadFile(const QString& fileName);
  void ShowImportGrid(const TImportGrid& grid);

  QString appliedContext_;  // the context the table was read under; "" before a file was read
};

// Shows the import window over parent. On OK, result receives the table and the default person
// and the function returns true; on Abbrechen nothing changes and it returns false.
bool RunStatementImport(TImportResult& result, QWidget* parent = nullptr);
