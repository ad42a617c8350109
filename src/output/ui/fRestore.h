#pragma once
// The restore window: lists the automatic backup's copies of a database, newest first, and puts a
// chosen copy in place of the database. The main window lends its close and open commands: the
// chosen copy is read first, then the open database is closed (and so saved); the file being
// replaced is kept beside it under a dated name, and put back when the restored one does not open.

#include <QDialog>
#include <QList>
#include <functional>

#include "output/BackupRestore.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

// What the restore needs of the main window.
struct TRestoreHost {
  std::function<QString()> OpenFileName;  // the open database; empty when none
  std::function<bool()> CloseDatabase;    // true when none is open afterwards
  // true when it opened; password: the file's when known, else asked for when it needs one
  std::function<bool(const QString& fileName, const QString& password)> OpenDatabase;
  std::function<QString()> ChooseFile;  // a database file chosen by the user, or empty
};

class Tf_Restore : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_Restore(TRestoreHost host, QWidget* parent = nullptr);

  QWidget* pnHeader;
  QRadioButton* rbAktFile;
  QRadioButton* rbOther;
  QLineEdit* edName;
  QPushButton* bnBrowse;
  QLabel* lbSizeInfo;
  QPushButton* bnFindBackupFiles;
  QTableWidget* sgFiles;
  QLabel* lbPathInfo;
  QMenu* PopRestore;
  QPushButton* bnRestore;
  QPushButton* bnClose;
  QPushButton* bnHelpRestoreFile;

  // The copies found by the last search, newest first, in the grid's row order.
  QList<TFileInfo> Copies;

  void done(int result) override;
  void reject() override;

 public slots:
  void bnBrowseClick();
  void bnFindBackupFilesClick();
  void sgFilesClick();
  void bnRestoreClick();
  void Eigenschaften1Click();
  void Dateilschen1Click();
  void bnHelpRestoreFileClick();

 private:
  void BuildLayout();
  void FormCreate();
  void FillGrid();
  const TFileInfo* SelectedCopy() const;
  QString BackupFolderInUse() const;

  TRestoreHost host_;
};
