#pragma once
// Small routines every unit uses: item lists, GUID texts, string and file routines, register
// lines, system names, the program's folders and the entry point of the help viewer.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <functional>

#include "rtl/FormatSettings.h"
#include "rtl/Guid.h"

class QIODevice;
class TStringList;

// Item-list separators in use.
inline constexpr QChar SepList = QChar(1);    // field-name lists, choices, templates
inline constexpr QChar SepLine = QChar(2);    // a line break inside a stored value
inline constexpr QChar SepPerson = QChar(3);  // person names, attachment paths

// Unit state, set once by InitQvTools() and read by everybody.
struct QvToolsState {
  TFormatSettings ToolsFormatSettings;  // "." ":" "dd.mm.yyyy" "hh:mm", no day or month names
  QString IniPath;                      // the settings file every settings routine opens
  QString IniDir;                       // its folder
  QString ConfigDir;                    // home + "/.config/" + program name
  QString DocumentsDir;                 // the user's documents folder
  QString ResourcesDir;                 // the resources folder, with a trailing "/"
  QString ProgDataDir;                  // set by the data state at start-up
  QString DefaultDataPath;
  QString ConfigFile;
  QString OSName;
  QString OSVersionText;
};
QvToolsState& QvTools();

inline const QString InstallMode = QStringLiteral("Fixed");
// The program file's name; constant, whatever binary runs (tests included).
inline const QString ProgramFileName = QStringLiteral("Tallibo");

// Fixes the process-wide formats and works out the folders. Runs before anything else.
void InitQvTools();

// Item lists.
int CountItems(QChar sep, const QString& s);
QString GetItem(QChar sep, const QString& s, int n);
void SetItem(QChar sep, QString& s, const QString& item, int n);
// All items at once (the counting rule of CountItems).
QStringList SplitItems(QChar sep, const QString& s);
void AddItem(QChar sep, QString& s, const QString& item);
void AddItemTerminated(QChar sep, QString& s, const QString& item);
void AddItemJoined(QChar sep, QString& s, const QString& item);

// Texts and numbers.
QString ReplaceAll(const QString& s, const QString& oldPattern, const QString& newPattern,
                   bool caseSensitive);
int PosWholeWord(const QString& word, const QString& text);
QString PadLeft(const QString& s, QChar ch, int width);
QString TwoDigitText(int n);
bool IsDate(const QString& s);
bool IsDatePrefix(const QString& s);
QString FormatFileSize(qint64 size);
void FitSize(int maxW, int maxH, int& w, int& h);
QString IncludeTrailingSlash(const QString& path);
// The extension of a file name's last part, from its last "." on ("" when none; a leading "."
// belongs to the name), and the name with that extension replaced (or added).
QString ExtractFileExt(const QString& fileName);
QString ChangeFileExt(const QString& fileName, const QString& extension);

// Files and folders.
QString GetExeDir();
qint64 FileSizeOf(const QString& fileName);
// The first free name stem + 1, 2, ... + extension (digits ending the name's stem are replaced); a
// dangling link is no free name.
QString UniqueFileName(const QString& fileName);
QString UniqueFileNameFrom(const QString& fileName, const QString& startNr);
// A complete copy or none; false with the German cause in `cause` when given.
bool CopyFileTo(const QString& source, const QString& target, QString* cause = nullptr);
void SetListValue(QStringList& list, const QString& name, const QString& value);
QString GetListValue(const QStringList& list, const QString& name, const QString& fallback);
void WriteLinesToStream(const QStringList& lines, QIODevice& stream, QStringConverter::Encoding encoding);
// Hands a document, folder or web address to the desktop (see platform/OpenDocument.h).
void OpenDocument(const QString& command);
void CompareFiles(const QString& fileA, const QString& fileB);

// System.
QString CurrentUserName();
void SetCurrentUserNameForTests(const QString& name);  // empty: back to the system's
QString ComputerName();
QString GetOSName();
QString GetInstallMode();
// Opens the help viewer on a topic file name ("Buchungsdialog.htm"); the viewer registers the handler.
void ShowHelpTopic(const QString& topic);
void SetHelpTopicHandler(std::function<void(const QString&)> handler);
// A folder choice that shows nothing and leaves its result unchanged.
inline void SelectFolder(QString&) {}
