#pragma once
// The table export dialog: file, form, columns and the CSV details. The choices of form, separator
// and file name are kept in the settings' section "Export". ExportSearchHits runs the whole export
// of the search window's result list.

#include <QDialog>
#include <QList>
#include <QStringList>

#include "output/TableExport.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
struct SearchHit;

class TF_ExportTable : public QDialog {
  Q_OBJECT
 public:
  // The column titles, every one ticked.
  explicit TF_ExportTable(const QStringList& columns, QWidget* parent = nullptr);
  // Stores the choices.
  ~TF_ExportTable() override;

  // The choices as the controls give them.
  TExportOptions Options() const;
  // The ticked columns' positions in the list, in list order.
  QList<int> TickedColumns() const;
  // The file the export writes (ExportFileName, a bare name in the user's documents folder).
  QString FileName() const;

  QLineEdit* edFile;
  QPushButton* bnGetFileName;
  QListWidget* lbFields;
  QMenu* popFields;
  QListWidget* lbFormat;
  QLabel* lbcsv;
  QListWidget* lbTrenn;
  QLineEdit* edOther;
  QCheckBox* cbUseQuotes;
  QCheckBox* cbHeader;
  QPushButton* bnOK;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

 public slots:
  void bnGetFileNameClick();
  void lbFormatClick();
  void lbTrennClick();
  void SelectAll(bool ticked);
  void bnOKClick();

 private:
  void UpdateOK();
  QString chosenName_;  // the name the file chooser gave (it asked about replacing it)
};

// Whether an export may write the file: the open database and the backup folder are refused with
// a German message; an existing file is replaced only when the user says "Ja" (not asked again
// when the file chooser has asked already). `title` is the question's window title, `target` what
// the refusal names.
bool AcceptExportTarget(const QString& fileName, const QString& title, bool replaceAsked = false,
                        TExportTarget target = etExport);

// The search window's "Export": asks with the dialog and writes the hits' chosen columns in the
// chosen form. The written file is named with its whole path; a failed write or a cut-off file
// is reported.
void ExportSearchHits(const QList<SearchHit>& hits, QWidget* owner);
