// SPDX-License-Identifier: GPL-3.0-or-later
// The command's arguments and output on Windows: the arguments from the
// wide command line, so that a folder named in Cyrillic arrives whatever the
// system's 8-bit code page; standard output and error in binary mode, so that
// they carry the same bytes as on Linux; and a console shown UTF-8 while the
// command runs, and given its own code page back at the end.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "runtime/WindowsText.h"
#include "tools/quiz-check/Console.h"

namespace quiz {
namespace {

UINT g_console_code_page = 0;

extern "C" void RestoreConsoleCodePage() { ::SetConsoleOutputCP(g_console_code_page); }

}  // namespace

std::vector<std::string> CommandArguments(int argc, char* argv[]) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void SetUpConsole() {
  std::fflush(stdout);
  std::fflush(stderr);
  for (FILE* stream : {stdout, stderr}) {
    if (::_fileno(stream) >= 0) ::_setmode(::_fileno(stream), _O_BINARY);
  }
  g_console_code_page = ::GetConsoleOutputCP();
  if (g_console_code_page != 0 && g_console_code_page != CP_UTF8 &&
      ::SetConsoleOutputCP(CP_UTF8)) {
    std::atexit(RestoreConsoleCodePage);
  }
}

}  // namespace quiz
