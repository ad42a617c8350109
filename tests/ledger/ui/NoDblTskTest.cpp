/*
 * Exercises the single-instance guard by letting two guards compete for the same temporary folder
 * within one process. The first guard takes the lock, and scripted answers stand in for the user
 * when the second one finds it held. The tests then check who holds the lock, which dialogs
 * appeared and whether the holder was asked to close.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "ledger/ui/NoDblTsk.h"
#include "support/ScriptedUiServices.h"

namespace {
const QString kQuestion =
    QStringLiteral("Das Programm Tallibo läuft bereits! Soll es beendet und neu gestartet werden?");

// Keeps handling events until at least ms milliseconds have passed, so callbacks that depend on
// the event loop can run.
void Spin(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
}  // namespace

TEST(SingleInstance, FirstInstanceStartsWithoutAQuestion) {
  QTemporaryDir dir;
  SingleInstanceGuard first(dir.path());
  EXPECT_TRUE(first.Acquire());
  EXPECT_TRUE(first.IsHolder());
  EXPECT_TRUE(TestUi().Calls.isEmpty());
}

TEST(SingleInstance, NoEndsTheSecondInstanceWithoutACloseRequest) {
  QTemporaryDir dir;
  SingleInstanceGuard first(dir.path());
  ASSERT_TRUE(first.Acquire());
  int requests = 0;
  first.OnCloseRequest = [&](int) { ++requests; };

  TestUi().MessageAnswers = {mrNo};
  SingleInstanceGuard second(dir.path());
  EXPECT_FALSE(second.Acquire());
  // Gives a late close request time to arrive; otherwise the zero count below would prove little.
  Spin(100);
  EXPECT_EQ(TestUi().Texts("dialog"), QStringList{kQuestion});
  EXPECT_EQ(requests, 0);
  EXPECT_TRUE(first.IsHolder());
}

TEST(SingleInstance, YesAsksTheRunningInstanceToCloseAndWaitsForIt) {
  QTemporaryDir dir;
  SingleInstanceGuard first(dir.path());
  ASSERT_TRUE(first.Acquire());
  int param = 0;
  first.OnCloseRequest = [&](int p) {
    param = p;
    // Releasing here frees the lock while second is still inside Acquire, which lets that call
    // succeed.
    first.Release();  // the running instance saves and ends
  };

  TestUi().MessageAnswers = {mrYes};
  SingleInstanceGuard second(dir.path());
  EXPECT_TRUE(second.Acquire(5000));
  EXPECT_EQ(param, SingleInstanceGuard::CloseRequestParam);
  EXPECT_TRUE(second.IsHolder());
  EXPECT_EQ(TestUi().Texts("dialog"), QStringList{kQuestion});
}

TEST(SingleInstance, AnInstanceThatDoesNotCloseKeepsTheNewOneOut) {
  QTemporaryDir dir;
  SingleInstanceGuard first(dir.path());
  ASSERT_TRUE(first.Acquire());
  first.OnCloseRequest = [](int) {};  // refuses to go

  TestUi().MessageAnswers = {mrYes};
  SingleInstanceGuard second(dir.path());
  EXPECT_FALSE(second.Acquire(300));
  // One dialog is the question; the second one's text is not checked.
  EXPECT_EQ(TestUi().Texts("dialog").size(), 2);
  EXPECT_TRUE(first.IsHolder());
}

TEST(SingleInstance, ReleasedLockCanBeTakenAgain) {
  QTemporaryDir dir;
  {
    // The inner scope destroys this guard without calling Release, so its destructor must free the
    // lock.
    SingleInstanceGuard first(dir.path());
    ASSERT_TRUE(first.Acquire());
  }
  SingleInstanceGuard next(dir.path());
  EXPECT_TRUE(next.Acquire());
  EXPECT_TRUE(TestUi().Calls.isEmpty());
}
