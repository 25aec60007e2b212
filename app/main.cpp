/*
 * Program entry: RunProgram's result becomes the process exit code.
 */
#include <windows.h>

#include "app/AppEntry.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  return velamen::RunProgram(instance, commandLine, showCommand);
}
