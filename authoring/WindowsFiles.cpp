// SPDX-License-Identifier: GPL-3.0-or-later
// The authoring library's Windows forms of what Files.cpp and
// SafeFileWriter.cpp do with POSIX calls elsewhere: reading a teacher's file,
// telling whether two paths name one file, the words for Windows' error
// numbers (GetLastError), and the safe writer. Paths are UTF-8, handed to
// Windows' wide calls through the run-time's WidePath.
//
// The safe writer's new file is "<folder>\.<name>.<unique>", made with
// CREATE_NEW beside the output and marked for deletion as soon as it exists,
// so that Windows itself removes it when its handle closes, however the run
// ends: a failure, Ctrl+C, the console window closed, the process killed
// (taskkill /F). Only when it is written in full and flushed to the disk is
// the mark taken off and the file moved to its name in one step, with
// MoveFileExW and MOVEFILE_WRITE_THROUGH, which never replaces a file unless
// told to. A console control handler makes Ctrl+C and the console's close
// wait while the file is unmarked: between its creation and its mark, and
// while it takes its name.
#include <windows.h>

#include <sys/stat.h>

#include <string>

#include "authoring/Files.h"
#include "authoring/SafeFileWriter.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"
#include "runtime/WindowsText.h"

namespace quiz {
namespace {

// Closes a handle when it goes.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (*this) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Windows' own text for an error number, without the period and line end
// it comes with; empty when it has none.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = text != nullptr ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  return Utf8FromWide(message);
}

Failure SystemFailure(const std::string& what, DWORD error) {
  return Failure(what + ": " + ErrorInWords(static_cast<int>(error)));
}

Failure NotRegular(mode_t kind) {
  return Failure("не е обикновен файл, а " + KindOf(kind) +
                 "; програмата чете само обикновени файлове (File access denied)");
}

// Windows' number for a full disk quota, which MinGW's headers leave out.
constexpr int kDiskQuotaExceeded = 1295;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string ErrorInWords(int error_number) {
  switch (error_number) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "на диска няма свободно място";
    case kDiskQuotaExceeded:
      return "квотата ви на диска е изчерпана";
    case ERROR_FILE_TOO_LARGE:
      return "файлът става по-голям от позволеното";
    case ERROR_WRITE_PROTECT:
      return "дискът е само за четене";
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return "нямате право на това";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return "папката не съществува";
    case ERROR_DIRECTORY:
      return "част от пътя не е папка";
    case ERROR_FILENAME_EXCED_RANGE:
      return "името е твърде дълго";
    case ERROR_INVALID_NAME:
      return "името не е позволено в Windows";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "файлът е отворен от друга програма";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "отворените файлове са твърде много";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return "грешка при четене или запис на устройството";
    default: {
      const std::string message = SystemMessage(static_cast<DWORD>(error_number));
      return "системна грешка " + DecimalText(error_number) +
             (message.empty() ? "" : " (" + message + ")");
    }
  }
}

std::string ReadWholeFile(const std::string& path) {
  // The program's own messages are in English; the teacher is told in words,
  // with the program's message beside them.
  const auto failed = [&](DWORD error) {
    std::string words;
    switch (error) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        words = "файлът не съществува";
        break;
      case ERROR_ACCESS_DENIED:
        words = "нямате право да го четете";
        break;
      default:
        words = ErrorInWords(static_cast<int>(error));
    }
    return Failure(words + " (" + IoErrorMessage(static_cast<int>(error)) + ")");
  };
  const std::wstring wide = WidePath(path);
  // Opened as the program opens its quiz: for reading, other readers welcome,
  // writers refused.
  const Handle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD error = ::GetLastError();
    // A folder does not open as a file, and Windows calls that "access denied".
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw NotRegular(S_IFDIR);
    }
    throw failed(error);
  }
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) throw NotRegular(S_IFCHR);
  std::string bytes;
  // Room for the whole file at once: growing step by step would, at its
  // last step, hold the bytes twice.
  LARGE_INTEGER size;
  if (::GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0) {
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  }
  char buffer[64 * 1024];
  for (;;) {
    DWORD count = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &count, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) return bytes;
      throw failed(error);
    }
    if (count == 0) return bytes;
    bytes.append(buffer, count);
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  const auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
    // No access asked for: enough to learn which file it is, whoever has it open.
    const Handle file(::CreateFileW(WidePath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file && ::GetFileInformationByHandle(file.Get(), info);
  };
  BY_HANDLE_FILE_INFORMATION first;
  BY_HANDLE_FILE_INFORMATION second;
  return identify(a, &first) && identify(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

namespace {

// Held while a new file is neither marked for deletion nor named: from its
// creation to its mark, and while it takes its name. Ctrl+C, Ctrl+Break, the
// console's close and the user's logging off take it too, for good, before
// the run ends: they wait for that step, and the process then ends with every
// new file either named or marked. (Only a process killed from outside in the
// instant between the creation and the mark can leave an empty file.)
SRWLOCK g_unmarked = SRWLOCK_INIT;

BOOL WINAPI WaitForTheMarkOrTheName(DWORD /*event*/) {
  ::AcquireSRWLockExclusive(&g_unmarked);
  return FALSE;  // on to Windows' own handler, which ends the process
}

class UnmarkedHeld {
 public:
  UnmarkedHeld() { ::AcquireSRWLockExclusive(&g_unmarked); }
  ~UnmarkedHeld() { ::ReleaseSRWLockExclusive(&g_unmarked); }
  UnmarkedHeld(const UnmarkedHeld&) = delete;
  UnmarkedHeld& operator=(const UnmarkedHeld&) = delete;
};

// The new file while it is written, as the note at the top says.
class NewFile {
 public:
  // `folder` is empty or ends with its separator; `shown_folder` names it in
  // messages.
  NewFile(const std::string& folder, const std::string& shown_folder, const std::string& name)
      : shown_folder_(shown_folder) {
    static const BOOL handler_set = ::SetConsoleCtrlHandler(WaitForTheMarkOrTheName, TRUE);
    static_cast<void>(handler_set);  // without a console there is nothing to wait for
    UnmarkedHeld held;
    for (unsigned attempt = 0;; ++attempt) {
      path_ = folder + HiddenName(name, attempt);
      // DELETE, for the mark; FILE_SHARE_DELETE, so that MoveFileExW can move
      // it while this handle keeps it.
      file_ = ::CreateFileW(WidePath(path_).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file_ != INVALID_HANDLE_VALUE) break;
      const DWORD error = ::GetLastError();
      if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100) {
        throw SystemFailure("не може да се създаде временен файл в папката „" + shown_folder_ + "“",
                            error);
      }
    }
    // Where a file system cannot keep the mark, the file is removed by name
    // below instead; only a killed run can then leave it.
    marked_ = Mark(true);
  }
  ~NewFile() {
    if (named_) {
      ::CloseHandle(file_);
      return;
    }
    Mark(true);
    ::CloseHandle(file_);
    ::DeleteFileW(WidePath(path_).c_str());  // gone already when the mark held
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Writes all of `bytes`; raises the failure of a write.
  void Write(std::string_view bytes) {
    // One WriteFile writes at most 4 GiB.
    constexpr std::size_t kMaxWrite = 1u << 30;
    while (!bytes.empty()) {
      const DWORD size = static_cast<DWORD>(bytes.size() < kMaxWrite ? bytes.size() : kMaxWrite);
      DWORD count = 0;
      if (!::WriteFile(file_, bytes.data(), size, &count, nullptr)) {
        throw SystemFailure("временният файл не може да се запише", ::GetLastError());
      }
      bytes.remove_prefix(count);
    }
  }

  // Flushes the file to the disk.
  void Finish() {
    if (!::FlushFileBuffers(file_)) {
      throw SystemFailure("временният файл не може да се запише на диска", ::GetLastError());
    }
  }

  // Gives the complete file the name `target`, replacing a file of that name
  // or, with ExistingFile::kKeep, never: then returns false when there is one.
  bool Name(const std::string& target, ExistingFile existing) {
    UnmarkedHeld held;
    if (marked_ && !Mark(false)) throw SystemFailure("не може да се запише", ::GetLastError());
    const DWORD flags = MOVEFILE_WRITE_THROUGH |
                        (existing == ExistingFile::kReplace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (::MoveFileExW(WidePath(path_).c_str(), WidePath(target).c_str(), flags)) {
      named_ = true;
      return true;
    }
    const DWORD error = ::GetLastError();
    marked_ = Mark(true);
    if (existing == ExistingFile::kKeep &&
        (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
      return false;
    }
    throw SystemFailure("не може да се запише", error);
  }

 private:
  // Sets or takes off the mark that has Windows remove the file when its
  // last handle closes.
  bool Mark(bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file_, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
  }

  // ".<name>.<process>-<time>-<attempt>", the name cut short (on a whole
  // character) so that the whole stays well inside what a name may be.
  static std::string HiddenName(const std::string& name, unsigned attempt) {
    constexpr std::size_t kRoom = 150;
    std::size_t length = name.size() < kRoom ? name.size() : kRoom;
    while (length > 0 && length < name.size() &&
           (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
      --length;
    }
    return "." + name.substr(0, length) + "." + DecimalText(static_cast<int>(::GetCurrentProcessId())) +
           "-" + std::to_string(::GetTickCount64()) + "-" + std::to_string(attempt);
  }

  std::string shown_folder_;
  std::string path_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool marked_ = false;
  bool named_ = false;
};

}  // namespace

SafeWrite WriteFileSafely(const std::string& path,
                          const std::function<bool(const ByteSink&)>& produce,
                          ExistingFile existing) {
  if (path.empty() || IsSeparator(path.back())) {
    throw Failure("не е име на файл: завършва с „" + std::string(path.empty() ? "/" : path.substr(path.size() - 1)) +
                  "“, значи е име на папка");
  }
  // The folder part: up to the last separator, or a drive's "C:".
  std::size_t start = path.find_last_of("/\\");
  start = start != std::string::npos ? start + 1 : path.size() > 1 && path[1] == ':' ? 2 : 0;
  const std::string folder = path.substr(0, start);
  const std::string name = path.substr(start);
  if (name == "." || name == "..") throw Failure("не е име на файл, а на папка");
  const std::string shown_folder =
      folder.empty() ? "." : folder.size() > 1 && IsSeparator(folder.back()) && folder[folder.size() - 2] != ':'
                                 ? folder.substr(0, folder.size() - 1)
                                 : folder;

  // Only a file is ever replaced; a folder of the name stays, and says so.
  const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
      throw SystemFailure("не може да се запише", error);
    }
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw Failure("не може да се запише: „" + path + "“ е " + KindOf(S_IFDIR) +
                  ", а не обикновен файл, и не се заменя");
  } else if (existing == ExistingFile::kKeep) {
    return {SafeWrite::Outcome::kExists, ""};
  }

  NewFile file(folder, shown_folder, name);
  if (!produce([&](std::string_view bytes) { file.Write(bytes); })) {
    return {SafeWrite::Outcome::kNothingProduced, ""};
  }
  file.Finish();
  if (!file.Name(path, existing)) return {SafeWrite::Outcome::kExists, ""};
  // MOVEFILE_WRITE_THROUGH has the name on the disk already.
  return {SafeWrite::Outcome::kWritten, ""};
}

}  // namespace quiz
