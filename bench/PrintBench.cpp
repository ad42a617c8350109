// Speed of the printed booking list on one account (100,000 bookings unless sizes are given): what
// the print preview does before it shows the first page, as a ratio to reading and inflating the
// account's database with zlib; then its parts, the counting pass that finds where every page
// starts, the pass that measures the widest amounts (the amount columns take the room they need),
// and the drawing of one page, each as a ratio to one scan of the account's dates measured in the
// same run. A page must cost the same whatever the account's size. CPU time of the thread.
//
// tallibo_print_bench [bookings ...]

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
#include <vector>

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
  return MeasureCpu([] {}, [&] { PageImageOf(document, (document.PageCount() + 1) / 2); });
}

int BenchOneSize(int bookings) {
  QTemporaryDir dir;
  auto big = LoadListedAccount(dir.filePath("Konto.dbKonto"), bookings);
  auto small = LoadListedAccount(dir.filePath("Konto1k.dbKonto"), 1000);
  if (!big || !small) {
    std::fprintf(stderr, "cannot write or load the account files\n");
    return 1;
  }
  const TCSVTableList& konto = *big->file.TheTableList.front();
  const int count = konto.DataList.Count();
  std::printf("\nPrinted booking list: one account of %d bookings (best of %d runs)\n", count, kRuns);

  // The preview: the document of the list, its pages counted, its first page drawn.
  const QString compressed = dir.filePath("Konto.komprimiert");
  const qsizetype textSize = big->file.GetPlainText().size();
  if (!big->file.SaveToFile(compressed, true)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(compressed));
    return 1;
  }
  const double inflate = MeasureCpu([] {}, [&] { ReadAndInflate(compressed, textSize); });
  std::printf("%-44s %9.1f ms\n", "baseline: read and inflate with zlib", inflate);
  const double preview = MeasureCpu([] {},
                                    [&] {
                                      const TPrintDocument document = BookingList(konto);
                                      if (document.PageCount() > 0)
                                        PageImageOf(document, 1);
                                    });
  Report("print preview of the list (to the first page)", preview, inflate, 2);

  // The scan: every booking's date read and converted, in the order of the list.
  const TCSVFieldDef2* datum = konto.FieldDef("Datum");
  const QDate today = QDate::currentDate();
  qint64 days = 0;
  const double baseline = MeasureCpu(
      [] {},
      [&] {
        for (int row = 0; row < konto.SortList().Count(); ++row)
          days += BookingDate(konto.FieldValue(datum, konto.SortList().Objects(row)), today).toJulianDay();
      });
  std::printf("%-44s %9.1f ms\n", "baseline: one scan of the account's dates", baseline);

  int pages = 0;
  const double counting = MeasureCpu([] {}, [&] { pages = BookingList(konto).PageCount(); });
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
        MeasureCpu([&] { fresh.emplace(BookingList(konto)); }, [&] { fresh->ColumnWidths(canvas); });
    Report("widest amounts pass (column widths)", widths, baseline, 8);
  }

  const TPrintDocument bigList = BookingList(konto);
  const TPrintDocument smallList = BookingList(*small->file.TheTableList.front());
  const double pageBig = DrawMiddlePage(bigList);
  const double pageSmall = DrawMiddlePage(smallList);
  Report(qPrintable(QStringLiteral("draw one page, %1 bookings").arg(count)), pageBig, baseline, 0);
  Report("draw one page, 1,000 bookings", pageSmall, baseline, 0);
  std::printf("%-44s %9.2fx (aim: about 1x, independent of the account's size)\n",
              qPrintable(QStringLiteral("page %1 / page 1,000").arg(count)), pageBig / pageSmall);
  std::fflush(stdout);
  return days != 0 && pages > 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  UseOffscreenPlatform();
  QApplication app(argc, argv);
  SetCurrentUserNameForTests(QStringLiteral("bench"));
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(QByteArray(argv[i]).toInt());
  if (sizes.empty())
    sizes = {100000};
  for (const int bookings : sizes)
    if (BenchOneSize(bookings) != 0)
      return 1;
  return 0;
}
