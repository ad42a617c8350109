#pragma once
// The help topics the program opens: the file names of pages in the help container. Every help
// button and help menu command names its page through one of these, and the shipped container is
// checked against this list.

#include <QString>
#include <QStringList>

namespace HelpTopics {

inline const QString Index = QStringLiteral("index.htm");
// The file name is misspelt, and stays so: it is the page's name in the container.
inline const QString DataLocation = QStringLiteral("Datenifomration.htm");
inline const QString Booking = QStringLiteral("Buchungsdialog.htm");
inline const QString SplitBooking = QStringLiteral("Splittbuchungen.htm");
inline const QString Templates = QStringLiteral("Buchungsschablonen.htm");
inline const QString PaymentPlanning = QStringLiteral("Zahlungsplanung.htm");
inline const QString Search = QStringLiteral("Suchendialog.htm");
inline const QString Export = QStringLiteral("Exportieren.htm");
inline const QString Import = QStringLiteral("importieren.htm");
inline const QString Attachments = QStringLiteral("Anlagen.htm");
inline const QString Restore = QStringLiteral("Datenwiederherstellung.htm");
inline const QString FileProperties = QStringLiteral("Datei_Eigenschaften.htm");
inline const QString Updates = QStringLiteral("AutoUpdates.htm");

inline const QStringList All = {Index,           DataLocation,   Booking, SplitBooking, Templates,
                                PaymentPlanning, Search,         Export,  Import,       Attachments,
                                Restore,         FileProperties, Updates};

}  // namespace HelpTopics
