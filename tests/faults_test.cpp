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

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "runtime/Failure.h"
#include "core/QuizData.h"

namespace quiz {
namespace {

// A folder of its own for each test, removed afterwards.
class QuizFolder {
 public:
  QuizFolder() {
    char name[] = "/tmp/quiz-faults-XXXXXX";
    path_ = mkdtemp(name);
    chmod(path_.c_str(), 0755);  // others may look in, for the unprivileged case
  }
  ~QuizFolder() { std::filesystem::remove_all(path_); }

  std::string Write(const std::string& bytes, mode_t mode = 0644) const {
    const std::string file = path_ + "/main.tmz";
    std::ofstream(file, std::ios::binary) << bytes;
    chmod(file.c_str(), mode);
    return file;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

int OpenDescriptors() {
  int count = 0;
  DIR* folder = opendir("/proc/self/fd");
  while (readdir(folder) != nullptr) ++count;
  closedir(folder);
  return count;
}

std::string LoadFailure(TQuizData& data, const std::string& path) {
  try {
    LoadQuizFile(data, {}, path);
  } catch (const Failure& failure) {
    return failure.Message();
  }
  return "(no failure)";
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
  QuizFolder folder;
  static const struct {
    const char* name;
    std::string bytes;  // empty: no file at all
    const char* message;
    const char* title;  // what the data holds afterwards; "" for absent
  } cases[] = {
      {"no file", "", "File not found", ""},
      {"line 5 not a number", "a\r\nb\r\nT\r\nc\r\nfive\r\n", "'five' is not a valid integer value",
       "T"},
      {"a good file", kQuiz, "(no failure)", "Title"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.path() + "/main.tmz";
    unlink(path.c_str());
    if (!c.bytes.empty()) folder.Write(c.bytes);
    const int before = OpenDescriptors();
    TQuizData data;
    EXPECT_EQ(LoadFailure(data, path), c.message) << c.name;
    EXPECT_EQ(data.Title.value_or(""), c.title) << c.name;
    EXPECT_EQ(OpenDescriptors(), before) << c.name << ": the file stays open";
  }
}

TEST(QuizFileFaults, AFolderNamedLikeTheQuizIsRefused) {
  QuizFolder folder;
  const std::string path = folder.path() + "/main.tmz";
  mkdir(path.c_str(), 0755);
  const int before = OpenDescriptors();
  TQuizData data;
  EXPECT_EQ(LoadFailure(data, path), "File access denied");
  EXPECT_EQ(data.tw, "tw");
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(QuizFileFaults, AFileTheUserMayNotReadIsRefused) {
  QuizFolder folder;
  const std::string path = folder.Write(kQuiz, 0000);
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
  QuizFolder folder;
  const std::string path = folder.Write(kQuiz);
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
