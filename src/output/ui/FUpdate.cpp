/*
 * Builds the update dialog and runs the two network steps behind it, the check and the download.
 * The check reads the check file into Offered, which feeds the labels, the comparison with Program
 * and the decision whether an automatic check shows the window. The download derives its address
 * and target from Program alone and only saves the file. Both steps go through one replaceable
 * fetch function shared by the whole process. CheckForUpdates builds the dialog hidden, runs the
 * same check as the button and shows the dialog only when there is something to offer.
 */
#include "output/ui/FUpdate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/ui/NavyNote.h"
#include "platform/UiServices.h"
#include "platform/ui/HttpFetch.h"
#include "store/HelpTopics.h"
#include "store/Qv_tools.h"

namespace {
// Result code of bnCloseClick; it differs from QDialog's Rejected (0) and Accepted (1).
constexpr int mrClose = 8;

// Holds the current fetch in a function-local static, so it exists from the first call whatever
// the order of static initialisation. InstallUpdateFetch assigns through the returned reference
// and UpdateFetch hands out the same object, so a kept reference sees a later replacement.
FetchFunction& InstalledFetch() {
  static FetchFunction fetch = HttpsGet;
  return fetch;
}

QLabel* Emphasised(const QString& text, QWidget* parent, const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);  // shows what the update server sends: never as markup
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}
}  // namespace

const FetchFunction& UpdateFetch() {
  return InstalledFetch();
}

// An empty function is not stored: HttpsGet takes its place, so users of UpdateFetch need no test.
void InstallUpdateFetch(FetchFunction fetch) {
  InstalledFetch() = fetch ? std::move(fetch) : FetchFunction(HttpsGet);
}

TF_Update::TF_Update(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("F_Update"));
  setWindowTitle(QStringLiteral("Update-Prüfung..."));
  resize(639, 410);
  TabUpdateCheck = new QTabWidget(this);
  tsInfo = new QWidget;
  tsSettings = new QWidget;
  TabUpdateCheck->addTab(tsInfo, QStringLiteral("Information"));
  TabUpdateCheck->addTab(tsSettings, QStringLiteral("Einstellungen"));

  lbVerCurrent = new QLabel(tsInfo);
  lbVerCurrent->setTextFormat(Qt::PlainText);
  lbVerAv = Emphasised(QString(), tsInfo, Qt::red);
  mInfo = new QPlainTextEdit(tsInfo);
  mInfo->setReadOnly(true);
  bnDownLoadInstall = new QPushButton(QStringLiteral("Neue Version laden und installieren"), tsInfo);
  // Stays off until a check file has loaded; CheckForUpdates also reads this state as the sign
  // that its check got through.
  bnDownLoadInstall->setEnabled(false);
  bnManualCheck = new QPushButton(QStringLiteral("Auf Update prüfen"), tsInfo);
  auto* versions = new QFormLayout;
  versions->addRow(QStringLiteral("Aktuelle Version:"), lbVerCurrent);
  versions->addRow(QStringLiteral("Verfügbare Version:"), lbVerAv);
  auto* infoButtons = new QHBoxLayout;
  infoButtons->addWidget(bnManualCheck);
  infoButtons->addStretch();
  infoButtons->addWidget(bnDownLoadInstall);
  auto* info = new QVBoxLayout(tsInfo);
  info->addLayout(versions);
  info->addWidget(new QLabel(QStringLiteral("Beschreibung:"), tsInfo));
  info->addWidget(mInfo, 1);
  info->addLayout(infoButtons);

  cbInterval = new QComboBox(tsSettings);
  cbInterval->addItems({QStringLiteral("Keine (manuell)"), QStringLiteral("1 Tag"), QStringLiteral("7 Tage"),
                        QStringLiteral("30 Tage")});
  cbCheckType = new QComboBox(tsSettings);
  cbCheckType->addItems(
      {QStringLiteral("Immer (Erweiterungen und Korrekturen)"), QStringLiteral("Nur bei Fehlerkorrekturen")});
  auto* settings = new QVBoxLayout(tsSettings);
  auto* intervalRow = new QFormLayout;
  intervalRow->addRow(QStringLiteral("Automatische Update-Prüfung:"), cbInterval);
  settings->addLayout(intervalRow);
  settings->addWidget(
      NavyNote(QStringLiteral("Die Prüfung erfolgt nur beim Programmstart und benötigt eine "
                              "Verbindung zum Internet. Empfohlen wird eine Prüfung alle 7 Tage."),
               tsSettings));
  auto* typeRow = new QFormLayout;
  typeRow->addRow(QStringLiteral("Bei neuer Version informieren:"), cbCheckType);
  settings->addSpacing(12);
  settings->addLayout(typeRow);
  settings->addWidget(
      NavyNote(QStringLiteral("\"Immer\" meldet jede neue Version, auch solche mit neuen "
                              "Funktionen. \"Nur bei Fehlerkorrekturen\" meldet nur Versionen, "
                              "die Fehler beheben."),
               tsSettings));
  settings->addStretch();

  bnClose = new QPushButton(QStringLiteral("&Schließen"), this);
  bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
  lbDownLoadInfo =
      Emphasised(QStringLiteral("Programm wird geladen, bitte einen Moment warten...."), this, Qt::red);
  // Hidden explicitly, or it would appear together with the dialog; bnDownLoadInstallClick shows
  // it while loading.
  lbDownLoadInfo->setVisible(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lbDownLoadInfo);
  buttons->addStretch();
  buttons->addWidget(bnClose);
  buttons->addWidget(bnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabUpdateCheck, 1);
  layout->addLayout(buttons);

  // clicked carries a bool that is false for a plain button. Connected directly, it would arrive
  // as byUser and silence the error messages, hence the lambda.
  connect(bnManualCheck, &QPushButton::clicked, this, [this] { bnManualCheckClick(true); });
  connect(bnDownLoadInstall, &QPushButton::clicked, this, &TF_Update::bnDownLoadInstallClick);
  // activated fires only for a choice made by the user, so the setCurrentIndex calls in FormCreate
  // write nothing back to the settings.
  connect(cbInterval, &QComboBox::activated, this, &TF_Update::cbIntervalCloseUp);
  connect(cbCheckType, &QComboBox::activated, this, &TF_Update::cbCheckTypeCloseUp);
  connect(bnClose, &QPushButton::clicked, this, &TF_Update::bnCloseClick);
  connect(bnHelp, &QPushButton::clicked, this, &TF_Update::bnHelpClick);
  FormCreate();
}

// Fills the widgets from the program data and the stored settings, so it must run after the
// constructor has created them.
void TF_Update::FormCreate() {
  Program = ReadUpdateProgram();
  lbVerCurrent->setText(Program.ProgVersion + " (" + Program.BuildDate + ")");
  cbInterval->setCurrentIndex(IntervalIndex(ReadUpdateInterval()));
  cbCheckType->setCurrentIndex(UpdateTypeIndex(ReadUpdateType()));
}

// True means only that the file loaded. Content that cannot be parsed still returns true but
// leaves Offered empty, and the labels then keep what an earlier check put there, so callers must
// test Offered before using it.
bool TF_Update::CheckVersionFile(const QString& URL, bool ShowErrors) {
  QByteArray content;
  const FetchOutcome outcome = FetchCheckFile(UpdateFetch(), URL, content);
  if (!outcome.Ok) {
    if (ShowErrors)
      Ui().ShowMessage("Konnte Prüfdatei " + URL + " nicht laden\n\n" + outcome.Cause);
    return false;
  }
  Offered = ParseCheckFile(content);
  if (Offered) {
    lbVerAv->setText(Offered->AvailVersion + " (" + Offered->AvailDate + ")");
    mInfo->setPlainText(Offered->AvailInfo);
  }
  return true;
}

void TF_Update::bnManualCheckClick(bool byUser) {
  // A failed load ends here, before the date is written, so it does not count as the last check.
  if (!CheckVersionFile(Program.UpdateCheckURL, byUser))
    return;
  bnDownLoadInstall->setEnabled(true);
  WriteLastCheck(Date());
  // The automatic check runs before the window is shown, so it stops here without a message.
  if (!isVisible())
    return;
  // Three outcomes: no value when nothing was offered or IsNewerVersion gives no answer, otherwise
  // true or false. Testing newer asks for a value, *newer reads it.
  const std::optional<bool> newer = Offered ? IsNewerVersion(*Offered, Program) : std::nullopt;
  if (!newer)
    Ui().ShowMessage(QStringLiteral("Die Prüfdatei enthält keine lesbare Versionsangabe."));
  else if (*newer)
    Ui().ShowMessage(QStringLiteral("Eine neuere Programm-Version liegt vor!"));
  else
    Ui().ShowMessage(QStringLiteral("Ihr Programm ist aktuell!"));
}

// DownloadFile returns only with the outcome, so the notice and the locked controls last for
// exactly that call. Disabling the tab widget also disables the download button inside it, which
// prevents a second start.
void TF_Update::bnDownLoadInstallClick() {
  const QString image = ImageUrl(Program.UpdateCheckURL);
  const QString target = ImageTarget(image);
  lbDownLoadInfo->setVisible(true);
  TabUpdateCheck->setEnabled(false);
  bnClose->setEnabled(false);
  // Paints at once; a repaint left to the event loop might not happen before the download starts.
  repaint();
  const FetchOutcome outcome = DownloadFile(UpdateFetch(), image, target);
  lbDownLoadInfo->setVisible(false);
  TabUpdateCheck->setEnabled(true);
  bnClose->setEnabled(true);
  // The image is only saved: installing it is the user's own step.
  if (outcome.Ok)
    Ui().ShowMessage("Die neue Programm-Version wurde gespeichert:\n" + target +
                     "\n\nBitte beenden Sie das Programm und installieren Sie die neue Version aus dem "
                     "Ordner \"Downloads\".");
  else
    Ui().ShowMessage("Die neue Programm-Version konnte nicht geladen werden.\n\n" + outcome.Cause);
}

// Hands over the row of the list (0 to 3), not a number of days.
void TF_Update::cbIntervalCloseUp() {
  WriteUpdateInterval(cbInterval->currentIndex());
}

void TF_Update::cbCheckTypeCloseUp() {
  WriteUpdateType(cbCheckType->currentIndex());
}

// Stores both choices again before closing. Closing by the title bar skips this, but a changed
// choice has already been stored through its activated signal.
void TF_Update::bnCloseClick() {
  cbIntervalCloseUp();
  cbCheckTypeCloseUp();
  done(mrClose);
}

void TF_Update::bnHelpClick() {
  ShowHelpTopic(HelpTopics::Updates);
}

void CheckForUpdates(QWidget* owner) {
  const int interval = ReadUpdateInterval();
  // Interval 0 turns the automatic check off before a window is built or the network is used.
  if (interval == 0)
    return;
  const QString lastCheck = ReadLastCheck();
  const QString updateType = ReadUpdateType();
  if (!IsUpdateCheckDue(interval, lastCheck, Now()))
    return;
  TF_Update window(owner);
  // The labels are filled by this check, so the dialog is complete if it is shown afterwards.
  window.bnManualCheckClick(false);
  if (!window.bnDownLoadInstall->isEnabled() ||
      !AutomaticOfferShown(window.Offered, window.Program, updateType))
    return;
  window.setWindowTitle(QStringLiteral("Updates verfügbar..."));
  Ui().ExecDialog(window);
}
