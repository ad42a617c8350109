/*
 * Lets the user edit the program's options and stores them in the settings file and in Data().
 * CreateControls() builds the pages and connects the signals; FormCreate() then fills the
 * controls, and selecting the last used page there already runs lbContentClick(). The controls
 * hold the edits until bnOKClick() collects them in an OptionsSettings, has the two folders
 * checked and saves. Whichever way the dialog closes, done() stores the name of the selected page.
 */
#include "output/ui/formopt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "dialogs/ui/NavyNote.h"
#include "platform/UiServices.h"
#include "rtl/IniFile.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/data.h"

namespace {
QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Starts from the label's own font, so family and size stay as they are and just the weight
  // changes.
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// A check box with its note indented below it.
void AddOption(QVBoxLayout* page, QCheckBox* box, const QString& note) {
  page->addWidget(box);
  // The note gets the box's parent, so both sit on the same page.
  auto* noteLabel = NavyNote(note, box->parentWidget());
  noteLabel->setContentsMargins(22, 0, 0, 8);
  page->addWidget(noteLabel);
}
}  // namespace

Tfrm_Options::Tfrm_Options(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_Options"));
  setWindowTitle(QStringLiteral("Optionen..."));
  CreateControls();
  FormCreate();
}

// The object name is the key by which FormCreate() and lbContentClick() find the page again. A
// renamed page is no longer found unless OptionPageName() yields the new name for its list entry.
QWidget* Tfrm_Options::AddPage(const QString& name) {
  auto* page = new QWidget(nbPages);
  page->setObjectName(name);
  nbPages->addWidget(page);
  return page;
}

void Tfrm_Options::CreateControls() {
  resize(766, 491);
  lbHeading = Heading(QStringLiteral("  Register "), this);
  lbContent = new QListWidget(this);
  lbContent->setObjectName(QStringLiteral("lbContent"));
  lbContent->setFixedWidth(170);
  nbPages = new QStackedWidget(this);
  nbPages->setObjectName(QStringLiteral("nbPages"));

  QWidget* general = AddPage(QStringLiteral("Allgemein"));
  auto* generalLayout = new QVBoxLayout(general);
  generalLayout->addWidget(Heading(QStringLiteral("Darstellung"), general));
  cbShowEmpf = new QCheckBox(QStringLiteral("Empfänger in Buchungsliste anzeigen"), general);
  AddOption(generalLayout, cbShowEmpf,
            QStringLiteral("Deaktivieren Sie diese Option, wenn Sie mehr Platz in der Buchungsansicht für "
                           "andere Felder benötigen."));
  cbAutoFill = new QCheckBox(QStringLiteral("Automatische Ausfüllvorschläge"), general);
  AddOption(generalLayout, cbAutoFill,
            QStringLiteral("Der Buchungstext wird bei der Eingabe aus früheren Buchungen ergänzt. Wenn Sie "
                           "das nicht wünschen, schalten Sie es hier ab."));
  generalLayout->addStretch();

  QWidget* backup = AddPage(QStringLiteral("Datensicherung"));
  auto* backupLayout = new QVBoxLayout(backup);
  backupLayout->addWidget(Heading(QStringLiteral("Datensicherungsverzeichnis"), backup));
  edBackup = new QLineEdit(backup);
  bnBackup = new QPushButton(QStringLiteral("Suchen..."), backup);
  bnSetStdBackup = new QPushButton(QStringLiteral("Standard"), backup);
  auto* backupRow = new QHBoxLayout;
  backupRow->addWidget(edBackup, 1);
  backupRow->addWidget(bnBackup);
  backupRow->addWidget(bnSetStdBackup);
  backupLayout->addLayout(backupRow);
  auto* backupNote =
      NavyNote(QStringLiteral("Bleibt der Eintrag leer, werden die Sicherungskopien im "
                              "Unterordner \"TalliboBackup\" des Programmdatenordners abgelegt."),
               backup);
  backupNote->setContentsMargins(0, 0, 0, 12);
  backupLayout->addWidget(backupNote);
  cb7Days = new QCheckBox(QStringLiteral("\"7 Tage\" Backup aktivieren"), backup);
  AddOption(backupLayout, cb7Days,
            QStringLiteral("An jedem Arbeitstag wird eine Kopie der Datei angelegt. Die Kopie des achten "
                           "Tages ersetzt die des ersten und so fort."));
  cb24Hours = new QCheckBox(QStringLiteral("\"24 Stunden\" Backup aktivieren"), backup);
  AddOption(backupLayout, cb24Hours,
            QStringLiteral("In jeder Arbeitsstunde wird eine Kopie der Datei angelegt. Die Kopie der "
                           "25. Stunde ersetzt die der ersten und so fort."));
  backupLayout->addStretch();

  QWidget* folder = AddPage(QStringLiteral("Datenverzeichnis"));
  auto* folderLayout = new QVBoxLayout(folder);
  rEigeneDateien = new QRadioButton(QStringLiteral("Im Systemordner \"Dokumente\""), folder);
  edEigeneDateien = new QLineEdit(folder);
  edEigeneDateien->setReadOnly(true);
  rFreieWahl = new QRadioButton(QStringLiteral("Freie Verzeichnisauswahl"), folder);
  edFreieWahl = new QLineEdit(folder);
  bnSelect = new QPushButton(QStringLiteral("Auswählen..."), folder);
  // The group makes the two choices exclusive, which is why bnOKClick() needs to ask just one of
  // them.
  auto* folderGroup = new QButtonGroup(folder);
  folderGroup->addButton(rEigeneDateien);
  folderGroup->addButton(rFreieWahl);
  folderLayout->addWidget(rEigeneDateien);
  edEigeneDateien->setContentsMargins(22, 0, 0, 8);
  folderLayout->addWidget(edEigeneDateien);
  folderLayout->addWidget(rFreieWahl);
  auto* freeRow = new QHBoxLayout;
  freeRow->setContentsMargins(22, 0, 0, 8);
  freeRow->addWidget(edFreieWahl, 1);
  freeRow->addWidget(bnSelect);
  folderLayout->addLayout(freeRow);
  folderLayout->addWidget(
      NavyNote(QStringLiteral("Ändern Sie hier bei Bedarf das Standard-Datenverzeichnis"), folder));
  folderLayout->addStretch();

  QWidget* printer = AddPage(QStringLiteral("Drucker"));
  auto* printerLayout = new QVBoxLayout(printer);
  printerLayout->addWidget(Heading(QStringLiteral("Standarddrucker"), printer));
  cbPrinter = new QComboBox(printer);
  printerLayout->addWidget(cbPrinter);
  printerLayout->addWidget(NavyNote(
      QStringLiteral(
          "Bitte wählen Sie hier den Drucker aus, auf dem normalerweise der Ausdruck erfolgen soll."),
      printer));
  printerLayout->addStretch();

  QWidget* start = AddPage(QStringLiteral("Programmstart"));
  auto* startLayout = new QVBoxLayout(start);
  cbGotoFaelligPage = new QCheckBox(
      QStringLiteral("Bei fälligen Zahlungen zur Ansicht \"Fällige Zahlungen\" wechseln"), start);
  AddOption(startLayout, cbGotoFaelligPage,
            QStringLiteral("Sind beim Programmstart Zahlungen fällig, wird nach dem Start die Ansicht der "
                           "anstehenden Zahlungen gezeigt."));
  cbRestoreLastLine =
      new QCheckBox(QStringLiteral("Letzte Zeilenposition in Buchungsliste wiederherstellen"), start);
  startLayout->addWidget(cbRestoreLastLine);
  startLayout->addStretch();

  bnOK = new QPushButton(QStringLiteral("&Ok"), this);
  bnOK->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);

  auto* left = new QVBoxLayout;
  left->addWidget(lbHeading);
  left->addWidget(lbContent, 1);
  auto* body = new QHBoxLayout;
  body->addLayout(left);
  body->addWidget(nbPages, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  // Connected before FormCreate() fills the list, so that restoring the last entry there also
  // switches the page. The signal's row number is dropped; the slot reads the current item itself.
  connect(lbContent, &QListWidget::currentRowChanged, this, &Tfrm_Options::lbContentClick);
  connect(bnSelect, &QPushButton::clicked, this, &Tfrm_Options::bnSelectClick);
  connect(bnBackup, &QPushButton::clicked, this, &Tfrm_Options::bnBackupClick);
  connect(bnSetStdBackup, &QPushButton::clicked, this, &Tfrm_Options::bnSetStdBackupClick);
  connect(bnOK, &QPushButton::clicked, this, &Tfrm_Options::bnOKClick);
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Fills the controls from the data state and the settings file. It relies on the pages and
// connections made by CreateControls().
void Tfrm_Options::FormCreate() {
  const TDataState& data = Data();
  for (const QString& entry : OptionPages()) {
    auto* item = new QListWidgetItem(entry, lbContent);
    // Fixes the row height at 20 pixels; the width of 0 is no limit, since the list lays its rows
    // out itself.
    item->setSizeHint(QSize(0, 20));
  }
  edEigeneDateien->setText(DocumentsDataFolder(QvTools().DocumentsDir));
  // The free edit is filled just when the data folder is not the documents one. Otherwise it stays
  // empty until the user picks or types a folder.
  if (IsDocumentsDataFolder(QvTools().DocumentsDir, data.Datapath)) {
    rEigeneDateien->setChecked(true);
  } else {
    rFreieWahl->setChecked(true);
    edFreieWahl->setText(data.Datapath);
  }

  const TMemIniFile ini(QvTools().IniPath);
  const OptionsSettings o = ReadOptionsSettings(ini, data, QvTools().ProgDataDir);
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  cbPrinter->addItems(printers);
  // A stored printer that is no longer installed gives way to the system's default. With printers
  // A and B, C stored and B as default, the index is 1. Without a default, indexOf() returns -1
  // and the box shows no selection.
  cbPrinter->setCurrentIndex(printers.contains(o.ActivePrinter)
                                 ? printers.indexOf(o.ActivePrinter)
                                 : printers.indexOf(QPrinterInfo::defaultPrinterName()));

  // A stored page that is not offered selects nothing and leaves the printer page showing.
  nbPages->setCurrentWidget(nbPages->findChild<QWidget*>(QStringLiteral("Drucker")));
  // The stored value is the entry's text as shown in the list, so the match has to be exact,
  // including upper and lower case.
  const QList<QListWidgetItem*> last =
      lbContent->findItems(o.LastOption, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (!last.isEmpty())
    lbContent->setCurrentItem(last.first());

  cbShowEmpf->setChecked(o.ShowEmpf);
  cbAutoFill->setChecked(o.AutoFill);
  cbRestoreLastLine->setChecked(o.RestoreLastLine);
  cbGotoFaelligPage->setChecked(o.GotoFaelligPage);
  edBackup->setText(o.BackupPath);
  cb7Days->setChecked(o.SevenDaysBackup);
  cb24Hours->setChecked(o.TwentyfourHourBackup);
}

// Turns the selected entry's text into a page name and shows that page. An entry without a
// matching page leaves the current one showing.
void Tfrm_Options::lbContentClick() {
  const QListWidgetItem* item = lbContent->currentItem();
  if (!item)
    return;
  // The search stops at the stack's direct children, which are the pages, so a control inside a
  // page cannot be taken for one.
  if (auto* page = nbPages->findChild<QWidget*>(OptionPageName(item->text()), Qt::FindDirectChildrenOnly))
    nbPages->setCurrentWidget(page);
}

// The order matters: the data folder is applied first, because the backup folder is checked
// against data.Datapath. The settings are written after both checks, with a refused backup folder
// already replaced.
void Tfrm_Options::bnOKClick() {
  TDataState& data = Data();
  // One settings object is passed to both ApplyDataFolder() and WriteOptionsSettings(), so a
  // single save at the end covers both.
  TMemIniFile ini(QvTools().IniPath);
  OptionsSettings o;
  o.ShowEmpf = cbShowEmpf->isChecked();
  o.AutoFill = cbAutoFill->isChecked();
  o.RestoreLastLine = cbRestoreLastLine->isChecked();
  o.GotoFaelligPage = cbGotoFaelligPage->isChecked();
  o.ActivePrinter = cbPrinter->currentText();
  o.BackupPath = edBackup->text();
  o.SevenDaysBackup = cb7Days->isChecked();
  o.TwentyfourHourBackup = cb24Hours->isChecked();
  const QString folder = rEigeneDateien->isChecked() ? edEigeneDateien->text() : edFreieWahl->text();
  // A failure here is reported but does not stop OK: the other options are still stored and the
  // dialog closes.
  if (!ApplyDataFolder(ini, data, folder))
    Ui().ShowMessage(DataFolderFailedMessage);
  // Checked against the data folder now in use; a refused backup folder stays as it was.
  if (const QString refused = BackupFolderRefusal(
          o.BackupPath, data.BackupPath, data.Datapath, data.TF ? data.TF->Filename : QString(),
          QvTools().ProgDataDir, o.SevenDaysBackup || o.TwentyfourHourBackup);
      !refused.isEmpty()) {
    Ui().ShowMessage(refused);
    // Goes back to the folder in use, so WriteOptionsSettings() below does not store the refused
    // one. The two backup switches keep the state the user chose.
    o.BackupPath = data.BackupPath;
  }
  WriteOptionsSettings(ini, data, o);
  // Saved before done(), which opens the same settings file on its own to add the page name.
  SaveSettingsFile(ini);
  done(mrOk);
}

// QDialog also sends Escape and the window's close button here, through reject(), so the page is
// stored in those cases too.
void Tfrm_Options::done(int result) {
  // Without a selected entry nothing is written, and the page stored earlier stays.
  if (const QListWidgetItem* item = lbContent->currentItem()) {
    TIniFile ini(QvTools().IniPath);
    WriteLastOption(ini, item->text());
  }
  QDialog::done(result);
}

void Tfrm_Options::bnSelectClick() {
  const QString chosen =
      Ui().ExistingDirectory(QStringLiteral("Bitte wählen Sie ein Verzeichnis"), edFreieWahl->text());
  // Cancelling keeps the folder that was in the edit, which still counts as the free choice.
  const QString folder = chosen.isEmpty() ? edFreieWahl->text() : chosen;
  // Happens when the chooser is cancelled and the edit was empty. The radio buttons then stay as
  // they were, so the free choice is not selected without a folder.
  if (folder.isEmpty())
    return;
  // If the edit holds D:/Daten and the chooser is cancelled, folder is D:/Daten again: the text
  // stays the same, but the free choice becomes selected.
  edFreieWahl->setText(folder);
  rFreieWahl->setChecked(true);
}

void Tfrm_Options::bnBackupClick() {
  const QString chosen =
      Ui().ExistingDirectory(QStringLiteral("Bitte wählen Sie ein Verzeichnis"), edBackup->text());
  // Cancelling leaves the typed folder alone. A chosen one is checked later, in bnOKClick().
  if (!chosen.isEmpty())
    edBackup->setText(chosen);
}

// Just fills the edit; the folder takes effect with OK, like a typed one.
void Tfrm_Options::bnSetStdBackupClick() {
  edBackup->setText(StandardBackupFolder(QvTools().ProgDataDir));
}
