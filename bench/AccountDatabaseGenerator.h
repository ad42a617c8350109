#pragma once
// A deterministic account database of realistic shape: accounts with bookings over several
// decades, categories and payees, split bookings and transfers between accounts.

#include <QString>

struct AccountDatabaseShape {
  int accounts = 10;      // 1 to 10
  int bookings = 100000;  // in all accounts together
  int years = 30;
  int currentShare = 45;  // percent of the bookings in the first (current) account
  quint32 seed = 20240601;
};

// Writes the database as plain table-file text (uncompressed, no password) to fileName.
// Returns false when the file cannot be written.
bool WriteAccountDatabase(const QString& fileName, const AccountDatabaseShape& shape = {});
