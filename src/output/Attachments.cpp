/*
 * Turns a booking's attachment field into a list of paths and back, and works out messages, file
 * names and drawing sizes for those files. Paths are checked one at a time, then joined and stored
 * under the booking's record ID. A rename runs in steps: the new name is checked, the new path
 * built from it, the file moved, and the outcome turned into a message. The checks return text,
 * and an empty string means there is no objection.
 */
#include "output/Attachments.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

#include "output/FmxUtils.h"
#include "platform/OpenDocument.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

QStringList SplitAttachmentList(const QString& bildliste) {
  return SplitItems(SepPerson, bildliste);
}

QString JoinAttachmentList(const QStringList& paths) {
  QString joined;
  for (const QString& path : paths) AddItemJoined(SepPerson, joined, path);
  return joined;
}

// Blank is judged on the trimmed text, but the path itself is not changed.
QString AttachmentPathProblem(const QString& path) {
  if (Trim(path).isEmpty())
    return QStringLiteral("Bitte geben Sie einen Dateinamen an.");
  // The separator #3 is itself one of these control characters: a path containing it would come
  // back from the field as two. The message shows a space in place of each such character, so a
  // line break cannot tear it apart.
  for (const QChar ch : path)
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
      return QStringLiteral(
                 "Der Dateiname „%1“ enthält ein Steuerzeichen (etwa einen Zeilenumbruch) und kann nicht als "
                 "Anlage gespeichert werden.")
          .arg(QString(path).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")),
                                     QStringLiteral(" ")));
  return {};
}

// The booking is looked up by record ID, so a changed list order does no harm. The paths are not
// checked here; they must have passed AttachmentPathProblem before.
bool StoreAttachmentList(TCSVTableList& konto, const QString& recordID, const QStringList& paths) {
  const int idx = konto.RecordIndexOfID(recordID);
  if (idx < 0)
    return false;
  konto.sfc(Field::Bildliste, JoinAttachmentList(paths), idx);
  return true;
}

QStringList ExistingAttachments(const QStringList& paths) {
  QStringList kept;
  for (const QString& path : paths)
    if (QFileInfo::exists(path))
      kept << path;
  return kept;
}

QString MissingAttachmentQuestion(const QString& entry) {
  if (DocumentUrl(entry).isValid())
    return {};
  return QStringLiteral(
             "Die Datei „%1“ wurde nicht gefunden. Sie wurde vielleicht verschoben, umbenannt oder "
             "gelöscht.\n\n"
             "Möchten Sie den Eintrag bearbeiten?")
      .arg(entry);
}

QString AttachmentRenameProblem(const QString& newName) {
  if (const QString problem = AttachmentPathProblem(newName); !problem.isEmpty())
    return problem;
  // The dots are compared with the trimmed name, so " .. " is refused as well.
  const QString name = Trim(newName);
  if (newName.contains(u'/') || newName.contains(u'\\') || name == u"." || name == u"..")
    return QStringLiteral(
               "„%1“ ist kein Dateiname: Die Datei wird nur umbenannt und bleibt in ihrem Ordner. Bitte "
               "geben Sie einen Namen ohne „/“ und „\\“ an.")
        .arg(newName);
  return {};
}

// Needs a name that passed AttachmentRenameProblem: filePath returns an absolute name as it is,
// without the old folder in front.
QString RenamedAttachmentPath(const QString& oldPath, const QString& newName) {
  return QFileInfo(oldPath).dir().filePath(newName);
}

TRenameOutcome RenameAttachmentFile(const QString& oldPath, const QString& newPath) {
  // A relative entry would be found beside wherever the program was started.
  if (QDir::isRelativePath(oldPath))
    return TRenameOutcome::SourceMissing;
  const QFileInfo source(oldPath), target(newPath);
  if (QDir::cleanPath(target.absolutePath()) != QDir::cleanPath(source.absolutePath()))
    return TRenameOutcome::Failed;
  // Renamed elsewhere already: the entry follows the file.
  if (!source.exists())
    return target.isFile() ? TRenameOutcome::Renamed : TRenameOutcome::SourceMissing;
  // The unchanged name has to be settled before the search for an existing target, or the file
  // would be reported as standing in its own way.
  if (source.absoluteFilePath() == target.absoluteFilePath())
    return TRenameOutcome::Renamed;
  // Another receipt of that name would be lost.
  if (target.exists() || target.isSymLink())
    return TRenameOutcome::TargetExists;
  return MoveFileForced(oldPath, newPath) ? TRenameOutcome::Renamed : TRenameOutcome::Failed;
}

QString RenameOutcomeMessage(TRenameOutcome outcome, const QString& newPath) {
  switch (outcome) {
    case TRenameOutcome::Renamed:
      return {};
    case TRenameOutcome::TargetExists:
      return QStringLiteral("Die Datei „%1“ gibt es bereits. Bitte wählen Sie einen anderen Namen.")
          .arg(newPath);
    case TRenameOutcome::SourceMissing:
      return QStringLiteral("Ursprungsdatei nicht gefunden.");
    case TRenameOutcome::Failed:
      return QStringLiteral("Die Datei konnte nicht in „%1“ umbenannt werden.").arg(newPath);
  }
  // Reached only for a value outside the enum; the switch has no default, so compilers can warn
  // when an outcome is added without a message.
  return {};
}

namespace {

// Letters outside A to Z are dropped too, as are dots, blanks and slashes: "Nr. 12/ä" becomes
// "Nr12". A slash left in would lead into another folder.
QString FileNamePart(const QString& text) {
  QString kept;
  for (const QChar ch : text)
    if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
        ch == u'_' || ch == u'-')
      kept += ch;
  return kept;
}

}  // namespace

QString ScanFileName(const QString& dataPath, const QString& beleg, const QString& datum, int scanYear) {
  const QString folder = IncludeTrailingSlash(dataPath) + QString::number(scanYear);
  QDir().mkpath(folder);
  // The year is cut from a date written as dd.mm.yyyy: "15.03.2023" gives "2023". The folder
  // carries the year of the scan instead, so receipt 17 of that booking, scanned in 2024, goes to
  // 2024/2023_Beleg_17_Nr1.jpg if that name is free.
  const QString name = FileNamePart(Copy(datum, 7, 4)) + QStringLiteral("_Beleg_") + FileNamePart(beleg) +
                       QStringLiteral("_Nr.jpg");
  return UniqueFileName(IncludeTrailingSlash(folder) + name);
}

QString ScanNotSavedMessage(const QString& fileName) {
  return QStringLiteral(
             "Der gescannte Beleg konnte nicht als „%1“ gespeichert werden. Bitte prüfen Sie den Namen "
             "(Endung .jpg oder .bmp) und ob der Ordner beschreibbar ist; der Beleg wurde nicht angefügt.")
      .arg(fileName);
}

bool IsPictureFile(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  // The mask is split so that whole entries are compared: "Scan.JPG" is looked up as "*.jpg" and
  // found, while "x.jp" finds nothing although "*.jp" is part of the mask text.
  return !suffix.isEmpty() && PictureFileMask.split(u';').contains(QStringLiteral("*.") + suffix);
}

QSize FitIntoBox(double w, double h, double boxW, double boxH) {
  // Without a positive size on both sides there is no usable factor; the size comes back unscaled,
  // with negative sides raised to 0.
  if (w <= 0 || h <= 0 || boxW <= 0 || boxH <= 0)
    return QSize(std::max(0, int(Round(w))), std::max(0, int(Round(h))));
  // The larger ratio wins, as it belongs to the tighter side: 2000 x 1000 in a box of 500 x 400
  // has the ratios 4 and 2.5, so 4 gives 500 x 250.
  const double factor = std::max(h / boxH, w / boxW);
  return QSize(int(Round(w / factor)), int(Round(h / factor)));
}

const QStringList& ZoomItems() {
  static const QStringList items{"10%",  "25%",  "50%",           "75%",        "100%",
                                 "150%", "200%", ZoomWindowWidth, ZoomWholePage};
  return items;
}

bool ZoomViewFits(QSize size) {
  // Widened before multiplying: 60,000 x 60,000 is 3.6 billion and would overflow an int.
  return qint64(size.width()) * size.height() <= MaxZoomViewPixels;
}

TZoomView CalcZoomRect(QSize picture, const QString& zoom, QSize scrollBox) {
  const int W = picture.width(), H = picture.height();
  TZoomView view{picture, true};
  // An empty picture leaves here, before its width is used as a divisor below.
  if (W <= 0 || H <= 0)
    return {QSize(1, 1), zoom != ZoomWholePage};
  if (zoom == ZoomWholePage) {
    view.ScrollBars = false;
    // In a scroll box of 10 pixels or less a side turns zero or negative, and FitIntoBox then
    // returns the picture's own size.
    const int boxW = scrollBox.width() - 10, boxH = scrollBox.height() - 10;
    if (W >= boxW || H >= boxH)
      view.Size = FitIntoBox(W, H, boxW, boxH);
  } else if (zoom == ZoomWindowWidth) {
    // d is the change in width that leaves 60 pixels of the box free. A picture of 500 x 1000 in a
    // box 860 wide has d = 300 and grown = 600, and is drawn at 800 x 1600.
    const int d = scrollBox.width() - (W + 60);
    const int grown = int(Round(double(H) / W * d));
    view.Size = QSize(W + d, W > H ? H + grown - 60 : H + grown);
  } else {
    double p = 100;
    if (!TryStrToFloat(Trim(QString(zoom).remove(u'%')), p))
      p = 100;
    // Only the difference to 100% is rounded, then added or taken away: 301 pixels at 50% lose
    // 150.5, which rounds to the even 150, and 151 remain.
    if (p >= 100)
      view.Size = QSize(W + int(Round((p - 100) * W / 100)), H + int(Round((p - 100) * H / 100)));
    else
      view.Size = QSize(W - int(Round((100 - p) * W / 100)), H - int(Round((100 - p) * H / 100)));
  }
  // Thin pictures and tiny percentages can round a side to 0: 1 x 60,000 fitted into 500 x 500 has
  // the factor 120 and would be 0 pixels wide.
  view.Size = view.Size.expandedTo(QSize(1, 1));
  return view;
}
