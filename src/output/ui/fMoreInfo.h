#pragma once
// A list of properties and their values (the caller adds the rows and may set the caption). The
// context menu of the list shows the folder a value names.

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

class Tf_MoreInfo : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_MoreInfo(QWidget* parent = nullptr);

  // Appends one row.
  void AddRow(const QString& name, const QString& value);

  QTableWidget* ve;
  QMenu* PopFolder;
  QAction* Verzeichnisanzeigen1;
  QLabel* lblInfo;
  QPushButton* bnOK;

 public slots:
  // Opens the folder of the current row's value (the folder of a file it names); nothing when it
  // names neither.
  void Verzeichnisanzeigen1Click();
};
