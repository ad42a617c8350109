/*
 * Builds the window frame that the import previews have in common and shows their finished tables.
 * A derived class adds its controls to top_, reads ms in FormShow and passes each grid to
 * ShowGrid. Its shown_ flag decides whether the header option triggers a new read.
 */
#include "output/ui/FImportPreview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "output/ui/ImportGrid.h"
#include "platform/UiServices.h"
#include "rtl/Text.h"

TImportPreview::TImportPreview(QWidget* parent) : QDialog(parent) {
  cbIsHeader = new QCheckBox(QStringLiteral("Erste Zeile ist ein Header"), this);
  cbIsHeader->setObjectName(QStringLiteral("cbIsHeader"));
  cbIsHeader->setChecked(true);
  sgPreview = new TImportGridView(this);
  sgPreview->setObjectName(QStringLiteral("sgPreview"));
  lbInfo = new QLabel(this);
  lbInfo->setObjectName(QStringLiteral("lbInfo"));
  lbInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* layout = new QVBoxLayout(this);
  top_ = new QVBoxLayout;
  top_->addWidget(cbIsHeader);
  layout->addLayout(top_);
  layout->addWidget(sgPreview, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lbInfo, 1);
  bottom->addSpacing(16);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  layout->addLayout(bottom);
  setMinimumSize(640, 330);

  // Until FormShow has succeeded there is no table to rebuild, so a toggle is ignored; the derived
  // class then picks up the state of the box in its first read.
  connect(cbIsHeader, &QCheckBox::toggled, this, [this] {
    if (shown_)
      cbIsHeaderClick();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The grid must be set before the columns are sized, as the widths are to fit the new content.
void TImportPreview::ShowGrid(const TImportGrid& grid) {
  sgPreview->SetGrid(grid);
  AutoSizeGridColumns(*sgPreview);
  lbInfo->setText(CountText(grid.RowCount(), QStringLiteral("Zeile"), QStringLiteral("Zeilen")) +
                  QStringLiteral(", ") +
                  CountText(grid.ColCount(), QStringLiteral("Spalte"), QStringLiteral("Spalten")));
}
