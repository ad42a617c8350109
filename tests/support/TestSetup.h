#pragma once
// What every test program sets up around its tests, with or without widgets: HOME pointed at a
// temporary folder (tests never touch the real one), the resources folder, and fresh scripted
// UiServices and the real clock for every test.

class QTemporaryDir;

namespace test_setup {
// Points HOME and the XDG folders into home; call before the application object exists.
void UseTemporaryHome(const QTemporaryDir& home);
// Runs the tests, each with fresh scripted UiServices and the real clock.
int RunAllTests(int& argc, char** argv);
}  // namespace test_setup
