#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>

#include "book/BookingFixture.h"
#include "book/ListColumns.h"
#include "dialogs/ui/Fzeitber.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/ListCellDelegate.h"
#include "ledger/ui/SortHeaderView.h"
#include "ledger/ui/SortedTableModel.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

ScriptedUiServices& TestUi();

namespace {

const QDate kToday(2024, 5, 15);

class BookingListPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StandOn(kToday);
    ResetData();
    konto = MakeKonto({{"1", "10.01.2024", "Gehalt", "Gehalt", "2000", ""},
                       {"2", "05.02.2024", "Miete Februar", "Haus:Miete", "", "1234,5"},
                       {"3", "20.02.2024", "An Sparbuch", "Umbuchung nach:Sparbuch", "", "1000"},
                       {"4", "01.03.2024", "Von Kasse", "Umbuchung von:Kasse", "50", ""},
                       {"5", "14.05.2024", "Urlaub", "Urlaub", "", "900"}});
    panel.resize(1100, 500);
    panel.SetTable(konto.get());
  }

  QStringList Column(const QString& field) const {
    const auto* model = static_cast<const QAbstractItemModel*>(panel.sgBill->model());
    QStringList values;
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->headerData(c, Qt::Horizontal).toString() == field)
        for (int r = 0; r < model->rowCount(); ++r) values << model->index(r, c).data().toString();
    return values;
  }

  void ClickHeader(int column) {
    QHeaderView* header = panel.sghc1;
    const QPoint at(header->sectionViewportPosition(column) + 10, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
  }

  // Shows the panel at that size with its columns laid out.
  void ShowAt(int width, int height) {
    panel.resize(width, height);
    panel.show();
    QApplication::processEvents();
    panel.LayoutColumns();
  }

  // The long category of the column tests as the list shows it.
  static int LongCategoryWidth(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance("Versicherungen : Hausrat- und Glasversicherung der Wohnung");
  }

  std::unique_ptr<TCSVTableList> konto;
  TBookingListPanel panel;
};

TEST_F(BookingListPanelTest, ShowsTheAccountWithBalanceTotalsAndCaptions) {
  EXPECT_EQ(panel.RowCount(), 5);
  EXPECT_EQ(Column("Buchungstext"),
            (QStringList{"Gehalt", "Miete Februar", "An Sparbuch", "Von Kasse", "Urlaub"}));
  EXPECT_EQ(Column("Kategorie")[1], "Haus : Miete");
  EXPECT_EQ(Column("Aus")[1], "1.234,50");
  EXPECT_EQ(Column("Ein")[1], "");
  EXPECT_EQ(Column("Bestand"), (QStringList{"2.000,00", "765,50", "-234,50", "-184,50", "-1.084,50"}));
  EXPECT_EQ(panel.lbBestand->text(), "Saldo (15.05.2024): -1.084,50 €");
  EXPECT_EQ(panel.lbBestand->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(panel.lbBuchung->text(), "Buchungen - Jan 2024 bis Mai 2024");
  EXPECT_EQ(panel.lbInOut->text(), "EIN : 2.050,00 €  /  AUS : 3.134,50 €");
  EXPECT_EQ(Data().CurrentSaldo, TMoney::FromCents(-108450));
  // DownSort: the newest booking is the last row and is selected.
  EXPECT_EQ(panel.SelectedRow(), 4);
  EXPECT_EQ(panel.GetBillDataPos(), 4);
  EXPECT_EQ(panel.PositionText(), " Buchung 5 von 5");

  const QAbstractItemModel* model = panel.sgBill->model();
  EXPECT_TRUE(model->index(2, 4).data(TSortedTableModel::UnderlineRole).toBool());
  EXPECT_FALSE(model->index(3, 4).data(TSortedTableModel::UnderlineRole).toBool());
  EXPECT_TRUE(model->index(2, 8).data(TSortedTableModel::NegativeRole).toBool());
  EXPECT_EQ(TSortHeaderView::SectionText("Bestand"), "Bestand €");
  EXPECT_EQ(TSortHeaderView::SectionText("Kategorie"), "Kategorie");
}

TEST_F(BookingListPanelTest, HeaderClicksFlipOrKeepTheDirection) {
  ClickHeader(1);  // "Datum", the sort field: the direction flips
  EXPECT_EQ(Data().SortBy, "Datum");
  EXPECT_FALSE(Data().DownSort);
  EXPECT_EQ(Column("Buchungstext").front(), "Urlaub");
  EXPECT_EQ(panel.BillRowToIndex(0), 4);
  // The selected booking stays selected.
  EXPECT_EQ(panel.SelectedRow(), 0);
  EXPECT_EQ(panel.GetBillDataPos(), 4);

  ClickHeader(4);  // "Kategorie": new sort field, same direction (descending)
  EXPECT_EQ(Data().SortBy, "Kategorie");
  EXPECT_FALSE(Data().DownSort);
  EXPECT_EQ(Column("Kategorie"), (QStringList{"Urlaub", "Umbuchung von : Kasse", "Umbuchung nach : Sparbuch",
                                              "Haus : Miete", "Gehalt"}));
  EXPECT_EQ(panel.sghc1->SortField(), "Kategorie");
  EXPECT_FALSE(panel.sghc1->DownSort());
  EXPECT_EQ(Data().HeaderClickCol, 4);
}

TEST_F(BookingListPanelTest, PeriodListYearMenuAndFreeRange) {
  panel.dtYear2->setValue(2024);
  panel.lbQuartal->setCurrentIndex(qiJanuar + 1);  // "Februar"
  EXPECT_TRUE(panel.dtYear2->isVisibleTo(&panel));
  EXPECT_EQ(Column("Buchungstext"), (QStringList{"Miete Februar", "An Sparbuch"}));
  EXPECT_EQ(panel.dtQuartal(), "Februar");
  EXPECT_EQ(panel.lbInOut->text(), "EIN : 0,00 €  /  AUS : 2.234,50 €");
  // The balance is that of all bookings.
  EXPECT_EQ(panel.lbBestand->text(), "Saldo (15.05.2024): -1.084,50 €");

  panel.lbQuartal->setCurrentIndex(qiVorjahr);
  EXPECT_EQ(panel.dtYear(), "2023");
  EXPECT_EQ(panel.RowCount(), 0);
  EXPECT_EQ(panel.PositionText(), "");

  TestUi().DialogHandler = [](QDialog& dialog) {
    auto& range = dynamic_cast<Tf_Zeitbereich&>(dialog);
    range.edStart->setDate(QDate(2024, 2, 1));
    range.edEnd->setDate(QDate(2024, 3, 1));
    range.OKBtn->click();
    return range.result();
  };
  panel.lbQuartal->setCurrentIndex(qiZeitraum);
  EXPECT_FALSE(panel.dtYear2->isVisibleTo(&panel));
  EXPECT_EQ(Column("Buchungstext"), (QStringList{"Miete Februar", "An Sparbuch", "Von Kasse"}));
  EXPECT_EQ(panel.lbInOut->text(), "EIN : 50,00 €  /  AUS : 2.234,50 € (Zeitraum: 01.02.2024 - 01.03.2024)");

  // A year from the year menu replaces the free range by all quarters of that year.
  panel.bnCalcTime->click();
  QMenu* menu = panel.PopJahre;
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 9);
  EXPECT_TRUE(menu->actions()[4]->isChecked());
  EXPECT_EQ(menu->actions()[5]->text(), "2024");
  menu->actions()[5]->trigger();
  menu->hide();
  EXPECT_EQ(panel.lbQuartal->currentIndex(), int(qiAlleQuartale));
  EXPECT_TRUE(panel.Period().vonZeitBuchung.isEmpty());
  EXPECT_EQ(panel.RowCount(), 5);

  // A cancelled range goes back to all years.
  TestUi().DialogHandler = nullptr;
  panel.lbQuartal->setCurrentIndex(qiZeitraum);
  EXPECT_EQ(panel.lbQuartal->currentIndex(), int(qiAlleJahre));
  EXPECT_EQ(TestUi().Texts("exec").last(), "Zeitbereich auswählen...");
  EXPECT_EQ(panel.RowCount(), 5);
}

TEST_F(BookingListPanelTest, FilterMatchesValuesAndDoubleClickClearsIt) {
  panel.edFilter->setText("MIETE");
  panel.bnFilter->click();
  EXPECT_EQ(Column("Buchungstext"), QStringList{"Miete Februar"});
  panel.edFilter->setText("4");
  emit panel.edFilter->returnPressed();
  EXPECT_EQ(Column("Buchungstext"),
            (QStringList{"Gehalt", "Miete Februar", "An Sparbuch", "Von Kasse", "Urlaub"}))
      << "the year 2024 is a value of every booking";
  panel.edFilter->setText("1234");
  emit panel.edFilter->returnPressed();
  EXPECT_EQ(Column("Buchungstext"), QStringList{"Miete Februar"});

  const QPoint at(5, 5);
  QMouseEvent click(QEvent::MouseButtonDblClick, at, panel.edFilter->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel.edFilter, &click);
  EXPECT_EQ(panel.edFilter->text(), "");
  EXPECT_EQ(panel.RowCount(), 5);
}

TEST_F(BookingListPanelTest, ChangedBookingsReorderAndKeepTheSelection) {
  panel.SelectRow(1);  // "Miete Februar"
  const QString id = konto->RecordID(konto->DataList[panel.GetBillDataPos()]);
  konto->sfc("Datum", "01.01.2024", panel.GetBillDataPos());
  panel.Refresh();
  EXPECT_EQ(Column("Buchungstext").front(), "Miete Februar");
  EXPECT_EQ(panel.SelectedRow(), 0);
  EXPECT_EQ(konto->RecordID(konto->DataList[panel.GetBillDataPos()]), id);
  EXPECT_EQ(Column("Bestand").front(), "-1.234,50");

  int edited = -1;
  QObject::connect(&panel, &TBookingListPanel::editRequested, [&](int record) { edited = record; });
  emit panel.sgBill->doubleClicked(panel.sgBill->model()->index(0, 2));
  EXPECT_EQ(edited, 0);
}

// The account shown again (after its properties changed) keeps the booking the user worked on
// selected and the list where it was scrolled; another account starts at its newest booking.
TEST_F(BookingListPanelTest, TheAccountShownAgainKeepsTheSelectionAndScrollPosition) {
  for (int k = 0; k < 80; ++k) {
    const int i = konto->AddNewRecord();
    konto->sfc("Beleg", QString::number(10 + k), i);
    konto->sfc("Datum", QDate(2023, 1, 1).addDays(k).toString("dd.MM.yyyy"), i);
    konto->sfc("Buchungstext", QStringLiteral("Einkauf %1").arg(k), i);
    konto->sfc("Aus", "1,00", i);
  }
  ShowAt(900, 300);
  panel.SetTable(konto.get());
  panel.SelectRow(20);
  panel.sgBill->scrollTo(panel.sgBill->model()->index(15, 0), QAbstractItemView::PositionAtTop);
  const int top = panel.TopRow();
  ASSERT_GT(top, 0);
  const QString id = konto->RecordID(konto->DataList[panel.GetBillDataPos()]);

  panel.SetTable(konto.get());
  EXPECT_EQ(konto->RecordID(konto->DataList[panel.GetBillDataPos()]), id);
  EXPECT_EQ(panel.TopRow(), top);

  auto other = MakeKonto({{"1", "01.01.2024", "a", "", "", "1"}, {"2", "02.01.2024", "b", "", "", "1"}});
  panel.SetTable(other.get());
  EXPECT_EQ(panel.SelectedRow(), panel.RowCount() - 1);
  panel.SetTable(konto.get());
}

// The list redoes only what changed, and keeps the account shown before: what it shows after a
// switch back, a new booking or a deletion is what a list built afresh shows, and the selected
// booking stays selected.
TEST_F(BookingListPanelTest, SwitchingBackAndStoringShowWhatAFreshListShows) {
  const auto sameAsFresh = [&](const TRecordLines& linesBefore) {
    auto fresh = MakeKonto({});
    fresh->DataList = linesBefore;
    RefreshBookingList(*fresh, Data().SortBy, panel.Period(), panel.FilterText());
    EXPECT_EQ(konto->DataList.ToQStringList(), fresh->DataList.ToQStringList());
    EXPECT_EQ(Listed(*konto, "Buchungstext"), Listed(*fresh, "Buchungstext"));
    EXPECT_EQ(Listed(*konto, "Bestand"), Listed(*fresh, "Bestand"));
  };
  ASSERT_TRUE(panel.SelectRecord(4));  // "Urlaub"
  const QString urlaub = konto->RecordID(konto->DataList[4]);

  auto other = MakeKonto({{"1", "10.01.2024", "Brot", "Essen", "", "3,5"}});
  panel.SetTable(other.get());
  // A transfer writes its counter-booking into the account left.
  const int counter = konto->AddNewRecord();
  konto->sfc("Datum", "01.01.2024", counter);
  konto->sfc("Buchungstext", "Von Kasse", counter);
  konto->sfc("Ein", "10", counter);
  TRecordLines before = konto->DataList;
  panel.SetTable(konto.get());
  sameAsFresh(before);
  EXPECT_EQ(panel.RowCount(), 6);

  panel.SelectRecord(konto->RecordIndexOfID(urlaub));
  const int added = konto->AddNewRecord();
  konto->sfc("Datum", "02.01.2024", added);
  konto->sfc("Buchungstext", "Bäcker", added);
  konto->sfc("Aus", "4,2", added);
  before = konto->DataList;
  panel.Refresh();
  sameAsFresh(before);
  EXPECT_EQ(konto->RecordID(konto->DataList[panel.GetBillDataPos()]), urlaub);

  konto->DeleteRecord(0);
  before = konto->DataList;
  panel.Refresh();
  sameAsFresh(before);
  EXPECT_EQ(konto->RecordID(konto->DataList[panel.GetBillDataPos()]), urlaub);
}

// With the payee column off, it gets no width and the text columns take its room.
TEST_F(BookingListPanelTest, AHiddenPayeeColumnGivesItsRoomToTheTextColumns) {
  panel.show();
  QApplication::processEvents();
  Data().ShowEmpf = false;
  panel.LayoutColumns();
  EXPECT_EQ(panel.ColumnWidths()[5], 0);
  EXPECT_GT(panel.ColumnWidths()[3], 210);
}

TEST_F(BookingListPanelTest, ColumnsShowTheirTextsWholeWhileTheWindowHasRoom) {
  const QString longCategory = "Versicherungen:Hausrat- und Glasversicherung der Wohnung";
  konto = MakeKonto(
      {{"1", "10.01.2024", "Brot", longCategory, "", "3,5"}, {"2", "11.01.2024", "Milch", "Essen", "", "1"}});
  panel.SetTable(konto.get());
  ShowAt(1300, 500);
  const QFontMetrics metrics(panel.sgBill->font());
  const int category = LongCategoryWidth(metrics);
  EXPECT_GE(panel.ColumnWidths()[4], category + 3) << "the category is not cut";
  int total = 0;
  for (int w : panel.ColumnWidths()) total += w;
  EXPECT_LE(total, panel.sgBill->viewport()->width() + 2) << "and the list still fits the window";

  // A narrow window cuts the long text, never the short one beside it.
  panel.resize(760, 500);
  QApplication::processEvents();
  panel.LayoutColumns();
  EXPECT_LT(panel.ColumnWidths()[4], category + 3);
  EXPECT_GE(panel.ColumnWidths()[3], metrics.horizontalAdvance("Milch") + 3);
}

// The texts are measured when the account is shown; a refresh after a booking changed widens a
// column to the changed text in sight and every amount column to its widest value.
TEST_F(BookingListPanelTest, ColumnsFollowLongerValuesAfterARefreshAndTheAccountAfterASwitch) {
  ShowAt(1400, 500);
  const QFontMetrics metrics(panel.sgBill->font());
  const QString longCategory = "Versicherungen:Hausrat- und Glasversicherung der Wohnung";
  const int category = LongCategoryWidth(metrics);
  ASSERT_LT(panel.ColumnWidths()[4], category + 3);

  konto->sfc("Kategorie", longCategory, 1);
  konto->sfc("Aus", "9876543210,99", 0);  // in another row
  panel.Refresh();
  EXPECT_GE(panel.ColumnWidths()[4], category + 3) << "the longer category is not cut";
  const auto* model = panel.sgBill->model();
  for (int c = 0; c < model->columnCount(); ++c) {
    const QString field = model->headerData(c, Qt::Horizontal).toString();
    if (!IsAmountColumn(field))
      continue;
    for (int r = 0; r < model->rowCount(); ++r) {
      const QString text = model->index(r, c).data().toString();
      EXPECT_LE(metrics.horizontalAdvance(text),
                panel.sghc1->sectionSize(c) - TListCellDelegate::AmountMargin(field) - 1)
          << text.toStdString();
    }
  }

  // Another account is measured anew: its short categories give the room back.
  auto other = MakeKonto({{"1", "10.01.2024", "Brot", "Essen", "", "3,5"}});
  panel.SetTable(other.get());
  EXPECT_LT(panel.ColumnWidths()[4], category + 3);
  panel.SetTable(konto.get());
  EXPECT_GE(panel.ColumnWidths()[4], category + 3);
}

// Texts measured when the account was shown must not stay cut when rows come into sight later:
// a booking changed out of sight, or last year's bookings once the period takes in all years.
TEST_F(BookingListPanelTest, ColumnsWidenToLongerTextsThatComeIntoSightAfterARefresh) {
  std::vector<BookingRow> rows;
  for (int i = 0; i < 40; ++i)
    rows.push_back({QString::number(i + 1), QDate(2023, 1, 1).addDays(i * 3).toString("dd.MM.yyyy"),
                    "Alt " + QString::number(i), "Essen", "", "1"});
  for (int i = 0; i < 80; ++i)
    rows.push_back({QString::number(i + 41), QDate(2024, 1, 1).addDays(i).toString("dd.MM.yyyy"),
                    "Neu " + QString::number(i), "Essen", "", "1"});
  const QString longCategory = "Versicherungen:Hausrat- und Glasversicherung der Wohnung";
  const QString longerCategory = longCategory + " und des Kellers";
  rows[2].Kategorie = longerCategory;  // last year's
  panel.lbQuartal->setCurrentIndex(qiAktuellesJahr);
  konto = MakeKonto(rows);
  panel.SetTable(konto.get());  // this year's bookings are measured
  ShowAt(1600, 400);
  const QFontMetrics metrics(panel.sgBill->font());
  const int category = LongCategoryWidth(metrics);
  ASSERT_LT(panel.ColumnWidths()[4], category + 3);
  const auto outOfSight = [this](int record) {
    const int row = static_cast<const TSortedTableModel*>(panel.sgBill->model())->RowOfRecord(record);
    return row < panel.sgBill->rowAt(0) || row > panel.sgBill->rowAt(panel.sgBill->viewport()->height() - 1);
  };

  // A booking far from the rows in sight gets the long category; the list scrolls to it later.
  const int record = 40 + 2;
  ASSERT_TRUE(outOfSight(record));
  konto->sfc("Kategorie", longCategory, record);
  panel.Refresh();
  panel.SelectRecord(record);
  QApplication::processEvents();
  EXPECT_GE(panel.ColumnWidths()[4], category + 3) << "the category in sight is not cut";

  // All years: last year's longer category comes into sight when the list scrolls to it.
  const int longer =
      metrics.horizontalAdvance("Versicherungen : Hausrat- und Glasversicherung der Wohnung und des Kellers");
  ASSERT_LT(panel.ColumnWidths()[4], longer + 3);
  panel.lbQuartal->setCurrentIndex(qiAlleJahre);
  QApplication::processEvents();
  ASSERT_TRUE(outOfSight(2));
  panel.SelectRecord(2);
  QApplication::processEvents();
  EXPECT_GE(panel.ColumnWidths()[4], longer + 3) << "the category in sight is not cut";
}

TEST_F(BookingListPanelTest, AmountsAreNeverCutAndShowWholeWhereverTheWindowAllows) {
  konto->sfc("Aus", "12345678901,23", 4);  // drives the balance far below zero
  panel.show();
  QApplication::processEvents();
  panel.Refresh();
  EXPECT_EQ(Column("Bestand").last(), "-12.345.679.085,73");

  const QFontMetrics metrics(panel.sgBill->font());
  const auto* model = panel.sgBill->model();
  const int bestand = 8;
  const auto room = [&](int column) {
    const QString field = model->headerData(column, Qt::Horizontal).toString();
    return panel.sghc1->sectionSize(column) - TListCellDelegate::AmountMargin(field) - 1;
  };
  // Wide enough: every amount fits its column whole, also after the window grew.
  for (int width : {700, 1400}) {
    panel.resize(width, 300);
    QApplication::processEvents();
    for (int c = 0; c < model->columnCount(); ++c) {
      if (!IsAmountColumn(model->headerData(c, Qt::Horizontal).toString()))
        continue;
      for (int r = 0; r < model->rowCount(); ++r) {
        const QString text = model->index(r, c).data().toString();
        EXPECT_LE(metrics.horizontalAdvance(text), room(c)) << width << " " << text.toStdString();
      }
    }
  }
  EXPECT_GT(panel.ColumnWidths()[3], 150) << "the wide window goes to the text columns";

  // Too narrow: no column reaches past the list's edge; a shortened amount shows whole as tooltip.
  panel.resize(420, 300);
  QApplication::processEvents();
  int total = 0;
  for (int w : panel.ColumnWidths()) total += w;
  EXPECT_LE(total, panel.sgBill->viewport()->width());
  const QModelIndex last = model->index(model->rowCount() - 1, bestand);
  ASSERT_GT(metrics.horizontalAdvance(last.data().toString()), room(bestand));
  const QRect cell = panel.sgBill->visualRect(last);
  QHelpEvent help(QEvent::ToolTip, cell.center(), panel.sgBill->viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(panel.sgBill->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), "-12.345.679.085,73");
}

// The list as it looks, with a few hundred bookings. TALLIBO_SHOT=<file.png> keeps the picture.
TEST(BookingListLook, RendersReadableRowsWithColours) {
  StandOn(kToday);
  ResetData();
  std::vector<BookingRow> rows;
  const QStringList categories = {"Lebensmittel", "Haus:Miete", "Umbuchung nach:Sparbuch", "Gehalt",
                                  "Freizeit:Kino mit einem sehr langen Namen, der nicht passt"};
  for (int i = 0; i < 300; ++i) {
    const QDate day = QDate(2023, 1, 1).addDays(i * 2);
    const bool income = i % 10 == 0;
    rows.push_back({QString::number(i + 1), day.toString("dd.MM.yyyy"),
                    QString("Buchung Nummer %1").arg(i + 1), categories[i % categories.size()],
                    income ? "1500" : "",
                    income ? "" : QString::number(40 + i % 7 * 13.25, 'f', 2).replace('.', ',')});
  }
  auto konto = MakeKonto(rows);
  konto->sfc("Bildliste", "/tmp/beleg.jpg", 296);
  konto->sfc("Aus", "30000", 292);  // the last rows' balance goes below 0
  TBookingListPanel panel;
  panel.resize(1106, 520);
  panel.SetTable(konto.get());
  panel.show();
  panel.sgBill->setFocus();
  QApplication::processEvents();
  const QImage image = panel.grab().toImage();
  if (!qEnvironmentVariableIsEmpty("TALLIBO_SHOT"))
    image.save(qEnvironmentVariable("TALLIBO_SHOT"));
  ASSERT_FALSE(image.isNull());
  // Negative balances are red while the list has the focus.
  bool red = false;
  for (int y = 0; y < image.height() && !red; ++y)
    for (int x = image.width() / 2; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
        red = true;
        break;
      }
    }
  EXPECT_TRUE(red);
}

}  // namespace
