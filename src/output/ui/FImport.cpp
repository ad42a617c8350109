/*
 * Leads a bank statement from a file to a table ready for booking. bnChooseFileClick has ReadFile
 * check and load the file, a CSV or Excel preview dialog turns the bytes into a grid, and
 * ApplyImportContext then adapts that grid to the chosen context. The name of that context is kept
 * in appliedContext_, which also tells bnOkClick that a file has been read. RunStatementImport
 * wraps the whole and hands out the grid and the default person only after OK.
 */
#include "output/ui/FImport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "book/ImportContexts.h"
#include "output/ui/FImportCSV.h"
#include "output/ui/FImportXLS.h"
#include "output/ui/ImportGrid.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"
#include "rtl/IniFile.h"
#include "store/HelpTopics.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/data.h"
#include "store/uDT.h"

namespace {

const QString kSection = QStringLiteral("Import");
// Serves both as the first entry of cbPersons and as the test in Result for no person, so both
// must use this one constant.
const QString kKeine = QStringLiteral("Keine");
// Widths in pixels by column; ShowImportGrid gives 85 to columns beyond the end of this table.
constexpr int kDesignWidths[] = {85, 85, 85, 187, 85, 85, 85, 82};

// The stored value is a position, and the list may have become shorter since. With 5 stored and
// three entries in the box, the present selection stays as it is.
void SelectStoredItem(QComboBox* box, const QString& key) {
  const int index = IniReadInteger(kSection, key, 0);
  if (index >= 0 && index < box->count())
    box->setCurrentIndex(index);
}

}  // namespace

TF_Import::TF_Import(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("F_Import"));
  setWindowTitle(QStringLiteral("Buchungen importieren..."));
  setFont(QFont(QStringLiteral("Arial"), 9));

  pnInfo = new QWidget(this);
  pnInfo->setObjectName(QStringLiteral("pnInfo"));
  pnInfo->setAutoFillBackground(true);
  QPalette white = pnInfo->palette();
  white.setColor(QPalette::Window, Qt::white);
  pnInfo->setPalette(white);
  auto* image = new QLabel(pnInfo);
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  // The order matters because the context is applied once, while the file is being read; choosing
  // another one later does not convert the table again.
  lblInfo = new QLabel(
      QStringLiteral("Bitte wählen Sie VOR der Auswahl der Importdatei den Importkontext aus!"), pnInfo);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  QFont bold = lblInfo->font();
  bold.setBold(true);
  lblInfo->setFont(bold);
  lblInfo->setStyleSheet(QStringLiteral("color: #0000ff;"));
  auto* info = new QHBoxLayout(pnInfo);
  info->setContentsMargins(12, 8, 12, 8);
  info->addWidget(image);
  info->addSpacing(8);
  info->addWidget(lblInfo, 1);

  sgImport = new TImportGridView(this);
  sgImport->setObjectName(QStringLiteral("sgImport"));

  cbImport = new QComboBox(this);
  cbImport->setObjectName(QStringLiteral("cbImport"));
  cbImport->addItems(ImportContexts());
  cbPersons = new QComboBox(this);
  cbPersons->setObjectName(QStringLiteral("cbPersons"));
  lbImport = new QLabel(QStringLiteral("Importkontext:"), this);
  lbImport->setBuddy(cbImport);
  lbPersons = new QLabel(QStringLiteral("Standardpersonen-Zuordnung:"), this);
  lbPersons->setBuddy(cbPersons);
  bnChooseFile = new QPushButton(QStringLiteral("Datei wählen..."), this);
  bnChooseFile->setObjectName(QStringLiteral("bnChooseFile"));
  lbFieldsNote = new QLabel(
      QStringLiteral(
          "Bitte achten Sie darauf, dass zumindest die Felder Datum und Betrag (mit Vorzeichen) oder "
          "Ein und Aus in der Datei vorhanden sind; Buchungstext, Empfänger und Kategorie werden "
          "übernommen, wenn es sie gibt. Bei Kontoauszügen deutscher Banken findet der Kontext "
          "„Sonstige“ diese Felder selbst. Wählen Sie vor der Datei den Kontext!"),
      this);
  lbFieldsNote->setObjectName(QStringLiteral("lbFieldsNote"));
  lbFieldsNote->setWordWrap(true);
  lbFieldsNote->setFrameShape(QFrame::StyledPanel);
  lbFieldsNote->setFrameShadow(QFrame::Sunken);
  lbFieldsNote->setMargin(6);
  bnOk = new QPushButton(QStringLiteral("OK"), this);
  bnOk->setObjectName(QStringLiteral("bnOk"));
  bnOk->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
  bnHelp->setObjectName(QStringLiteral("bnHelp"));

  auto* choices = new QGridLayout;
  choices->addWidget(lbImport, 0, 0);
  choices->addWidget(cbImport, 0, 1);
  choices->addWidget(lbPersons, 1, 0);
  choices->addWidget(cbPersons, 1, 1);
  choices->addWidget(bnChooseFile, 2, 1, Qt::AlignLeft);
  choices->setColumnMinimumWidth(1, 200);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(bnOk);
  buttons->addWidget(bnCancel);
  buttons->addWidget(bnHelp);
  buttons->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(12, 8, 12, 12);
  bottom->addLayout(choices);
  bottom->addSpacing(12);
  bottom->addWidget(lbFieldsNote, 1);
  bottom->addSpacing(12);
  bottom->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnInfo);
  auto* gridBox = new QVBoxLayout;
  gridBox->setContentsMargins(12, 8, 12, 0);
  gridBox->addWidget(sgImport);
  layout->addLayout(gridBox, 1);
  layout->addLayout(bottom);
  resize(817, 505);

  connect(bnChooseFile, &QPushButton::clicked, this, &TF_Import::bnChooseFileClick);
  connect(bnOk, &QPushButton::clicked, this, &TF_Import::bnOkClick);
  // Leaves without writing the settings, unlike bnOkClick.
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(bnHelp, &QPushButton::clicked, this, &TF_Import::bnHelpClick);
  // Comes last, since it fills the boxes and the grid created above.
  FormCreate();
}

void TF_Import::FormCreate() {
  cbPersons->addItem(kKeine);
  // Empty parts are skipped, so a separator at the end of the names yields no blank entry.
  cbPersons->addItems(Data().PersonenNamen.split(SepPerson, Qt::SkipEmptyParts));
  cbPersons->setCurrentIndex(0);
  // Both boxes must have their entries by now, or the range check would reject every stored
  // position. For persons, position 0 is "Keine" and the first name is 1.
  SelectStoredItem(cbPersons, QStringLiteral("Persons"));
  SelectStoredItem(cbImport, QStringLiteral("Context"));
  ShowImportGrid(TImportGrid(8, 1));
}

void TF_Import::ShowImportGrid(const TImportGrid& grid) {
  sgImport->SetGrid(grid);
  // Column 3 gets 187, column 8 is past the table and gets 85.
  for (int c = 0; c < grid.ColCount(); ++c)
    sgImport->setColumnWidth(c, c < int(std::size(kDesignWidths)) ? kDesignWidths[c] : 85);
}

// Person keeps its default value when "Keine" is selected. The grid is the one shown, with the
// context already applied.
TImportResult TF_Import::Result() const {
  TImportResult result;
  result.Grid = sgImport->Grid();
  if (cbPersons->currentText() != kKeine)
    result.Person = cbPersons->currentText();
  return result;
}

void TF_Import::bnChooseFileClick() {
  const QString fileName = Ui().OpenFileName(QStringLiteral("Importdatei wählen"), Data().Datapath,
                                             QStringLiteral("CSV-Dateien (*.csv);;Excel-Dateien (*.xls)"));
  // If nothing is chosen, or ReadFile gives up, the method ends before any change: the table and
  // context of an earlier file remain valid for OK.
  if (fileName.isEmpty() || !ReadFile(fileName))
    return;
  TBusyCursor busy;
  TImportGrid grid = sgImport->Grid();
  // Remembered apart from the box, because the user may select another entry afterwards while the
  // table still follows this one.
  appliedContext_ = cbImport->currentText();
  ApplyImportContext(grid, appliedContext_, CurrentYear());
  // The context was applied to a copy, so the view needs the changed grid back before the column
  // widths are measured.
  sgImport->SetGrid(grid);
  // The statement's own texts decide the widths, so the user can check them before OK.
  AutoSizeGridColumns(*sgImport);
}

// Returns true only after the preview was confirmed and its grid taken over. Every false leaves
// sgImport untouched, and the checks made here have shown their message by then. Checks run from
// cheap to costly: opening, size, first bytes, and only then the whole content.
bool TF_Import::ReadFile(const QString& fileName) {
  // Decided from the name alone; the choice of error texts and of the preview dialog follows from
  // it.
  const bool excel = IsExcelImportFile(fileName);
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    Ui().ShowMessage(excel ? ImportExcelError
                           : QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(fileName));
    return false;
  }
  // No statement comes near the limit; a wrong file of gigabytes would be held in memory several
  // times over.
  if (file.size() > MaxImportFileBytes) {
    Ui().ShowMessage(ImportFileTooLargeError);
    return false;
  }
  // A spreadsheet saved by a spreadsheet program (a compound document, an .xlsx archive) is not
  // the plain form the table export writes; its preview would be an empty table. Its beginning
  // tells.
  if (excel && !IsPlainBiffStream(file.peek(kPlainBiffHeaderSize))) {
    // Must be tested with peek, which leaves the read position at the start, so readAll below
    // still delivers the header too.
    Ui().ShowMessage(ImportExcelForeignError);
    return false;
  }
  QByteArray bytes;
  {
    // The inner block ends the busy cursor before the preview opens and waits for the user.
    TBusyCursor busy;
    bytes = file.readAll();
  }
  // Both previews are used through their common base from here on. The pointer deletes the dialog
  // when ReadFile ends, instead of leaving it to the parent until the import window closes.
  std::unique_ptr<TImportPreview> reader;
  if (excel)
    reader = std::make_unique<TF_ImportXLS>(this);
  else
    reader = std::make_unique<TF_ImportCSV>(this);
  reader->setWindowTitle(QStringLiteral("Importiere: ") + fileName);
  // The bytes have to be in place before FormShow, which builds the preview from them.
  reader->ms = bytes;
  // A reader that cannot show the file has said why.
  if (!reader->FormShow())
    return false;
  if (Ui().ExecDialog(*reader) != mrOk)
    return false;
  TBusyCursor busy;
  // Copies the grid while the preview still exists; it is deleted on return.
  ShowImportGrid(reader->sgPreview->Grid());
  return true;
}

void TF_Import::bnOkClick() {
  // Empty as long as no file has gone through bnChooseFileClick, so OK cannot pass on the blank
  // starting table.
  if (appliedContext_.isEmpty()) {
    Ui().ShowMessage(ImportNoFileError);
    return;
  }
  // Rows that cannot become bookings are named in the report afterwards; a table without the
  // columns a booking needs is no statement at all.
  const QString problem = ImportColumnsProblem(sgImport->Grid(), appliedContext_);
  if (!problem.isEmpty()) {
    Ui().ShowMessage(problem);
    return;
  }
  // Both choices are changed in memory and written in one go. This point is reached only after the
  // checks, so a refused OK stores nothing. SelectStoredItem reads the positions back the next
  // time.
  TMemIniFile ini(QvTools().IniPath);
  ini.WriteInteger(kSection, QStringLiteral("Context"), cbImport->currentIndex());
  ini.WriteInteger(kSection, QStringLiteral("Persons"), cbPersons->currentIndex());
  SaveSettingsFile(ini);
  done(mrOk);
}

void TF_Import::bnHelpClick() {
  ShowHelpTopic(HelpTopics::Import);
}

// On cancel the caller's result is left as it was, so it may be used only when true comes back.
bool RunStatementImport(TImportResult& result, QWidget* parent) {
  TF_Import dialog(parent);
  if (Ui().ExecDialog(dialog) != mrOk)
    return false;
  result = dialog.Result();
  return true;
}
