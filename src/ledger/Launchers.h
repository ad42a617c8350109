#pragma once
// What the main window's help-menu launchers and the bank-address menu work out before anything
// is opened: the bank's web address (http and https only), the readme file and the rows of the
// directory information window. No widgets.

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct QvToolsState;
struct TDataState;

// The address to open for a bank address typed in the account properties: an http or https
// address with a host. A bare host name ("www.bank.de") opens as https. Anything else (a local
// path, "file:", "javascript:", "mailto:" ...) gives an invalid URL.
QUrl BankAddressUrl(const QString& address);
inline const QString NoBankAddressMessage = QStringLiteral(
    "Es ist noch keine Internet-Adresse zugeordnet. Geben Sie diese bitte unter Menü \"Konten\", "
    "\"Eigenschaften aktuelles Konto\" an.");
// The message for an address BankAddressUrl refuses.
QString RefusedBankAddressMessage(const QString& address);

// "Liesmich.TXT" in the resources folder; empty when it is not there.
QString ReadmeFile(const QvToolsState& tools);

// The rows (name, value) of the window "Information über Verzeichnispfade...".
QList<QPair<QString, QString>> DirectoryInfoRows(const QvToolsState& tools, const TDataState& data);
