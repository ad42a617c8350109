/*
 * Lets the user pick columns, format, separator and file name for a table export, and runs that
 * export for search hits. The dialog writes no export file itself: bnOKClick only validates, and
 * after mrOk the caller reads Options(), FileName() and TickedColumns() from the dialog, as
 * ExportSearchHits does. The format list steers the rest of the form, since it decides which CSV
 * controls are visible and which extension the file name gets. Some choices are kept in the
 * settings file, read at the end of the constructor and written by the destructor.
 * AcceptExportTarget also serves the plain-text export.
 */
#include "output/ui/fExportTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "book/BookingSearch.h"
#include "dialogs/ui/DialogParts.h"
#include "output/BackupRestore.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"
#include "rtl/IniFile.h"
#include "store/HelpTopics.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/data.h"

namespace {

const QString kSection = QStringLiteral("Export");

QListWidget* ChoiceList(const QStringList& items, QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->addItems(items);
  return list;
}

// A stored row outside the list falls back: with 4 entries, 7 or -1 selects the fallback. The
// fallback itself is not checked, so it must be a valid row.
void SelectStored(QListWidget* list, const QString& key, int fallback) {
  const int index = IniReadInteger(kSection, key, fallback);
  list->setCurrentRow(index >= 0 && index < list->count() ? index : fallback);
}

}  // namespace

TF_ExportTable::TF_ExportTable(const QStringList& columns, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("F_ExportTable"));
  setWindowTitle(QStringLiteral("Tabelle exportieren..."));

  edFile = new QLineEdit(this);
  edFile->setObjectName(QStringLiteral("edFile"));
  bnGetFileName = new QPushButton(QStringLiteral("Suchen..."), this);
  bnGetFileName->setObjectName(QStringLiteral("bnGetFileName"));

  lbFields = new QListWidget(this);
  lbFields->setObjectName(QStringLiteral("lbFields"));
  for (const QString& column : columns) {
    auto* item = new QListWidgetItem(column, lbFields);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  lbFields->setContextMenuPolicy(Qt::CustomContextMenu);
  popFields = new QMenu(this);
  popFields->addAction(QStringLiteral("Alle abwählen"), this, [this] { SelectAll(false); });
  popFields->addAction(QStringLiteral("Alle anwählen"), this, [this] { SelectAll(true); });

  lbFormat = ChoiceList(ExportFormatNames(), this, "lbFormat");
  lbTrenn = ChoiceList(ExportSeparatorNames(), this, "lbTrenn");
  edOther = new QLineEdit(this);
  edOther->setObjectName(QStringLiteral("edOther"));
  // A separator is a single character.
  edOther->setMaxLength(1);
  edOther->setToolTip(QStringLiteral("Das Trennzeichen für \"Andere\""));
  edOther->hide();
  cbUseQuotes = new QCheckBox(QStringLiteral("Felder in Anführungszeichen"), this);
  cbUseQuotes->setObjectName(QStringLiteral("cbUseQuotes"));
  cbHeader = new QCheckBox(QStringLiteral("Tabellenkopf (Feldnamen)"), this);
  cbHeader->setObjectName(QStringLiteral("cbHeader"));
  cbHeader->setChecked(true);

  bnOK = new QPushButton(QStringLiteral("OK"), this);
  bnOK->setObjectName(QStringLiteral("bnOK"));
  bnOK->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
  bnHelp->setObjectName(QStringLiteral("bnHelp"));

  auto* file = new QHBoxLayout;
  file->addWidget(BuddyLabel(QStringLiteral("&Dateiname:"), edFile, this));
  file->addWidget(edFile, 1);
  file->addWidget(bnGetFileName);

  lbcsv = BuddyLabel(QStringLiteral("CSV-Feld-&Trennung:"), lbTrenn, this);
  lbcsv->setObjectName(QStringLiteral("lbcsv"));
  auto* csv = new QVBoxLayout;
  csv->addWidget(lbcsv);
  csv->addWidget(lbTrenn, 1);
  csv->addWidget(edOther);
  csv->addWidget(cbUseQuotes);

  auto* choices = new QGridLayout;
  choices->addWidget(BuddyLabel(QStringLiteral("S&palten:"), lbFields, this), 0, 0);
  choices->addWidget(lbFields, 1, 0);
  choices->addWidget(BuddyLabel(QStringLiteral("&Ziel:"), lbFormat, this), 0, 1);
  choices->addWidget(lbFormat, 1, 1);
  choices->addLayout(csv, 0, 2, 2, 1, Qt::AlignTop);
  choices->addWidget(cbHeader, 2, 0, 1, 2);
  choices->setRowStretch(1, 1);
  choices->setColumnStretch(0, 1);
  choices->setColumnStretch(1, 1);
  choices->setColumnStretch(2, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bnHelp);
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  layout->addLayout(file);
  layout->addLayout(choices, 1);
  layout->addLayout(buttons);
  resize(583, 365);

  connect(bnGetFileName, &QPushButton::clicked, this, &TF_ExportTable::bnGetFileNameClick);
  // For a scrolling widget the position is relative to the viewport, so it is mapped from there
  // and not from the list itself.
  connect(lbFields, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popFields->popup(lbFields->viewport()->mapToGlobal(at)); });
  connect(lbFormat, &QListWidget::currentRowChanged, this, &TF_ExportTable::lbFormatClick);
  connect(lbTrenn, &QListWidget::currentRowChanged, this, &TF_ExportTable::lbTrennClick);
  connect(bnOK, &QPushButton::clicked, this, &TF_ExportTable::bnOKClick);
  // Connected only after the columns were ticked above: setCheckState emits itemChanged, and
  // UpdateOK needs bnOK, which did not exist then.
  connect(lbFields, &QListWidget::itemChanged, this, &TF_ExportTable::UpdateOK);
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(bnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopics::Export); });

  // The stored choices; the file name comes after the form, whose rule would change it.
  SelectStored(lbFormat, QStringLiteral("FormatIndex"), efCsv);
  // Called directly as well, so the CSV controls match the format without depending on a change
  // signal.
  lbFormatClick();
  edFile->setText(IniReadString(kSection, QStringLiteral("Filename"), QString()));
  // A ".csv" file is read by German spreadsheets with semicolons; the tabulator would join every
  // row into one cell.
  SelectStored(lbTrenn, QStringLiteral("TrennerIndex"), esSemikolon);
  lbTrennClick();
  UpdateOK();
  edFile->setFocus();
}

// Nothing to export while no column is ticked.
void TF_ExportTable::UpdateOK() {
  bnOK->setEnabled(!TickedColumns().isEmpty());
}

// The name that is finally written: the typed text completed by ExportFileName, so it can differ
// from what the field shows. The target check and the export both have to use this one.
QString TF_ExportTable::FileName() const {
  return ExportFileName(edFile->text(), lbFormat->currentRow(), QvTools().DocumentsDir);
}

// Runs after OK and after cancelling alike, so the last format, separator and typed name are
// remembered either way. The child widgets can still be read here, because QWidget deletes them
// only after this body. Ticked columns, header and quotes are not stored.
TF_ExportTable::~TF_ExportTable() {
  TMemIniFile ini(QvTools().IniPath);
  ini.WriteInteger(kSection, QStringLiteral("FormatIndex"), lbFormat->currentRow());
  ini.WriteInteger(kSection, QStringLiteral("TrennerIndex"), lbTrenn->currentRow());
  ini.WriteString(kSection, QStringLiteral("Filename"), edFile->text());
  SaveSettingsFile(ini);
}

TExportOptions TF_ExportTable::Options() const {
  TExportOptions options;
  options.Format = lbFormat->currentRow();
  options.Header = cbHeader->isChecked();
  // The separator is a null character when "Andere" has no usable entry; bnOKClick stops a CSV
  // export in that case.
  options.Separator = ExportSeparator(lbTrenn->currentRow(), edOther->text());
  options.UseQuotes = cbUseQuotes->isChecked();
  return options;
}

// Returns ascending row numbers, which are positions in the column list given to the constructor:
// three columns with the middle one unticked give 0 and 2.
QList<int> TF_ExportTable::TickedColumns() const {
  QList<int> columns;
  for (int row = 0; row < lbFields->count(); ++row)
    if (lbFields->item(row)->checkState() == Qt::Checked)
      columns << row;
  return columns;
}

void TF_ExportTable::bnGetFileNameClick() {
  const QString fileName =
      Ui().SaveFileName(QStringLiteral("Exportdatei"), edFile->text(),
                        QStringLiteral("csv, rtf, doc, xls, html (*.csv *.rtf *.doc *.xls *.html)"));
  if (!fileName.isEmpty()) {
    edFile->setText(fileName);
    // The chooser asked about this name only; the form's extension may make it another file.
    chosenName_ = fileName;
  }
}

// The field for an own separator needs both conditions, so changes of format and of separator both
// lead here.
void TF_ExportTable::lbTrennClick() {
  edOther->setVisible(lbFormat->currentRow() == efCsv && lbTrenn->currentRow() == esAndere);
}

// Brings the form in line with the format. lbTrennClick is called too because edOther depends on
// the format as well.
void TF_ExportTable::lbFormatClick() {
  const bool csv = lbFormat->currentRow() == efCsv;
  // The casts give the list one common element type, which the braces need.
  for (QWidget* option :
       {static_cast<QWidget*>(lbcsv), static_cast<QWidget*>(lbTrenn), static_cast<QWidget*>(cbUseQuotes)})
    option->setVisible(csv);
  lbTrennClick();
  // An empty field stays empty instead of turning into a bare extension. Otherwise the text is
  // rewritten, so a name picked in the file chooser may no longer equal chosenName_ and is then
  // asked about again.
  if (!edFile->text().isEmpty())
    edFile->setText(WithExportExtension(edFile->text(), lbFormat->currentRow()));
}

// Each item that changes emits itemChanged, so UpdateOK switches the OK button along the way.
void TF_ExportTable::SelectAll(bool ticked) {
  for (int row = 0; row < lbFields->count(); ++row)
    lbFields->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Checks the input in order and closes with mrOk only when everything holds. The question about
// replacing a file comes last, so the user is not asked it while the separator is still missing.
void TF_ExportTable::bnOKClick() {
  if (TickedColumns().isEmpty())
    return;
  if (lbFormat->currentRow() == efCsv && Options().Separator.isNull()) {
    Ui().ShowMessage(
        edOther->text().startsWith(u'"')
            ? QStringLiteral("Das Anführungszeichen kann nicht Trennzeichen sein. Bitte geben Sie "
                             "ein anderes Trennzeichen für \"Andere\" ein.")
            : QStringLiteral("Bitte geben Sie das Trennzeichen für \"Andere\" ein."));
    edOther->setFocus();
    return;
  }
  // The replace question is skipped only if the final name is exactly the one the file chooser
  // returned.
  if (!AcceptExportTarget(FileName(), QStringLiteral("Exportieren"), FileName() == chosenName_)) {
    edFile->setFocus();
    return;
  }
  done(mrOk);
}

// Decides whether fileName may be written and tells the user when it may not. replaceAsked drops
// only the replace question; the refusal test runs in every case.
bool AcceptExportTarget(const QString& fileName, const QString& title, bool replaceAsked,
                        TExportTarget target) {
  const TDataState& d = Data();
  // Without an open table in TF, the name in KontoFileName is used. An empty result means there is
  // no objection.
  const QString refused = RefusedExportTarget(fileName, d.TF ? d.TF->Filename : d.KontoFileName,
                                              BackupFolder(d.BackupPath, QvTools().ProgDataDir), target);
  if (!refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return false;
  }
  return replaceAsked || MayReplaceFile(fileName, title);
}

// Runs the dialog and the export in one go. The dialog lives until the function returns, so its
// settings are written after the export.
void ExportSearchHits(const QList<SearchHit>& hits, QWidget* owner) {
  QStringList columns = SearchColumnTitles();
  // Only the last title is dropped, so the ticked rows still match the positions in
  // SearchColumnTitles.
  columns.removeLast();  // the untitled split mark
  TF_ExportTable dialog(columns, owner);
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  const TExportOptions options = dialog.Options();
  const QString fileName = dialog.FileName();
  QString notice;
  QString error;
  {
    // The block ends the busy cursor before a message box opens.
    const TBusyCursor busy;
    // A notice filled in here is shown only after a successful write; an error replaces it.
    const QByteArray bytes = ExportHitsBytes(hits, dialog.TickedColumns(), options, &notice);
    error = WriteExportFile(fileName, bytes);
  }
  if (!error.isEmpty())
    Ui().ShowMessage(error);
  else
    Ui().ShowMessage(ExportDoneText(fileName) +
                     (notice.isEmpty() ? QString() : QStringLiteral("\n\n") + notice));
}
