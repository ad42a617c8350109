/*
 * Fills in-memory tables with invented bookings and saves them as one table file. Bookings are
 * first collected as plain records for all accounts together, then sorted by date, and only then
 * numbered and turned into record lines in the table of their account; the tables for recurring
 * payments, payees and categories follow. All random draws come from one generator seeded with
 * shape.seed, so adding, removing or moving a draw changes the data generated after it.
 */
#include "AccountDatabaseGenerator.h"

#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "store/QV_Table.h"

#include <QDate>
#include <QRandomGenerator>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A field's position plus one is the number RecordLine writes for it, so Beleg is 1 and Datum is
// 2; reordering the list renumbers the fields in the records.
const QStringList kKontoFields = {"Beleg",  "Datum",         "Buchungstext", "Kategorie",    "Empfänger",
                                  "Ein",    "Aus",           "Bestand",      "Buchungslink", "MWSt",
                                  "Person", "Splittbuchung", "Datalink",     "Bildliste"};
// Datum stands here twice, at index 3 and index 10, so a lookup by name would find only the first.
// The payments are filled by index, and those indexes must follow any change to this list.
const QStringList kZahlungenFields = {"Zahlungstyp", "Konto",        "Beleg",        "Datum", "Buchungstext",
                                      "Kategorie",   "Empfänger",    "Ein",          "Aus",   "Jahresbetrag",
                                      "Datum",       "Wiederholung", "Buchungslink", "MWSt",  "Person"};
// The position is the account number held in Booking::account. Entry 0 is the one that receives
// shape.currentShare, and the length caps shape.accounts.
const QStringList kAccounts = {"Girokonto",    "Bargeld",       "Sparbuch",           "Tagesgeld",
                               "Kreditkarte",  "Depot",         "Gemeinschaftskonto", "Bausparvertrag",
                               "Urlaubskasse", "Haushaltskasse"};
const QStringList kCategories = {"Lebensmittel:",
                                 "Lebensmittel:Getränke",
                                 "Wohnen:Miete",
                                 "Wohnen:Nebenkosten",
                                 "Wohnen:Strom",
                                 "Auto:Tanken",
                                 "Auto:Werkstatt",
                                 "Auto:Versicherung",
                                 "Freizeit:Kino",
                                 "Freizeit:Sport",
                                 "Gesundheit:Apotheke",
                                 "Gesundheit:Arzt",
                                 "Kleidung:",
                                 "Bildung:Bücher",
                                 "Urlaub:Reise",
                                 "Urlaub:Hotel",
                                 "Geschenke:",
                                 "Kommunikation:Telefon",
                                 "Kommunikation:Internet",
                                 "Versicherung:Haftpflicht",
                                 "Gehalt:",
                                 "Zinsen:",
                                 "Steuern:Erstattung",
                                 "Haushalt:Putzmittel",
                                 "Haushalt:Möbel",
                                 "Kinder:Taschengeld",
                                 "Spenden:",
                                 "Haustiere:Futter",
                                 "Bank:Gebühren"};
const QStringList kPayeeStems = {
    "Müller",     "Schäfer",      "Bäckerei",     "Großmarkt", "Stadtwerke",  "Apotheke am Markt",
    "Tankstelle", "Buchhandlung", "Versicherung", "Autohaus",  "Kino",        "Reisebüro",
    "Ärztehaus",  "Baumarkt",     "Drogerie",     "Telekom",   "Sportverein", "Zoohandlung"};
const QStringList kPayeePlaces = {"Nord", "Süd",      "Mitte",  "Altstadt", "am Bahnhof", "GmbH",
                                  "KG",   "& Söhne",  "Online", "Zentrale", "Filiale 3",  "Ost",
                                  "West", "Oberdorf", "Hafen",  "AG"};
const QStringList kTexts = {"Einkauf",    "Monatsrate", "Abschlag",    "Rechnung",      "Lastschrift",
                            "Barzahlung", "Gutschrift", "Überweisung", "Kartenzahlung", "Dauerauftrag"};
const QStringList kPersons = {"", "", "", "Anna", "Ben", "Clara"};

// One booking before it becomes text. The date is kept apart from its dd.MM.yyyy text in values
// because that text would not sort in time order.
struct Booking {
  int account = 0;
  QDate date;
  QString id;
  QStringList values;  // in the order of kKontoFields
};

// Cuts two 64-bit draws into groups of 8, 4, 4, 4 and 12 hex digits, three from a and two from b.
// Zero padding keeps the length at 38 characters with braces and hyphens.
QString Guid(QRandomGenerator& random) {
  const quint64 a = random.generate64(), b = random.generate64();
  return QStringLiteral("{%1-%2-%3-%4-%5}")
      .arg(quint32(a >> 32), 8, 16, QChar(u'0'))
      .arg(quint32((a >> 16) & 0xFFFF), 4, 16, QChar(u'0'))
      .arg(quint32(a & 0xFFFF), 4, 16, QChar(u'0'))
      .arg(quint32(b >> 48), 4, 16, QChar(u'0'))
      .arg(b & 0xFFFFFFFFFFFFull, 12, 16, QChar(u'0'))
      .toUpper();
}

// bounded leaves out its upper limit, so the result lies between 1 and maxCents cents and is never
// zero; a limit of 30000 gives 1 cent to 300 euros.
QString Amount(QRandomGenerator& random, int maxCents) {
  return TMoney::FromCents(1 + random.bounded(maxCents)).Text(TMoney::Style::Plain);
}

template <typename T>
const T& Pick(QRandomGenerator& random, const QList<T>& list) {
  return list[random.bounded(int(list.size()))];
}

std::unique_ptr<TCSVTableList> NewTable(const QString& name, const QStringList& fields,
                                        QRandomGenerator& random) {
  auto t = std::make_unique<TCSVTableList>();
  t->NewcsvList(fields.join(QChar(1)));
  t->TableName = name;
  t->TableID = Guid(random);
  t->SortField = fields.first();
  return t;
}

// Puts the id under number 0 and then the non-empty values under their position plus one: of the
// values "7", "" and "Einkauf", fields 1 and 3 are written and 2 is left out. values must be at
// least as long as fields.
QString RecordLine(const TCSVTableList& t, const QString& id, const QStringList& fields,
                   const QStringList& values) {
  QString line = t.SepCont + QStringLiteral("0") + id;
  for (int n = 0; n < fields.size(); ++n)
    if (!values[n].isEmpty())
      line += t.SepFields + QString::number(n + 1) + t.SepCont + values[n];
  return line;
}

}  // namespace

bool WriteAccountDatabase(const QString& fileName, const AccountDatabaseShape& shape) {
  QRandomGenerator random(shape.seed);
  QStringList payees;
  for (const QString& stem : kPayeeStems)
    for (const QString& place : kPayeePlaces) payees << stem + u' ' + place;

  const QDate first(2024 - shape.years, 1, 1);
  // Serves as an exclusive limit for the day offsets: with 30 years the dates run from 1 January
  // 1994 to 30 December 2024.
  const int days = int(first.daysTo(QDate(2024, 12, 31)));
  const int accounts = std::min<int>(shape.accounts, kAccounts.size());
  // With ten accounts and a share of 45, account 0 gets 45 percent of the draws and the other nine
  // share 55, about 6 percent each. A single account is answered without a draw.
  const auto pickAccount = [&] {
    if (accounts < 2)
      return 0;
    // The current account carries most of the bookings.
    return random.bounded(100) < shape.currentShare ? 0 : 1 + random.bounded(accounts - 1);
  };
  const auto fieldIndex = [](const QString& name) { return int(kKontoFields.indexOf(name)); };

  std::vector<Booking> bookings;
  bookings.reserve(shape.bookings);
  while (int(bookings.size()) < shape.bookings) {
    Booking b;
    b.account = pickAccount();
    b.date = first.addDays(random.bounded(days));
    b.id = Guid(random);
    b.values = QStringList(kKontoFields.size(), QString());
    b.values[fieldIndex("Datum")] = b.date.toString("dd.MM.yyyy");
    b.values[fieldIndex("Empfänger")] = Pick(random, payees);
    b.values[fieldIndex("Person")] = Pick(random, kPersons);
    const int kind = random.bounded(100);
    // Transfers need a second account and room for both halves, which keeps the total at exactly
    // shape.bookings. When either is lacking, a kind of 0 or 1 falls through to the split branch,
    // so a one-account database has about 3 percent split bookings.
    if (kind < 2 && int(bookings.size()) + 2 <= shape.bookings && accounts > 1) {
      // A transfer: two bookings that point at each other.
      Booking counter = b;
      do counter.account = pickAccount();
      while (counter.account == b.account);
      // The copy shares date, payee and person with b but needs an id of its own, since the two
      // link fields below are filled with these ids.
      counter.id = Guid(random);
      const QString amount = Amount(random, 200000);
      b.values[fieldIndex("Kategorie")] = "Umbuchung nach:" + kAccounts[counter.account];
      b.values[fieldIndex("Aus")] = amount;
      b.values[fieldIndex("Buchungstext")] = "Umbuchung";
      b.values[fieldIndex("Buchungslink")] = counter.id;
      counter.values[fieldIndex("Kategorie")] = "Umbuchung von:" + kAccounts[b.account];
      counter.values[fieldIndex("Ein")] = amount;
      counter.values[fieldIndex("Buchungstext")] = "Umbuchung";
      counter.values[fieldIndex("Buchungslink")] = b.id;
      bookings.push_back(std::move(b));
      bookings.push_back(std::move(counter));
      continue;
    }
    if (kind < 3) {
      // A split booking with two to four parts.
      const int parts = 2 + random.bounded(3);
      QStringList rows;
      qint64 total = 0;
      for (int p = 0; p < parts; ++p) {
        const qint64 cents = 100 + random.bounded(20000);
        total += cents;
        // A part is person, text, category and amount, each closed by character 5; character 6
        // joins the parts. Two parts of 1250 and 300 cents give a total of 1550, which goes into
        // Aus so that the booking equals the sum of its parts.
        rows << Pick(random, kPersons) + QChar(5) + Pick(random, kTexts) + QChar(5) +
                    Pick(random, kCategories) + QChar(5) +
                    TMoney::FromCents(cents).Text(TMoney::Style::Plain) + QChar(5);
      }
      b.values[fieldIndex("Kategorie")] = "Splittbuchung";
      b.values[fieldIndex("Person")] = "Splitt";
      b.values[fieldIndex("Aus")] = TMoney::FromCents(total).Text(TMoney::Style::Plain);
      b.values[fieldIndex("Splittbuchung")] = rows.join(QChar(6));
      b.values[fieldIndex("Buchungstext")] = "Einkauf aufgeteilt";
    } else {
      const QString category = Pick(random, kCategories);
      // The draw at the end is made only for categories outside the three income groups, and turns
      // about one in twenty of them into income.
      const bool income = category.startsWith("Gehalt") || category.startsWith("Zinsen") ||
                          category.startsWith("Steuern") || random.bounded(20) == 0;
      b.values[fieldIndex("Kategorie")] = category;
      b.values[fieldIndex(income ? "Ein" : "Aus")] = Amount(random, income ? 400000 : 30000);
      b.values[fieldIndex("Buchungstext")] = Pick(random, kTexts) + u' ' + b.date.toString("MM/yyyy");
      if (random.bounded(4) == 0)
        b.values[fieldIndex("MWSt")] = "19";
    }
    bookings.push_back(std::move(b));
  }
  // Comes before the receipt numbers are given out, so that these rise with the date in each
  // account. Being stable, it keeps bookings of the same day in the order they were generated.
  std::stable_sort(bookings.begin(), bookings.end(),
                   [](const Booking& a, const Booking& b) { return a.date < b.date; });

  std::vector<std::unique_ptr<TCSVTableList>> tables;
  for (int a = 0; a < accounts; ++a) tables.push_back(NewTable(kAccounts[a], kKontoFields, random));
  std::vector<int> receipt(accounts, 0);
  for (Booking& b : bookings) {
    b.values[fieldIndex("Beleg")] = QString::number(++receipt[b.account]);
    TCSVTableList& t = *tables[b.account];
    t.DataList.Append(RecordLine(t, b.id, kKontoFields, b.values));
  }

  auto payments = NewTable("Zahlungen", kZahlungenFields, random);
  for (int i = 0; i < 40; ++i) {
    QStringList values(kZahlungenFields.size(), QString());
    values[0] = "Regelmäßige Ausgaben";
    values[1] = kAccounts[random.bounded(accounts)];
    values[3] = first.addDays(random.bounded(days)).toString("dd.MM.yyyy");
    values[4] = Pick(random, kTexts);
    values[5] = Pick(random, kCategories);
    values[6] = Pick(random, payees);
    values[8] = Amount(random, 50000);
    values[11] = "Monatlich";
    payments->DataList.Append(RecordLine(*payments, Guid(random), kZahlungenFields, values));
  }
  tables.push_back(std::move(payments));
  auto payeeTable = NewTable("Empfaenger", {"Name"}, random);
  for (const QString& payee : payees)
    payeeTable->DataList.Append(RecordLine(*payeeTable, Guid(random), {"Name"}, {payee}));
  tables.push_back(std::move(payeeTable));
  auto categoryTable = NewTable("Kategorien", {"Kategorie"}, random);
  for (const QString& category : kCategories)
    categoryTable->DataList.Append(RecordLine(*categoryTable, Guid(random), {"Kategorie"}, {category}));
  tables.push_back(std::move(categoryTable));

  // The file gets bare pointers while the vector keeps ownership. file is declared after tables
  // and so is destroyed before them.
  TCSVTableFile file;
  for (auto& t : tables) file.AddTable(t.get());
  return file.SaveToFile(fileName, false);
}
