// SPDX-License-Identifier: GPL-3.0-or-later
// Which file holds the quiz of a folder, or of what a command line names.
#pragma once

#include <string>

namespace quiz {

// The quiz file of `folder` (the current folder when empty): "main.tmz" in it.
// A folder copied to a FAT stick on Windows may hold it as "MAIN.TMZ", which
// Windows finds under either name: when nothing of the exact name is there,
// the one entry whose name is "main.tmz" in other ASCII letter case is taken.
// The exact name always wins; with no such entry, or several, the exact name
// is returned, so that opening it fails as for any missing file. Never fails
// itself: what cannot be looked at is left to the open to report.
std::string QuizFileIn(const std::string& folder);

// The quiz file that a path names: the quiz file of a folder (QuizFileIn), or
// the path itself for anything else, whatever its name; a missing path too,
// whose open then fails as a missing quiz file does.
std::string QuizFileOf(const std::string& file_or_folder);

}  // namespace quiz
