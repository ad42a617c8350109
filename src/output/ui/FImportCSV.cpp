/*
 * Turns the lines of a delimited text file into the preview table. FormShow splits ms into lines_
 * once and looks for the separator; from then on each change of separator or header option parses
 * lines_ again without touching ms. Every route ends in ProcessTabDelimitedFile, which hands a
 * finished grid to the base class's ShowGrid. The base class passes on changes of the header
 * option only once shown_ is set, so FormShow has to succeed first.
 */
#include "output/ui/FImportCSV.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "output/ui/ImportGrid.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"

TF_ImportCSV::TF_ImportCSV(QWidget* parent) : TImportPreview(parent) {
  setObjectName(QStringLiteral("F_ImportCSV"));
  setWindowTitle(QStringLiteral("Importieren von csv-Datei..."));
  gpbDelimited = new QGroupBox(QStringLiteral("Trennzeichen"), this);
  gpbDelimited->setObjectName(QStringLiteral("gpbDelimited"));
  // All buttons get gpbDelimited as parent, because Qt makes radio buttons with the same parent
  // exclude each other.
  auto radio = [this](const char* name, const QString& caption) {
    auto* button = new QRadioButton(caption, gpbDelimited);
    button->setObjectName(QString::fromLatin1(name));
    return button;
  };
  rdbAutomatic = radio("rdbAutomatic", QStringLiteral("Automatisch"));
  rdbAutomatic->setChecked(true);
  rdbDel1 = radio("rdbDel1", QStringLiteral("( ; )"));
  rdbDel3 = radio("rdbDel3", QStringLiteral("( , )"));
  rdbDel2 = radio("rdbDel2", QStringLiteral("( Tabulator )"));
  rdbDel5 = radio("rdbDel5", QStringLiteral("Benutzer"));
  txtCustom = new QLineEdit(gpbDelimited);
  txtCustom->setObjectName(QStringLiteral("txtCustom"));
  txtCustom->setMaxLength(1);
  txtCustom->setFixedWidth(32);
  txtCustom->setEnabled(false);
  auto* row = new QHBoxLayout(gpbDelimited);
  for (QWidget* w :
       std::initializer_list<QWidget*>{rdbAutomatic, rdbDel1, rdbDel3, rdbDel2, rdbDel5, txtCustom})
    row->addWidget(w);
  row->addStretch();
  top_->insertWidget(0, gpbDelimited);
  resize(836, 422);

  connect(rdbAutomatic, &QRadioButton::clicked, this, &TF_ImportCSV::rdbAutomaticClick);
  connect(rdbDel1, &QRadioButton::clicked, this, &TF_ImportCSV::rdbDel1Click);
  connect(rdbDel3, &QRadioButton::clicked, this, &TF_ImportCSV::rdbDel3Click);
  connect(rdbDel2, &QRadioButton::clicked, this, &TF_ImportCSV::rdbDel2Click);
  connect(rdbDel5, &QRadioButton::clicked, this, &TF_ImportCSV::rdbDel5Click);
  // The user's character can be typed while "Benutzer" is chosen, and is used as soon as it is.
  connect(rdbDel5, &QRadioButton::toggled, txtCustom, &QLineEdit::setEnabled);
  // While another separator is chosen, typing here must not disturb the preview.
  connect(txtCustom, &QLineEdit::textChanged, this, [this] {
    if (rdbDel5->isChecked())
      rdbDel5Click();
  });
}

bool TF_ImportCSV::FormShow() {
  // The inner block ends the busy cursor before a message can appear.
  QChar separator;
  {
    TBusyCursor busy;
    lines_ = ImportTextLines(ms);
    separator = DetectImportSeparator(lines_);
  }
  if (lines_.isEmpty()) {
    Ui().ShowMessage(ImportEmptyFileError);
    return false;
  }
  // setChecked does not emit clicked, so this does not start a second read; the table is built by
  // the call below.
  rdbAutomatic->setChecked(true);
  if (!ProcessTabDelimitedFile(separator))
    return false;
  shown_ = true;
  return true;
}

void TF_ImportCSV::rdbAutomaticClick() {
  if (lines_.isEmpty())
    return;
  QChar separator;
  {
    TBusyCursor busy;
    separator = DetectImportSeparator(lines_);
  }
  ProcessTabDelimitedFile(separator);
}

void TF_ImportCSV::rdbDel5Click() {
  // Without a character there is nothing to split at, so the previous table stays until one is
  // typed.
  if (!txtCustom->text().isEmpty())
    ProcessTabDelimitedFile(txtCustom->text().at(0));
}

// On failure ShowGrid is not reached, so the preview keeps the table it had before.
bool TF_ImportCSV::ProcessTabDelimitedFile(QChar separator) {
  {
    TBusyCursor busy;
    TImportGrid grid;
    if (ReadDelimitedLines(grid, lines_, separator, cbIsHeader->isChecked())) {
      ShowGrid(grid);
      return true;
    }
  }
  Ui().ShowMessage(ImportTooLargeError);
  return false;
}

// Parses again with the separator that is chosen now, since the header option changes how the
// first line is used.
void TF_ImportCSV::cbIsHeaderClick() {
  if (rdbDel1->isChecked())
    rdbDel1Click();
  else if (rdbDel3->isChecked())
    rdbDel3Click();
  else if (rdbDel2->isChecked())
    rdbDel2Click();
  else if (rdbDel5->isChecked())
    rdbDel5Click();
  else
    rdbAutomaticClick();
}
