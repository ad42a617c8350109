#pragma once
// Receipt files attached to a booking: the paths in the field "Bildliste" (separated by #3), the
// checks a path passes before it is stored, the file actions of the attachment dialog (rename,
// scan file names, dropping entries of vanished files) and the sizes of its picture view. No
// widgets and no pictures (see output/ui/PictureTools.h).

#include <QSize>
#include <QString>
#include <QStringList>

class TCSVTableList;

// The paths of a "Bildliste" value; a final #3 adds no path.
QStringList SplitAttachmentList(const QString& bildliste);
// The paths joined for "Bildliste": separated by #3, and a #3 after the last path when there is
// an even number of them (the order the field has always been written in).
QString JoinAttachmentList(const QStringList& paths);
// Why a path cannot be stored (empty, or a control character such as a line break, which would
// break the record line); "" when it can.
QString AttachmentPathProblem(const QString& path);
// Stores the paths in "Bildliste" of the booking with that record ID (also when empty). False when
// the booking is gone.
bool StoreAttachmentList(TCSVTableList& konto, const QString& recordID, const QStringList& paths);
// The paths whose files still exist, in order.
QStringList ExistingAttachments(const QStringList& paths);
// Opening an entry whose file is gone (moved, renamed or deleted): the German question whether to
// edit the entry; "" when the entry can be handed to the desktop (an existing file, a web address).
QString MissingAttachmentQuestion(const QString& entry);
// The desktop could not open an existing file (no program for its type).
inline const QString AttachmentOpenFailed =
    QStringLiteral("Konnte Datei nicht öffnen, Datei entweder nicht vorhanden oder Typ unbekannt!");

// Renaming an attached file within its folder.
enum class TRenameOutcome { Renamed, TargetExists, SourceMissing, Failed };
// Why a new name for an attached file cannot be used (German): as AttachmentPathProblem, and a
// name that leads into another folder (a "/" or "\" in it, "." or ".."); "" when it can.
QString AttachmentRenameProblem(const QString& newName);
// The old path's folder with the new name.
QString RenamedAttachmentPath(const QString& oldPath, const QString& newName);
// Renames the file within its folder; never replaces another file and never moves one into
// another folder (Failed). A file that is already at the new path and gone from the old one counts
// as renamed. A relative old path names no file for sure: SourceMissing.
TRenameOutcome RenameAttachmentFile(const QString& oldPath, const QString& newPath);
// The German message for a refused rename; "" for Renamed.
QString RenameOutcomeMessage(TRenameOutcome outcome, const QString& newPath);

// The file a scan for a booking goes to: in the folder of the scan year inside the data folder
// (created when missing), "<year of the booking>_Beleg_<receipt number>_Nr<k>.jpg" with the first
// free k from 1. Only digits, letters, "_" and "-" of the receipt number and the year are kept.
QString ScanFileName(const QString& dataPath, const QString& beleg, const QString& datum, int scanYear);

// A scan that could not be saved under fileName (no picture arrived, a name without ".jpg",
// ".jpeg" or ".bmp", or the file could not be written).
QString ScanNotSavedMessage(const QString& fileName);

// The picture file mask of the viewer.
inline const QString PictureFileMask = QStringLiteral("*.ico;*.jpg;*.jpeg;*.bmp;*.wmf;*.png;*.gif;*.tif");
// Whether the viewer shows the file, by its extension.
bool IsPictureFile(const QString& fileName);

// w x h scaled by one factor (the larger of h / boxH and w / boxW), each side rounded, ties to
// even: the pair then fits the box; a smaller pair is enlarged.
QSize FitIntoBox(double w, double h, double boxW, double boxH);

// Zoom choices of the viewer.
inline const QString ZoomWholePage = QStringLiteral("Ganze Seite");
inline const QString ZoomWindowWidth = QStringLiteral("Fensterbreite");
const QStringList& ZoomItems();

struct TZoomView {
  QSize Size;       // the picture as drawn, at least 1 x 1
  bool ScrollBars;  // shown for every zoom but "Ganze Seite"
};
// The most pixels the viewer draws a picture with (about 200 MB): a picture of 1 x 60,000 pixels
// stretched to the window's width would ask for tens of gigabytes.
inline constexpr qint64 MaxZoomViewPixels = 50'000'000;
inline const QString PictureTooLargeMessage = QStringLiteral(
    "Das Bild ist in dieser Größe zu groß, um angezeigt zu werden. Bitte wählen Sie eine kleinere "
    "Zoomstufe oder \"Ganze Seite\".");
// Whether the viewer can draw a picture of this size.
bool ZoomViewFits(QSize size);
// The size a picture is drawn at in a scroll box of the given size: "Ganze Seite" fits it into
// the box less 10 pixels (a smaller picture keeps its size), "Fensterbreite" stretches it to the
// width, "NN%" scales it; a zoom text that is not a number counts as 100%.
TZoomView CalcZoomRect(QSize picture, const QString& zoom, QSize scrollBox);
