// The help pages lead to a command the way the program shows it: a menu path quoted as
// "Menu", "Command" names the menu under which the main window really holds that command.

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "book/LedgerFixture.h"
#include "ledger/ui/fMain.h"
#include "support/HelpPages.h"

using HelpMenuPathsTest = LedgerFixture;

TEST_F(HelpMenuPathsTest, MenuPathsNameTheMenuThatHoldsTheCommand) {
  Tfrm_Main window;
  QHash<QString, QString> menuOf;  // command -> title of its menu
  for (QAction* top : window.menuBar()->actions())
    if (top->menu())
      for (QAction* command : top->menu()->actions())
        if (!command->isSeparator())
          menuOf.insert(WithoutAccelerator(command->text()), WithoutAccelerator(top->menu()->title()));
  ASSERT_EQ(menuOf.value("Wiederherstellen..."), "Ablage");

  static const QRegularExpression path(QStringLiteral(R"re("([^"<>]+)", "([^"<>]+)")re"));
  int paths = 0;
  for (const HelpSourcePage& page : HelpSourcePages())
    for (auto match = path.globalMatch(page.Html); match.hasNext();) {
      const auto found = match.next();
      const QString command = found.captured(2);
      // Lists of buttons or choices are quoted the same way; only menu commands are checked.
      if (!menuOf.contains(command))
        continue;
      ++paths;
      EXPECT_EQ(found.captured(1), menuOf.value(command))
          << page.Name.toStdString() << ": \"" << command.toStdString() << "\"";
    }
  EXPECT_GT(paths, 10) << "the help pages were not found";
}
