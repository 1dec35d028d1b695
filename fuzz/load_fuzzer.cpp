// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the whole loader: the input is the bytes of a quiz file. Each input
// is loaded four ways, from bytes in memory, in one piece, in small chunks,
// and in small chunks with an I/O error at a point drawn from the input, and
// every result is
// compared with a plain reference reading of the file:
// - a load that succeeds holds exactly what the reference reads, and all
//   seven lists have max(N, 0) entries;
// - a load that fails on line 5 says "'<line 5>' is not a valid integer
//   value" and holds no question;
// - a load cut by an I/O error says so and holds a prefix of the reference:
//   the lists filled earlier in the question being read hold one entry more
//   than the others, and every entry they hold is the reference's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/Cp1251.h"
#include "fuzz/FuzzSupport.h"
#include "core/QuizData.h"

namespace quiz::fuzz {
namespace {

constexpr std::size_t kLists = 7;
// Line of each list within a question's ten lines, counted from 1.
constexpr std::array<std::int64_t, kLists> kLineInQuestion = {2, 3, 4, 5, 6, 7, 9};

std::array<const TextList*, kLists> Lists(const TQuizData& data) {
  return {&data.Questions, &data.AnswersA, &data.AnswersB, &data.AnswersC,
          &data.AnswersD,  &data.Correct,  &data.Points};
}

struct Loaded {
  TQuizData data;
  std::optional<std::string> failure;
  int title_calls = 0;
};

// Loaded through a source that hands out `chunk` bytes at a time, failing
// after `error_after`; without a chunk, from the bytes in memory.
Loaded Load(std::string_view bytes, std::optional<std::size_t> chunk,
            std::optional<std::size_t> error_after) {
  Loaded loaded;
  const auto title_read = [&] {
    ++loaded.title_calls;
    FUZZ_CHECK(loaded.data.Title.has_value(), "the title is announced before it is stored");
  };
  if (chunk) {
    MemorySource reader(bytes, *chunk, error_after);
    loaded.failure = FailureOf([&] { LoadQuizFile(loaded.data, reader, title_read); });
  } else {
    auto in_memory = std::make_shared<const std::string>(bytes);
    loaded.failure = FailureOf([&] { LoadQuizFile(loaded.data, in_memory, title_read); });
  }
  return loaded;
}

class Reference {
 public:
  explicit Reference(std::string_view bytes) : lines_(bytes) {
    count_text_ = DecodeCp1251(lines_.Line(5));
    count_ = RefInteger(count_text_);
    questions_ = count_ ? std::max<std::int64_t>(*count_, 0) : 0;
  }

  std::string Title() const { return DecodeCp1251(lines_.Line(3)); }
  const std::optional<std::int32_t>& Count() const { return count_; }
  const std::string& CountText() const { return count_text_; }
  std::int64_t Questions() const { return questions_; }

  std::string_view Entry(std::size_t list, std::int64_t k) const {
    return lines_.Line(5 + 10 * k + kLineInQuestion[list]).substr(0, 4095);
  }
  std::string Max() const { return Closing(3); }
  std::string Tw() const { return Closing(5); }
  std::string Tri() const { return Closing(7); }

  // The questions worth comparing one by one: all that the file holds, one
  // past them, and the last.
  std::vector<std::int64_t> Probes(std::int64_t held) const {
    std::vector<std::int64_t> probes;
    const std::int64_t in_file = std::min(held, lines_.Count() / 10 + 2);
    for (std::int64_t k = 0; k < in_file; ++k) probes.push_back(k);
    if (held > in_file) probes.push_back(held - 1);
    return probes;
  }

 private:
  std::string Closing(std::int64_t line) const {
    return DecodeCp1251(lines_.Line(5 + 10 * questions_ + line));
  }

  RefLines lines_;
  std::string count_text_;
  std::optional<std::int32_t> count_;
  std::int64_t questions_ = 0;
};

void CheckEntries(const TQuizData& data, const Reference& ref) {
  const auto lists = Lists(data);
  for (std::size_t list = 0; list < kLists; ++list) {
    const TextList& entries = *lists[list];
    for (std::int64_t k : ref.Probes(entries.Count())) {
      FUZZ_CHECK(entries.RawAt(k) == ref.Entry(list, k),
                 "list " + std::to_string(list) + " entry " + std::to_string(k) + ": " +
                     Shown(entries.RawAt(k)) + " against " + Shown(ref.Entry(list, k)));
      FUZZ_CHECK(entries.At(k) == DecodeCp1251(ref.Entry(list, k)), "decoded entry");
    }
    for (std::int64_t k : {std::int64_t{-1}, entries.Count()}) {
      const auto failure = FailureOf([&] { entries.At(k); });
      FUZZ_CHECK_MESSAGE(failure, "List index out of bounds (" + std::to_string(k) + ")");
    }
  }
}

void CheckDefaults(const TQuizData& data) {
  FUZZ_CHECK(data.max == "max" && data.tw == "tw" && data.tri == "tri", "closing values");
  for (const TextList* list : Lists(data)) FUZZ_CHECK(list->Count() == 0, "lists not empty");
}

void CheckComplete(const Loaded& loaded, const Reference& ref) {
  FUZZ_CHECK(!loaded.failure, "unexpected failure " + *loaded.failure);
  FUZZ_CHECK(loaded.title_calls == 1, "title announced " + std::to_string(loaded.title_calls));
  FUZZ_CHECK(loaded.data.Title == ref.Title(), "title");
  for (const TextList* list : Lists(loaded.data)) {
    FUZZ_CHECK(list->Count() == ref.Questions(),
               "count " + std::to_string(list->Count()) + " against " +
                   std::to_string(ref.Questions()));
  }
  CheckEntries(loaded.data, ref);
  FUZZ_CHECK(loaded.data.max == ref.Max(), "max " + Shown(loaded.data.max));
  FUZZ_CHECK(loaded.data.tw == ref.Tw(), "tw " + Shown(loaded.data.tw));
  FUZZ_CHECK(loaded.data.tri == ref.Tri(), "tri " + Shown(loaded.data.tri));
}

// A load without I/O errors: complete, or failed on line 5.
void CheckLoad(const Loaded& loaded, const Reference& ref) {
  if (ref.Count()) {
    CheckComplete(loaded, ref);
    return;
  }
  FUZZ_CHECK_MESSAGE(loaded.failure, IntegerMessage(ref.CountText()));
  FUZZ_CHECK(loaded.title_calls == 1 && loaded.data.Title == ref.Title(), "title");
  CheckDefaults(loaded.data);
}

// A load with an I/O error somewhere: as without one, or cut short.
void CheckCutLoad(const Loaded& loaded, const Reference& ref) {
  if (loaded.failure != IoErrorMessage(EIO)) {
    CheckLoad(loaded, ref);
    return;
  }
  const TQuizData& data = loaded.data;
  FUZZ_CHECK(loaded.title_calls == (data.Title ? 1 : 0), "title announced once when read");
  if (!data.Title) {
    CheckDefaults(data);
    return;
  }
  FUZZ_CHECK(data.Title == ref.Title(), "title");
  const auto lists = Lists(data);
  FUZZ_CHECK(ref.Count() || std::all_of(lists.begin(), lists.end(),
                                        [](const TextList* list) { return list->Count() == 0; }),
             "questions stored without a count");
  // Counts: the first lists hold q + 1 entries, the rest q.
  const std::int64_t q = lists[kLists - 1]->Count();
  std::size_t ahead = 0;
  while (ahead < kLists && lists[ahead]->Count() == q + 1) ++ahead;
  for (std::size_t list = ahead; list < kLists; ++list) {
    FUZZ_CHECK(lists[list]->Count() == q,
               "list " + std::to_string(list) + " holds " + std::to_string(lists[list]->Count()) +
                   " entries, the last list " + std::to_string(q));
  }
  FUZZ_CHECK(lists[0]->Count() <= ref.Questions(), "more questions than announced");
  CheckEntries(data, ref);
  // The closing values are read in order, and only after every question.
  const std::array<std::string, 3> now = {data.max, data.tw, data.tri};
  const std::array<std::array<std::string, 3>, 4> allowed = {{
      {"max", "tw", "tri"},
      {ref.Max(), "tw", "tri"},
      {ref.Max(), ref.Tw(), "tri"},
      {ref.Max(), ref.Tw(), ref.Tri()},
  }};
  FUZZ_CHECK(std::find(allowed.begin(), allowed.end(), now) != allowed.end(),
             "closing values " + Shown(data.max) + " " + Shown(data.tw) + " " + Shown(data.tri));
  if (now != allowed[0]) {
    FUZZ_CHECK(q == ref.Questions() && ahead == 0, "closing values before the questions ended");
  }
}

}  // namespace
}  // namespace quiz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quiz::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Reference ref(bytes);

  CheckLoad(Load(bytes, std::nullopt, std::nullopt), ref);
  CheckLoad(Load(bytes, 1 << 16, std::nullopt), ref);

  // A cheap hash of the input chooses the chunk size and the error's place,
  // so that the same input always reads the same way.
  std::uint32_t hash = 2166136261u;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  const std::size_t chunk = 1 + hash % 7;
  CheckLoad(Load(bytes, chunk, std::nullopt), ref);
  CheckCutLoad(Load(bytes, chunk, (hash >> 8) % (size + 1)), ref);
  return 0;
}
