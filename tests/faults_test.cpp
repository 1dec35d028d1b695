// SPDX-License-Identifier: GPL-3.0-or-later
// Every way reading the quiz file can fail, on real files: the message, what
// the quiz data keeps, and that the file is closed again on every path.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "core/QuizData.h"
#include "tests/support/FailureOf.h"
#include "tests/support/TempFolder.h"

namespace quiz {
namespace {

int OpenDescriptors() {
  int count = 0;
  DIR* folder = opendir("/proc/self/fd");
  while (readdir(folder) != nullptr) ++count;
  closedir(folder);
  return count;
}

std::optional<std::string> LoadFailure(TQuizData& data, const std::string& path) {
  return FailureOf([&] { LoadQuizFile(data, {}, path); });
}

// Runs `check` in a child process, so that what it changes about the process
// (user, limits) stays there; returns the child's exit code.
int InChild(const std::function<int()>& check) {
  const pid_t child = fork();
  if (child == 0) _exit(check());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

const std::string kQuiz =
    "skip\r\nskip\r\nTitle\r\nskip\r\n1\r\n#\r\nQ\r\nA\r\nB\r\nC\r\nD\r\nA\r\n#\r\n5\r\n#\r\n"
    "#\r\n#\r\n100\r\n#\r\n40\r\n#\r\n70\r\n";

TEST(QuizFileFaults, EachFailureGivesItsMessageAndClosesTheFile) {
  TempFolder folder;
  static const struct {
    const char* name;
    std::string bytes;  // empty: no file at all
    std::optional<std::string> message;
    const char* title;  // what the data holds afterwards; "" for absent
  } cases[] = {
      {"no file", "", "File not found", ""},
      {"line 5 not a number", "a\r\nb\r\nT\r\nc\r\nfive\r\n", "'five' is not a valid integer value",
       "T"},
      {"a good file", kQuiz, std::nullopt, "Title"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.Path() + "/main.tmz";
    unlink(path.c_str());
    if (!c.bytes.empty()) folder.Write("main.tmz", c.bytes);
    const int before = OpenDescriptors();
    TQuizData data;
    EXPECT_EQ(LoadFailure(data, path), c.message) << c.name;
    EXPECT_EQ(data.Title.value_or(""), c.title) << c.name;
    EXPECT_EQ(OpenDescriptors(), before) << c.name << ": the file stays open";
  }
}

TEST(QuizFileFaults, AFolderNamedLikeTheQuizIsRefused) {
  TempFolder folder;
  const std::string path = folder.Path() + "/main.tmz";
  mkdir(path.c_str(), 0755);
  const int before = OpenDescriptors();
  TQuizData data;
  EXPECT_EQ(LoadFailure(data, path), "File access denied");
  EXPECT_EQ(data.tw, "tw");
  EXPECT_EQ(OpenDescriptors(), before);
}

// Special files in place of the quiz: a FIFO nobody writes to would block the
// open, /dev/zero would never end. Each is refused at once, and a symbolic
// link is followed to what it names. Each load runs in a child process under
// an alarm, since hanging is the fault.
TEST(QuizFileFaults, OnlyARegularFileIsRead) {
  TempFolder folder;
  const std::string quiz = folder.Write("quiz.tmz", kQuiz);
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string sub = folder / "folder";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  static const struct {
    const char* name;
    std::string target;  // what main.tmz is, or links to
    bool link;
    const char* message;
  } cases[] = {
      {"a FIFO without a writer", fifo, false, "File access denied"},
      {"/dev/zero", "/dev/zero", false, "File access denied"},
      {"/dev/full", "/dev/full", false, "File access denied"},
      {"/dev/null", "/dev/null", false, "File access denied"},
      {"a folder", sub, false, "File access denied"},
      {"a link to a FIFO", fifo, true, "File access denied"},
      {"a link to /dev/zero", "/dev/zero", true, "File access denied"},
      {"a link to a folder", sub, true, "File access denied"},
      {"a link to a quiz file", quiz, true, "(no failure)"},
  };
  for (const auto& c : cases) {
    const std::string path = c.link ? folder / "link.tmz" : c.target;
    unlink((folder / "link.tmz").c_str());
    if (c.link) {
      ASSERT_EQ(symlink(c.target.c_str(), path.c_str()), 0) << c.name;
    }
    const int code = InChild([&] {
      alarm(10);  // the default action ends the child: a hang fails the case
      TQuizData data;
      const std::string message = LoadFailure(data, path).value_or("(no failure)");
      if (message == c.message) return 0;
      std::fprintf(stderr, "%s: %s\n", c.name, message.c_str());
      return 1;
    });
    EXPECT_EQ(code, 0) << c.name << " (1: another message, 100: it hung or crashed)";
  }
}

// Resident memory of this process, from the kernel.
std::size_t ResidentBytes() {
  long pages = 0;
  long resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? static_cast<std::size_t>(resident * sysconf(_SC_PAGESIZE)) : 0;
}

// A file of one endless line, as a file of zeros or one that lost its line
// ends is, costs the loader next to no memory, in the head and in a question.
TEST(QuizFileFaults, AnEndlessLineCostsNoMemory) {
  constexpr off_t kFileSize = off_t{1} << 30;  // sparse: no room on the disk
  static const struct {
    const char* name;
    std::string head;  // then zeros up to kFileSize
    const char* title;
    std::size_t question_bytes;
  } cases[] = {
      {"line 1", "", "", 0},
      {"a question", "s\r\ns\r\nTitle\r\ns\r\n1\r\n#\r\nQ", "Title", 4095},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    const std::string path = folder.Write("main.tmz", c.head);
    ASSERT_EQ(truncate(path.c_str(), kFileSize), 0) << c.name;
    const std::size_t before = ResidentBytes();
    TQuizData data;
    const std::optional<std::string> failure = LoadFailure(data, path);
    const std::size_t grown = ResidentBytes() - before;
    EXPECT_LT(grown, std::size_t{64} << 20) << c.name;
    EXPECT_EQ(data.Title.value_or(""), c.title) << c.name;
    if (c.question_bytes != 0) {
      EXPECT_EQ(failure, std::nullopt) << c.name;
      EXPECT_EQ(data.Questions.RawAt(0), "Q" + std::string(c.question_bytes - 1, '\0')) << c.name;
    }
  }
}

TEST(QuizFileFaults, AFileTheUserMayNotReadIsRefused) {
  TempFolder folder;
  const std::string path = folder.Write("main.tmz", kQuiz, 0000);
  // As root, file modes deny nothing: try as the unprivileged user "nobody".
  const int code = InChild([&] {
    if (geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 2;
    }
    TQuizData data;
    return LoadFailure(data, path) == "File access denied" && !data.Title ? 0 : 1;
  });
  EXPECT_EQ(code, 0) << "2: could not drop privileges, 1: wrong failure";
}

TEST(QuizFileFaults, TooManyOpenFiles) {
  TempFolder folder;
  const std::string path = folder.Write("main.tmz", kQuiz);
  const int code = InChild([&] {
    // Use up every descriptor the limit allows.
    const rlimit limit{32, 32};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 2;
    while (open("/dev/null", O_RDONLY) >= 0) {
    }
    TQuizData data;
    return LoadFailure(data, path) == "Too many open files" ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace quiz
