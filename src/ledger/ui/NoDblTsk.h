#pragma once
// Keeps Tallibo to one running instance per user. A lock file in the program data folder
// stands for the system mutex "Tallibo"; a local socket beside it carries the close request.
// A second start asks "Das Programm Tallibo läuft bereits! ..."; Ja asks the running instance
// to close (it saves as if the user had closed it) and waits until it has released the lock,
// Nein ends the new instance. Two instances never write one database.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "rtl/FileLock.h"

class SingleInstanceGuard : public QObject {
  Q_OBJECT
 public:
  // The parameter of the close request, as the running instance receives it.
  static constexpr int CloseRequestParam = 99;

  explicit SingleInstanceGuard(const QString& folder, QObject* parent = nullptr);
  ~SingleInstanceGuard() override;

  // Takes the lock, asking and waiting as described above. False: this instance must end.
  bool Acquire(int waitMs = 10000);
  // Gives the lock up (the instance is closing).
  void Release();
  bool IsHolder() const { return holder_; }
  // Called when another instance asks this one to close (with CloseRequestParam).
  std::function<void(int param)> OnCloseRequest;

 private:
  bool SendCloseRequest();
  void StartListening();

  QString folder_;
  std::unique_ptr<TFileLock> lock_;
  std::unique_ptr<QLocalServer> server_;
  bool holder_ = false;
};

// The guard of this process, created by the program start (nullptr before and in tests).
SingleInstanceGuard* TheInstanceGuard();
void SetTheInstanceGuard(SingleInstanceGuard* guard);
