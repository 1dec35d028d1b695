// SPDX-License-Identifier: GPL-3.0-or-later
// A run of one of our programs on Windows: CreateProcessW with standard output and
// error going to files, read back when the run is over.
#include <windows.h>

#include <initializer_list>
#include <stdexcept>

#include "runtime/WindowsText.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace quiz {
namespace {

// One word of a command line, quoted so that the C run-time's parser of the
// child gives it back as it is: backslashes count only before a quote.
std::wstring Quoted(const std::string& word) {
  const std::wstring wide = WidePath(word);
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : wide) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// A file the child inherits as a standard handle.
HANDLE Inherited(const std::string& path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE file = ::CreateFileW(WidePath(path).c_str(), access,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateFileW " + path);
  return file;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const RunOptions& options) {
  if (options.file_size_limit || !options.prefix.empty() || options.alarm_seconds != 0 ||
      options.as_nobody) {
    throw std::runtime_error("RunProgram: on Windows only the folder of a run can be chosen");
  }
  TempFolder capture;
  const std::string out_path = capture / "stdout";
  const std::string err_path = capture / "stderr";
  std::wstring command = Quoted(program);
  for (const std::string& argument : arguments) command += L" " + Quoted(argument);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inherited("NUL", GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = Inherited(out_path, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = Inherited(err_path, GENERIC_WRITE, CREATE_ALWAYS);
  PROCESS_INFORMATION process{};
  const std::wstring folder = WidePath(options.folder);
  const BOOL started =
      ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    ::CloseHandle(handle);
  }
  if (!started) throw std::runtime_error("CreateProcessW " + program);
  DWORD status = 0;
  const bool finished = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                        ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  if (!finished) throw std::runtime_error("WaitForSingleObject " + program);
  return {static_cast<int>(status), FileBytes(out_path), FileBytes(err_path)};
}

}  // namespace quiz
