#pragma once
// The about box: the program's icon and name, the operating system, the build label and the
// maker's contact lines; a click on the maker's web address opens it.

#include <QDialog>

class QLabel;
class QPushButton;

class Tf_About : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_About(QWidget* parent = nullptr);

  QLabel* imgIcon;
  QLabel* ProductName;
  QLabel* lbOS;
  QLabel* lbBuild;
  QLabel* lbHomepage;  // the maker's web address
  QPushButton* OKButton;

 public slots:
  void lbHomepageClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
};
