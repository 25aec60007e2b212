/*
 * Runs the UI thread. It registers a message loop with the app module, creates and shows the
 * window, and then runs the loop with the optional idle handler. The window is published through
 * an atomic only while the loop runs.
 */
#include "app/MainWindowRun.h"

#include <atomic>

#include "app/AppModule.h"
#include "ui/MessageLoop.h"

namespace velamen {
namespace {

std::atomic<MainWindow*> g_mainWindow{nullptr};

}  // namespace

MainWindow* CurrentMainWindow() { return g_mainWindow.load(); }

int RunMainWindow(int showCommand, std::unique_ptr<MainWindow> window, IIdleHandler* idleHandler) {
  MessageLoop loop;
  AppModule& module = AppModule::Instance();
  module.AddMessageLoop(&loop);
  int exitCode = 0;
  // With no window, or a failed create, the loop is skipped and the function returns 0.
  const HWND created = window ? window->Create(loop) : nullptr;
  if (created != nullptr) {
    ::ShowWindow(created, showCommand);
    g_mainWindow.store(window.get());
    if (idleHandler != nullptr) loop.AddIdleHandler(idleHandler);
    exitCode = loop.Run();
    if (idleHandler != nullptr) loop.RemoveIdleHandler(idleHandler);
    g_mainWindow.store(nullptr);
  }
  module.RemoveMessageLoop();
  window.reset();
  return exitCode;
}

}  // namespace velamen
