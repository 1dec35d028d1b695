// SPDX-License-Identifier: GPL-3.0-or-later
// What the command needs from the system it runs on: its arguments in UTF-8,
// and standard output and error that carry UTF-8 as they are. On Linux both
// are so already; Windows hands a program its arguments in its 8-bit code
// page and turns LF into CR LF (WindowsConsole.cpp).
#pragma once

#include <string>
#include <vector>

namespace quiz {

// The command's arguments, the program's name first, in UTF-8.
std::vector<std::string> CommandArguments(int argc, char* argv[]);

// Sets standard output and error up to pass the bytes printed to them as
// they are, UTF-8 with LF line ends, and a console to show that UTF-8.
void SetUpConsole();

}  // namespace quiz
