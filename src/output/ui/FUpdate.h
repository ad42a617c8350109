#pragma once
// The update window "Update-Prüfung...": the running and the offered version with its
// description, a manual check, the download of the new disk image into the Downloads folder
// (saved only, never opened), and the settings of the automatic check. CheckForUpdates is the
// automatic check the main window starts once after it is first shown.

#include <QDialog>
#include <optional>

#include "output/UpdateCheck.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TF_Update : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Update(QWidget* parent = nullptr);

  QTabWidget* TabUpdateCheck;
  QWidget* tsInfo;
  QWidget* tsSettings;
  QLabel* lbVerCurrent;
  QLabel* lbVerAv;
  QPlainTextEdit* mInfo;
  QPushButton* bnDownLoadInstall;
  QPushButton* bnManualCheck;
  QComboBox* cbInterval;
  QComboBox* cbCheckType;
  QPushButton* bnClose;
  QPushButton* bnHelp;
  QLabel* lbDownLoadInfo;

  UpdateProgram Program;
  std::optional<OfferedUpdate> Offered;  // the last check file read

  // Loads and reads the check file; false (with a message when showErrors) when it did not load.
  bool CheckVersionFile(const QString& URL, bool ShowErrors);
  // byUser: started with the button, so failures and the comparison are reported.
  void bnManualCheckClick(bool byUser = true);
  void bnDownLoadInstallClick();
  void cbIntervalCloseUp();
  void cbCheckTypeCloseUp();
  void bnCloseClick();
  void bnHelpClick();

 private:
  void FormCreate();
};

// The fetch every update download uses: HTTPS through Qt Network unless replaced (tests).
const FetchFunction& UpdateFetch();
void InstallUpdateFetch(FetchFunction fetch);  // empty: back to HTTPS

// The automatic check: when due, a silent check; the window is shown only for a wanted newer offer.
void CheckForUpdates(QWidget* owner);
