#pragma once
// The frame the main window's list pages share: a grey title bar, the action column on the left
// (its own title "   Aktionen" and flat buttons) and, on the right, a header bar over the list.

#include <QColor>
#include <QFont>
#include <QStackedWidget>
#include <QString>
#include <QStyle>
#include <QVBoxLayout>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

struct TPageFrame {
  QFrame* actions;
  QVBoxLayout* actionLayout;  // the buttons go here
  QVBoxLayout* listLayout;    // the list goes below the header
  QHBoxLayout* headerLayout;  // the header bar; controls may follow it
};

// A bold bar of one colour with its text.
QLabel* PageBar(const QString& text, const QColor& background, const QColor& foreground, QWidget* parent);
// Builds the frame into `page`; `headerLabel` (may be nullptr) receives the header bar.
TPageFrame BuildPage(QWidget* page, const QString& title, const QString& header, QLabel** headerLabel);
QPushButton* ActionButton(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& text,
                          QStyle::StandardPixmap icon);
// Closes the action column: the buttons stay at the top, the column keeps its width.
void FinishActions(QFrame* actions, QVBoxLayout* layout);

// The lists' font.
QFont ListFont(const QWidget* widget);

// Puts a new panel into the (empty) notebook page of that name; nullptr when there is none.
template <typename Panel>
Panel* EmbedPanel(QStackedWidget* notebook, const QString& page) {
  for (int i = 0; i < notebook->count(); ++i)
    if (notebook->widget(i)->objectName() == page) {
      QWidget* host = notebook->widget(i);
      auto* layout = new QVBoxLayout(host);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* panel = new Panel(host);
      layout->addWidget(panel);
      return panel;
    }
  return nullptr;
}
