#pragma once
// The frame the main window's management pages share: a grey title bar on top, the action column
// on the left ("   Aktionen" and flat buttons), and on the right a header bar above the list.

#include <QStackedWidget>
#include <QString>
#include <QStyle>
#include <QVBoxLayout>

class QColor;
class QFont;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

struct PageFrame {
  QFrame* actions;
  QVBoxLayout* actionLayout;
  QVBoxLayout* listLayout;
  QHBoxLayout* headerLayout;
};

// A bold bar with that text and colours.
QLabel* Bar(const QString& text, const QColor& background, const QColor& foreground, QWidget* parent);
// The lists' font.
QFont ListFont(const QWidget* widget);
// Builds the frame into `page`; the header bar (caption `header`) is returned in headerLabel.
PageFrame BuildPage(QWidget* page, const QString& title, const QString& header, QLabel** headerLabel);
QPushButton* ActionButton(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& text,
                          QStyle::StandardPixmap icon);
// Closes the action column and fixes its width.
void FinishActions(QFrame* actions, QVBoxLayout* layout);
// A list over TSortedTableModel: whole rows selected one at a time, not editable, rows of the
// list's height, no row header.
void SetUpListView(QTableView* view);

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
