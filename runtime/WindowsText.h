// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: texts and paths are UTF-8 in the program and UTF-16 in
// Windows' own calls. The two ways between them, for every part of the
// program that calls Windows with a path or gets a text back from it.
#pragma once

#include <string>
#include <string_view>

namespace quiz {

// `path` (UTF-8) as Windows' wide calls take it. Raises "I/O error 123"
// (Windows' "invalid name") for bytes that are not UTF-8.
std::wstring WidePath(const std::string& path);

// A text from Windows' wide calls in UTF-8; an unpaired surrogate becomes
// U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace quiz
