// Generated quiz files for the benchmarks: Bulgarian texts in Windows-1251
// with CR LF line ends, the same bytes for the same arguments on every run.
#pragma once

#include <cstdint>
#include <string>

namespace quiz::bench {

// Writes a quiz of `questions` questions to `path`. Line 5 holds
// `count_text`, or the number of questions when it is empty. Questions and
// answers are 20 to 200 characters long; points are 1 to 20; the closing
// lines hold the sum of the points, 40 and 85. Raises the I/O failure of a
// failed write.
void WriteQuizFile(const std::string& path, std::int64_t questions,
                   const std::string& count_text = {});

}  // namespace quiz::bench
