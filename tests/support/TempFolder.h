// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary folders for tests that need real files.
#pragma once

#include <set>
#include <string>
#include <sys/types.h>

namespace quiz {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when
// the object goes. Others may look into it (mode 0755), so that a test can
// try its files as an unprivileged user.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes `bytes` to the file `name` in the folder with permissions `mode`;
  // returns its path.
  std::string Write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const;

 private:
  std::string path_;
};

// The names in a folder, "." and ".." left out; both in UTF-8.
std::set<std::string> FileNames(const std::string& folder);

// All the bytes of a file; empty when it cannot be read.
std::string FileBytes(const std::string& path);

}  // namespace quiz
