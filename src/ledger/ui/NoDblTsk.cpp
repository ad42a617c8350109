/*
 * Decides at program start whether this process may run, with a lock file as proof of ownership
 * and a local socket beside it as the way to reach the owner. Acquire tries the lock; the instance
 * that gets it starts to listen, while a later one may send a close line over the socket and then
 * polls the lock until it is free or the time is up. The owner hands the number in such a line to
 * OnCloseRequest, which the program must set, and frees the lock through Release, at the latest in
 * the destructor.
 */
#include "ledger/ui/NoDblTsk.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>

#include "platform/UiServices.h"

namespace {
const QString kLockName = QStringLiteral("Tallibo.lock");
const QString kSocketName = QStringLiteral("Tallibo.socket");
const QByteArray kCloseCommand = QByteArrayLiteral("SC_CLOSE ");
SingleInstanceGuard* theGuard = nullptr;
}  // namespace

SingleInstanceGuard* TheInstanceGuard() {
  return theGuard;
}
void SetTheInstanceGuard(SingleInstanceGuard* guard) {
  theGuard = guard;
}

SingleInstanceGuard::SingleInstanceGuard(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder) {
  QDir().mkpath(folder_);
  // A lock left by a crashed instance is taken over (its process no longer exists).
  lock_ = std::make_unique<TFileLock>(folder_ + "/" + kLockName);
}

SingleInstanceGuard::~SingleInstanceGuard() {
  Release();
}

// True does not imply IsHolder: when no lock can be had at all, the program starts with holder_
// false and without a listening socket.
bool SingleInstanceGuard::Acquire(int waitMs) {
  if (holder_)
    return true;
  const TFileLock::Result result = lock_->TryLock();
  if (result == TFileLock::Result::Locked) {
    holder_ = true;
    StartListening();
    return true;
  }
  if (result == TFileLock::Result::CannotLock) {
    // No lock to be had at all (folder not writable): start without a guard, as a missing mutex did.
    return true;
  }
  const int answer = Ui().MessageDlg(
      QStringLiteral("Das Programm Tallibo läuft bereits! Soll es beendet und neu gestartet werden?"),
      MsgKind::Confirmation, mbYes | mbNo);
  if (answer != mrYes)
    return false;
  // The result is not used, since the lock alone tells whether the other instance has gone.
  SendCloseRequest();
  // Wait until the running instance has saved and let go of the lock.
  QDeadlineTimer deadline(waitMs);
  while (!deadline.hasExpired()) {
    if (lock_->TryLock() == TFileLock::Result::Locked) {
      holder_ = true;
      StartListening();
      return true;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  Ui().MessageDlg(QStringLiteral("Das laufende Programm Tallibo hat sich nicht beendet. Bitte schließen Sie "
                                 "es selbst und starten Sie Tallibo danach erneut."),
                  MsgKind::Warning, mbOK);
  return false;
}

void SingleInstanceGuard::Release() {
  // The socket closes before the lock is given up, so the next holder finds the name free.
  if (server_) {
    server_->close();
    server_.release()->deleteLater();
  }
  if (holder_) {
    lock_->Unlock();
    holder_ = false;
  }
}

bool SingleInstanceGuard::SendCloseRequest() {
  QLocalSocket socket;
  socket.connectToServer(folder_ + "/" + kSocketName);
  if (!socket.waitForConnected(2000))
    return false;
  // With the parameter 99 the line reads "SC_CLOSE 99"; the line end is needed because the reader
  // waits for canReadLine.
  socket.write(kCloseCommand + QByteArray::number(CloseRequestParam) + "\n");
  const bool ok = socket.waitForBytesWritten(2000);
  socket.disconnectFromServer();
  return ok;
}

// Runs only with the lock held, so a socket file already at this path cannot belong to another
// holder.
void SingleInstanceGuard::StartListening() {
  const QString path = folder_ + "/" + kSocketName;
  QLocalServer::removeServer(path);  // a socket file left by a crashed instance
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path))
    return;
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      auto readLines = [this, socket] {
        while (socket->canReadLine()) {
          const QByteArray line = socket->readLine().trimmed();
          if (!line.startsWith(kCloseCommand))
            continue;
          // Handled after the socket's signal has returned: closing may tear the server down.
          const int param = line.mid(kCloseCommand.size()).toInt();
          QMetaObject::invokeMethod(
              this,
              [this, param] {
                if (OnCloseRequest)
                  OnCloseRequest(param);
              },
              Qt::QueuedConnection);
        }
      };
      connect(socket, &QLocalSocket::readyRead, this, readLines);
      // Data may have arrived before readyRead was connected, so the lines are read once directly.
      readLines();
    }
  });
}
