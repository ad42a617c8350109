#include "dialogs/ui/DialogParts.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

QHBoxLayout* DialogButtonRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(12, 10, 12, 12);
  row->setSpacing(8);
  row->addStretch();
  return row;
}

void StackDialog(QDialog* dialog, QWidget* title, QWidget* body, QHBoxLayout* buttons) {
  auto* line = new QFrame(dialog);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title);
  layout->addWidget(body, 1);
  layout->addWidget(line);
  layout->addLayout(buttons);
}
