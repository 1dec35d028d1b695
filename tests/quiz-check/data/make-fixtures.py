#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the files the quiz-check tests read: small quiz files, each showing
one problem (Windows-1251 with CR LF unless the problem is the line ends or
the code page), and UTF-8 texts for the converter.

Run from anywhere: python3 tests/quiz-check/data/make-fixtures.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def question(i, letter="B", points="10", text=None):
    return [f"Въпрос {i}:", text or f"Колко е {i} + {i}?", str(i), str(2 * i), str(3 * i),
            str(4 * i), letter, "Точки:", points, ""]


def quiz(questions, count=None, closing=("30", "40", "70"), title="Проверка"):
    """questions: lists of ten lines, as question() makes them."""
    lines = ["Tamsor Quiz тест", "Заглавие:", title, "Брой въпроси:",
             str(len(questions)) if count is None else count]
    for q in questions:
        lines += q
    mx, tw, tri = closing
    return lines + ["Оценяване:", "Максимум:", mx, "Среден от %:", tw, "Отличен от %:", tri]


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def cp1251(lines, end="\r\n"):
    return (end.join(lines) + end).encode("cp1251")


THREE = [question(1), question(2), question(3)]

# No problem at all: 3 questions of 10 points, max 30.
write("clean.tmz", cp1251(quiz(THREE)))

# Line 5 is not a number.
write("count-not-integer.tmz", cp1251(quiz([], count="три", title="Без брой")))

# No questions.
write("count-zero.tmz", cp1251(quiz([], count="0")))

# Saved by a Linux editor: LF line ends.
write("lf-only.tmz", cp1251(quiz(THREE), end="\n"))

# One LF without its CR inside line 1.
write("lone-lf.tmz", cp1251(["Tamsor Quiz\nтест"] + quiz(THREE)[1:]))

# Saved as UTF-8: Cyrillic from line 1 on.
write("utf8.tmz", ("\r\n".join(quiz(THREE)) + "\r\n").encode("utf-8"))

# A Ctrl-Z inside the question of question 2 (line 17) ends the data there.
clean = cp1251(quiz(THREE))
at = clean.index("Колко е 2".encode("cp1251"))
write("ctrl-z.tmz", clean[:at + 5] + b"\x1a" + clean[at + 5:])

# Three questions announced, two written: the loader takes the closing lines
# for question 3, so its letter (line 32) is "70".
write("short.tmz", cp1251(quiz(THREE[:2], count="3")))

# Far more questions announced than written.
write("huge-count.tmz", cp1251(quiz(THREE[:1], count="2147483647")))

# Right-answer letters: small, with a blank, Cyrillic, empty (lines 12 to 42).
write("letters.tmz", cp1251(quiz([question(1, letter="b"), question(2, letter="A "),
                                  question(3, letter="А"), question(4, letter="")],
                                 closing=("40", "40", "70"))))

# Points in words (line 14).
write("bad-points.tmz", cp1251(quiz([question(1, points="десет"), question(2, points="20")])))

# max with a decimal comma (line 38).
write("max-comma.tmz", cp1251(quiz(THREE, closing=("12,5", "40", "70"))))

# Thresholds that are not whole numbers (lines 40 and 42).
write("thresholds.tmz", cp1251(quiz(THREE, closing=("30", "40.5", "седемдесет"))))

# tw equal to tri: no grade at all (tri on line 42).
write("tw-equals-tri.tmz", cp1251(quiz(THREE, closing=("30", "40", "40"))))

# A zero max.
write("max-zero.tmz", cp1251(quiz(THREE, closing=("0", "40", "70"))))

# tri below tw: higher scores, lower grades.
write("inverted.tmz", cp1251(quiz(THREE, closing=("30", "70", "40"))))

# Notes after the last line (43 is empty, 44 and 45 hold text).
write("notes-after.tmz", cp1251(quiz(THREE) + ["", "Бележки за учителя", "още нещо"]))

# A question of 5000 letters (line 7).
write("long-line.tmz", cp1251(quiz([question(1, text="я" * 5000)], closing=("10", "40", "70"))))

# For the converter: a quiz in UTF-8 with a byte-order mark and LF line ends,
# with typographic marks that Windows-1251 has.
write("quiz-utf8.txt", "\ufeff".encode("utf-8") + "\n".join(quiz([
    question(1, text="Кой е написал „Под игото“?"),
    question(2, text="Колко е 2 – 1 … или № 5?", letter="A"),
    question(3, text="Цена: 5 € — вярно ли е?", letter="D", points="5"),
], closing=("25", "40", "85"), title="Тест в UTF-8 «с кавички»")).encode("utf-8") + b"\n")

# For the converter: a tick (line 2, column 5) and "ѝ" (line 4, column 3), which
# Windows-1251 lacks.
write("unencodable.txt", "Тест\nОтг ✓ да\nнищо\nи ѝ каза\n".encode("utf-8"))

# For the converter: a file that is already Windows-1251 (line 1, column 1).
write("already-cp1251.txt", cp1251(["Тест", "две"], end="\n"))
