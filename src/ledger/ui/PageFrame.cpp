/*
 * Builds the common frame of the list pages from plain Qt widgets and layouts. A page calls
 * BuildPage first, adds its buttons with ActionButton to the returned action layout, closes that
 * column with FinishActions and puts its list into the list layout. The widgets get Qt parents, so
 * the page deletes them.
 */
#include "ledger/ui/PageFrame.h"

#include <QWidget>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

QLabel* PageBar(const QString& text, const QColor& background, const QColor& foreground, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Without this a label does not paint the palette's Window colour, and the bar would have no
  // background of its own.
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, background);
  pal.setColor(QPalette::WindowText, foreground);
  label->setPalette(pal);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setMinimumHeight(26);
  label->setContentsMargins(6, 0, 6, 0);
  return label;
}

TPageFrame BuildPage(QWidget* page, const QString& title, const QString& header, QLabel** headerLabel) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(PageBar(title, QColor(0x80, 0x80, 0x80), Qt::white, page));
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);

  auto* actions = new QFrame(page);
  actions->setFrameShape(QFrame::StyledPanel);
  auto* actionLayout = new QVBoxLayout(actions);
  QLabel* actionTitle = PageBar(QStringLiteral("   Aktionen"), QColor(0xC0, 0xC0, 0xC0), Qt::black, actions);
  actionLayout->addWidget(actionTitle);
  body->addWidget(actions);

  auto* listLayout = new QVBoxLayout;
  listLayout->setSpacing(0);
  auto* headerLayout = new QHBoxLayout;
  headerLayout->setSpacing(0);
  QLabel* headerBar = PageBar(header, QColor(0xC0, 0xC0, 0xC0), Qt::black, page);
  headerLayout->addWidget(headerBar, 1);
  listLayout->addLayout(headerLayout);
  body->addLayout(listLayout, 1);
  if (headerLabel)
    *headerLabel = headerBar;
  // The caller gets the inner layouts, since the title bar and the outer arrangement are settled
  // here.
  return {actions, actionLayout, listLayout, headerLayout};
}

QPushButton* ActionButton(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& text,
                          QStyle::StandardPixmap icon) {
  auto* button = new QPushButton(parent->style()->standardIcon(icon), text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
  layout->addWidget(button);
  return button;
}

// Call this after the last button: a later one would land below the stretch and would not count
// for the width. A column that needs 170 pixels becomes 190 wide, one that needs 230 keeps 230.
void FinishActions(QFrame* actions, QVBoxLayout* layout) {
  layout->addStretch();
  actions->setFixedWidth(std::max(190, actions->sizeHint().width()));
}

QFont ListFont(const QWidget* widget) {
  QFont font = widget->font();
  font.setFamily(QStringLiteral("Arial"));
  // A size in pixels keeps the text independent of the screen's font resolution.
  font.setPixelSize(12);
  return font;
}
