#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes every file the tests read: the quizzes the program takes, the quizzes
quiz-check checks (each showing one problem), the texts for its converter, and
Moodle exchange files as a teacher would have them.

Quiz files are Windows-1251 with CR LF line ends unless the line ends or the
code page are what a file shows.

Run from anywhere: python3 tests/data/make-fixtures.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def quiz(title, questions, closing=("100", "40", "70"), count=None, first="Tamsor Quiz test"):
    """The lines of a quiz file. questions: (question, a, b, c, d, letter,
    points) tuples; closing: max, tw and tri; count: line 5 when it is not the
    number of questions; first: line 1, which the program skips."""
    lines = [first, "Заглавие:", title, "Брой въпроси:",
             str(len(questions)) if count is None else count]
    for i, (q, a, b, c, d, letter, points) in enumerate(questions, 1):
        lines += [f"Въпрос {i}:", q, a, b, c, d, letter, "Точки:", points, ""]
    mx, tw, tri = closing
    return lines + ["Оценяване:", "Максимум:", mx, "Среден от %:", tw, "Отличен от %:", tri]


def cp1251(lines, end="\r\n"):
    return (end.join(lines) + end).encode("cp1251")


def utf8(text, bom=False, end="\n"):
    return ("\ufeff".encode("utf-8") if bom else b"") + text.replace("\n", end).encode("utf-8")


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# The quizzes the program takes ------------------------------------------------

# Three questions worth 5, 10 and 20; the right answers are B, A and C.
write("three.tmz", cp1251(quiz("Три въпроса", [
    ("Колко е 2 + 2?", "3", "4", "5", "22", "B", "5"),
    ("Коя е столицата на България?", "София", "Пловдив", "Варна", "Русе", "A", "10"),
    ("Кой цвят е небето?", "Зелено", "Червено", "Синьо", "Жълто", "C", "20"),
], closing=("35", "40", "70"))))

# Answers longer than their rows, cut at the right edge.
write("long-answers.tmz", cp1251(quiz("Дълги отговори", [
    ("Кой отговор е верен?",
     "Първият отговор, толкова дълъг, че не се побира в реда си и се отрязва",
     "Вторият отговор, толкова дълъг, че не се побира в реда си и се отрязва",
     "Третият отговор, толкова дълъг, че не се побира в реда си и се отрязва",
     "Четвъртият отговор, толкова дълъг, че не се побира в реда си и се отрязва",
     "D", "1"),
])))

# A quiz without questions.
write("empty-quiz.tmz", cp1251(quiz("Празен тест", [], count="0")))

# Line 5 is not a number.
write("no-count.tmz", cp1251(quiz("Без брой", [], count="три")))

# Markup and "&" in every text the window shows.
write("markup.tmz", cp1251(quiz("<b>R&&D</b> [*] Тест", [
    ("<i>Курсив</i> &въпрос", "&Да", "R&&D", "<u>B</u>", "a&&b&c", "A", "1"),
])))

# The first question's points are not a number; the second's are. The window
# stays on the first question when it is graded.
write("window-bad-points.tmz", cp1251(quiz("Лоши точки", [
    ("Първи", "А1", "Б1", "В1", "Г1", "B", "десет"),
    ("Втори", "А2", "Б2", "В2", "Г2", "A", "7"),
])))

# A title longer than the window shows: its first 4095 characters, then more.
write("long-title.tmz", cp1251(quiz(("Заглавие " * 600)[:4095] + "ОТРЯЗАНО" * 100, [
    ("Въпрос", "А", "Б", "В", "Г", "A", "1"),
])))

# Taken with the keyboard and a screen reader: every answer has its own text,
# the right ones are B, C and D, and all right make 10 points of 10.
write("listening.tmz", cp1251(quiz("Слушане", [
    ("Първи въпрос: кой отговор е верен?",
     "Отговор А1", "Отговор Б1", "Отговор В1", "Отговор Г1", "B", "5"),
    ("Втори въпрос: кой отговор е верен?",
     "Отговор А2", "Отговор Б2", "Отговор В2", "Отговор Г2", "C", "3"),
    ("Трети въпрос: кой отговор е верен?",
     "Отговор А3", "Отговор Б3", "Отговор В3", "Отговор Г3", "D", "2"),
], closing=("10", "40", "85"))))

# The first question's points are not a number, and the grading values give
# no grade (tw equals tri).
write("failing.tmz", cp1251(quiz("Грешки", [
    ("Въпрос с лоши точки?", "Отговор А1", "Отговор Б1", "Отговор В1", "Отговор Г1", "B", "пет"),
    ("Последен въпрос?", "Отговор А2", "Отговор Б2", "Отговор В2", "Отговор Г2", "A", "4"),
], closing=("10", "50", "50"))))

# Taken with Tab, the arrow keys and Space: the second question has an empty
# answer C and a blank answer D.
write("keys.tmz", cp1251(quiz("Клавиши", [
    ("Първи въпрос: кой отговор е верен?",
     "Отговор А1", "Отговор Б1", "Отговор В1", "Отговор Г1", "B", "5"),
    ("Вярно ли е, че Земята е кръгла?", "Да", "Не", "", "   ", "A", "1"),
], closing=("6", "40", "85"))))


# The quizzes quiz-check checks, each showing one problem ---------------------
# Line 1 is Cyrillic, the title "Проверка", and question i asks "Колко е i + i?"
# with the answers i, 2i, 3i and 4i.

def question(i, letter="B", points="10", text=None):
    return (text or f"Колко е {i} + {i}?", str(i), str(2 * i), str(3 * i), str(4 * i),
            letter, points)


def checked(questions, count=None, closing=("30", "40", "70"), title="Проверка"):
    return quiz(title, questions, closing, count, first="Tamsor Quiz тест")


THREE = [question(1), question(2), question(3)]

# No problem at all: 3 questions of 10 points, max 30.
write("clean.tmz", cp1251(checked(THREE)))

# Line 5 is not a number.
write("count-not-integer.tmz", cp1251(checked([], count="три", title="Без брой")))

# No questions.
write("count-zero.tmz", cp1251(checked([], count="0")))

# Saved by a Linux editor: LF line ends.
write("lf-only.tmz", cp1251(checked(THREE), end="\n"))

# One LF without its CR inside line 1.
write("lone-lf.tmz", cp1251(["Tamsor Quiz\nтест"] + checked(THREE)[1:]))

# Saved as UTF-8: Cyrillic from line 1 on.
write("utf8.tmz", ("\r\n".join(checked(THREE)) + "\r\n").encode("utf-8"))

# A Ctrl-Z inside the question of question 2 (line 17) ends the data there.
clean = cp1251(checked(THREE))
at = clean.index("Колко е 2".encode("cp1251"))
write("ctrl-z.tmz", clean[:at + 5] + b"\x1a" + clean[at + 5:])

# Three questions announced, two written: the loader takes the closing lines
# for question 3, so its letter (line 32) is "70".
write("short.tmz", cp1251(checked(THREE[:2], count="3")))

# Far more questions announced than written.
write("huge-count.tmz", cp1251(checked(THREE[:1], count="2147483647")))

# Right-answer letters: small, with a blank, Cyrillic, empty (lines 12 to 42).
write("letters.tmz", cp1251(checked([question(1, letter="b"), question(2, letter="A "),
                                     question(3, letter="А"), question(4, letter="")],
                                    closing=("40", "40", "70"))))

# Points in words (line 14).
write("points-not-integer.tmz",
      cp1251(checked([question(1, points="десет"), question(2, points="20")])))

# max with a decimal comma (line 38).
write("max-comma.tmz", cp1251(checked(THREE, closing=("12,5", "40", "70"))))

# Thresholds that are not whole numbers (lines 40 and 42).
write("thresholds.tmz", cp1251(checked(THREE, closing=("30", "40.5", "седемдесет"))))

# tw equal to tri: no grade at all (tri on line 42).
write("tw-equals-tri.tmz", cp1251(checked(THREE, closing=("30", "40", "40"))))

# A zero max.
write("max-zero.tmz", cp1251(checked(THREE, closing=("0", "40", "70"))))

# tri below tw: higher scores, lower grades.
write("inverted.tmz", cp1251(checked(THREE, closing=("30", "70", "40"))))

# Notes after the last line (43 is empty, 44 and 45 hold text).
write("notes-after.tmz", cp1251(checked(THREE) + ["", "Бележки за учителя", "още нещо"]))

# A question of 5000 letters (line 7).
write("long-line.tmz", cp1251(checked([question(1, text="я" * 5000)],
                                      closing=("10", "40", "70"))))


# Texts for quiz-check's converter ---------------------------------------------

# A quiz in UTF-8 with a byte-order mark and LF line ends, with typographic
# marks that Windows-1251 has.
write("quiz-utf8.txt", utf8("\n".join(checked([
    question(1, text="Кой е написал „Под игото“?"),
    question(2, text="Колко е 2 – 1 … или № 5?", letter="A"),
    question(3, text="Цена: 5 € — вярно ли е?", letter="D", points="5"),
], closing=("25", "40", "85"), title="Тест в UTF-8 «с кавички»")) + "\n", bom=True))

# A tick (line 2, column 5) and "ѝ" (line 4, column 3), which Windows-1251 lacks.
write("unencodable.txt", utf8("Тест\nОтг ✓ да\nнищо\nи ѝ каза\n"))

# A file that is already Windows-1251 (line 1, column 1).
write("already-cp1251.txt", cp1251(["Тест", "две"], end="\n"))


# Moodle exchange files --------------------------------------------------------
# As a teacher would have them: an Aiken file saved by a Windows editor
# (byte-order mark, CR LF) and a GIFT file saved on Linux (LF), both in
# Bulgarian, with the blank lines, stray blanks, comments, titles and feedback
# that real files have.

# Four questions; right letters B, B, A, D. The second uses "A)" options, the
# third has a blank after its question and an option, the last two are parted
# by two blank lines.
write("moodle-aiken.txt", utf8("""Коя е столицата на България?
A. Пловдив
B. София
C. Варна
D. Бургас
ANSWER: B

Колко е 7 · 8?
A) 54
B) 56
C) 58
D) 64
ANSWER: B

Кой е написал „Под игото“? 
A. Иван Вазов 
B. Христо Ботев
C. Алеко Константинов
D. Елин Пелин
ANSWER: A


Коя планина е най-висока в България?
A. Стара планина
B. Родопи
C. Пирин
D. Рила
ANSWER: D
""", bom=True, end="\r\n"))

# Four questions; right letters A, C, B, D. A category, titles, per-answer and
# general feedback, escapes, a format marker, answers on one line and on
# several.
write("moodle-gift.txt", utf8(r"""// Въпроси по география и математика за 5. клас,
// изнесени от банката с въпроси на Moodle.

$CATEGORY: $course$/top/География

::Столица::Коя е столицата на България? {
  =София#Правилно!
  ~Пловдив#Не, Пловдив е вторият по големина град.
  ~Варна
  ~Бургас
}

::Реки::Коя от тези реки е най-дълга в България? {~Марица ~Струма =Искър ~Янтра}

// Знаците { } = ~ # : се пишат с \ пред тях.
Какво е записано в скобите: \{ 2 \= 1 + 1 \}? {
  ~2 \= 1 + 1
  =\{ 2 \= 1 + 1 \}
  ~нищо
  ~1 \: 1
  ####Скобите и знакът за равенство се пишат с \\ пред тях.
}

[html]Кой връх е най-висок на Балканския полуостров?
{
  ~Вихрен
  ~Олимп
  ~Ботев
  =Мусала
}
"""))
