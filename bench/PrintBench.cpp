// Speed of the printed booking list on one account of 100,000 bookings: the counting pass that
// finds where every page starts, the pass that measures the widest amounts (the amount columns
// take the room they need), and the drawing of one page, each as a ratio to one scan of the
// account's dates measured in the same run. A page must cost the same whatever the account's size.

#include "BenchSupport.h"

#include "book/BookingBalance.h"
#include "book/BookingIndex.h"
#include "output/PrintLayouts.h"
#include "output/ui/PainterCanvas.h"
#include "store/Qv_tools.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace {

// The account's booking list in the order the list shows it.
std::unique_ptr<LoadedFile> LoadListedAccount(const QString& fn, int bookings) {
  auto loaded = LoadAccount(fn, bookings);
  if (loaded)
    RefreshBookingList(*loaded->file.TheTableList.front(), "Datum", TBookingPeriod{}, QString());
  return loaded;
}

TPrintDocument BookingList(const TCSVTableList& konto) {
  return {pmBuchungsListe, BookingListLayout(konto, true, EncodeDate(1900, 1, 1), EncodeDate(2100, 12, 31),
                                             QStringLiteral("Ausdruck"))};
}

// One page from the middle of the list drawn into the preview's image, in milliseconds.
double DrawMiddlePage(const TPrintDocument& document) {
  return Measure([] {}, [&] { PageImageOf(document, (document.PageCount() + 1) / 2); });
}

}  // namespace

int main(int argc, char** argv) {
  UseOffscreenPlatform();
  QApplication app(argc, argv);
  SetCurrentUserNameForTests(QStringLiteral("bench"));
  QTemporaryDir dir;
  auto big = LoadListedAccount(dir.filePath("Konto100k.dbKonto"), 100000);
  auto small = LoadListedAccount(dir.filePath("Konto1k.dbKonto"), 1000);
  if (!big || !small) {
    std::fprintf(stderr, "cannot write or load the account files\n");
    return 1;
  }
  const TCSVTableList& konto = *big->file.TheTableList.front();
  const int count = konto.DataList.Count();
  std::printf("Printed booking list: one account of %d bookings (best of %d runs)\n\n", count, kRuns);

  // The scan: every booking's date read and converted, in the order of the list.
  const TCSVFieldDef2* datum = konto.FieldDef("Datum");
  const QDate today = QDate::currentDate();
  qint64 days = 0;
  const double baseline = Measure(
      [] {},
      [&] {
        for (int row = 0; row < konto.SortList().Count(); ++row)
          days += BookingDate(konto.FieldValue(datum, konto.SortList().Objects(row)), today).toJulianDay();
      });
  std::printf("%-44s %9.1f ms\n", "baseline: one scan of the account's dates", baseline);

  int pages = 0;
  const double counting = Measure([] {}, [&] { pages = BookingList(konto).PageCount(); });
  Report("counting pass (pages and their first rows)", counting, baseline, 3);
  std::printf("%-44s %9d\n", "pages", pages);

  // Measured once per document, on its first page: every row's three amounts are read and parsed
  // (about what three scans cost besides the date filter's own); only each column's largest
  // amounts are formatted and measured in the font.
  {
    QImage sheet(16, 16, QImage::Format_RGB32);
    QPainter painter(&sheet);
    TPainterCanvas canvas(painter, false);
    std::optional<TPrintDocument> fresh;
    const double widths =
        Measure([&] { fresh.emplace(BookingList(konto)); }, [&] { fresh->ColumnWidths(canvas); });
    Report("widest amounts pass (column widths)", widths, baseline, 8);
  }

  const TPrintDocument bigList = BookingList(konto);
  const TPrintDocument smallList = BookingList(*small->file.TheTableList.front());
  const double pageBig = DrawMiddlePage(bigList);
  const double pageSmall = DrawMiddlePage(smallList);
  Report("draw one page, 100,000 bookings", pageBig, baseline, 0);
  Report("draw one page, 1,000 bookings", pageSmall, baseline, 0);
  std::printf("%-44s %9.2fx (aim: about 1x, independent of the account's size)\n",
              "page 100,000 / page 1,000", pageBig / pageSmall);
  return days != 0 && pages > 1 ? 0 : 1;
}
