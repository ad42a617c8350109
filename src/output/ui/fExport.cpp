/*
 * Asks for a file name and a separator and writes the listed bookings as plain text. The
 * constructor only takes over its data and builds the controls; the work is in bnStartClick, which
 * goes from the name through the target check to the writing. A step that fails leaves the dialog
 * open for another try, and only a written file closes it with mrOk.
 */
#include "output/ui/fExport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/ui/DialogParts.h"
#include "output/PlainTextExport.h"
#include "output/TableExport.h"
#include "output/ui/fExportTable.h"
#include "platform/UiServices.h"
#include "store/data.h"

// The table is kept as a reference and must outlive the dialog. The record indexes are the
// dialog's own list and must still fit the table when the export starts.
Tf_Export::Tf_Export(const TCSVTableList& table, QList<int> records, QWidget* parent)
    : QDialog(parent), table_(table), records_(std::move(records)) {
  setObjectName(QStringLiteral("f_Export"));
  setWindowTitle(QStringLiteral("Datensätze exportieren..."));

  edFile = new QLineEdit(this);
  edFile->setObjectName(QStringLiteral("edFile"));
  rbSemi = new QRadioButton(QStringLiteral("&Semikolon"), this);
  rbSemi->setObjectName(QStringLiteral("rbSemi"));
  rbTab = new QRadioButton(QStringLiteral("&Tabulator"), this);
  rbTab->setObjectName(QStringLiteral("rbTab"));
  rbTab->setChecked(true);
  bnStart = new QPushButton(QStringLiteral("Starten"), this);
  bnStart->setObjectName(QStringLiteral("bnStart"));
  bnStart->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));

  auto* separator = new QGroupBox(QStringLiteral("Trennung der Datensätze durch:"), this);
  // The layout moves both radio buttons into the group box; as siblings there they exclude each
  // other.
  auto* radios = new QHBoxLayout(separator);
  radios->addWidget(rbSemi);
  radios->addWidget(rbTab);
  radios->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnStart);
  buttons->addWidget(bnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(BuddyLabel(QStringLiteral("&Dateiname:"), edFile, this));
  layout->addWidget(edFile);
  layout->addSpacing(6);
  layout->addWidget(separator);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(349, 193);

  connect(bnStart, &QPushButton::clicked, this, &Tf_Export::bnStartClick);
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  edFile->setFocus();
}

void Tf_Export::bnStartClick() {
  const QString fileName = PlainTextFileName(edFile->text(), Data().Datapath);
  if (fileName.isEmpty()) {
    Ui().ShowMessage(PlainTextNoNameText);
    edFile->setFocus();
    return;
  }
  // AcceptExportTarget has already shown its reason or asked its question, so a refusal needs no
  // further message here.
  if (!AcceptExportTarget(fileName, QStringLiteral("Exportieren"))) {
    edFile->setFocus();
    return;
  }
  const QChar separator = rbSemi->isChecked() ? u';' : u'\t';
  // An empty string means the file was written; otherwise it is the message to show.
  const QString error = WriteExportFile(fileName, PlainTextExport(table_, records_, separator));
  if (!error.isEmpty()) {
    Ui().ShowMessage(error);
    return;
  }
  Ui().ShowMessage(ExportDoneText(fileName));
  done(mrOk);
}
