#pragma once
// The wait cursor for as long as a step of the window thread may keep the user waiting (a search,
// an evaluation, a refresh of a long list); the cursor before it comes back however the step ends.

#include <QCursor>
#include <QGuiApplication>

class TBusyCursor {
 public:
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};
