#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the quiz files the tests load: Windows-1251 text with CR LF line ends.

Run from anywhere: python3 tests/data/make-fixtures.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def quiz(title, questions, closing=("100", "40", "70"), count=None):
    """questions: (question, a, b, c, d, letter, points) tuples."""
    lines = ["Tamsor Quiz test", "Заглавие:", title, "Брой въпроси:",
             str(len(questions)) if count is None else count]
    for i, (q, a, b, c, d, letter, points) in enumerate(questions, 1):
        lines += [f"Въпрос {i}:", q, a, b, c, d, letter, "Точки:", points, ""]
    mx, tw, tri = closing
    lines += ["Оценяване:", "Максимум:", mx, "Среден от %:", tw, "Отличен от %:", tri]
    return lines


def write(name, lines):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1251"))


# Three questions worth 5, 10 and 20; the right answers are B, A and C.
write("three.tmz", quiz("Три въпроса", [
    ("Колко е 2 + 2?", "3", "4", "5", "22", "B", "5"),
    ("Коя е столицата на България?", "София", "Пловдив", "Варна", "Русе", "A", "10"),
    ("Кой цвят е небето?", "Зелено", "Червено", "Синьо", "Жълто", "C", "20"),
], closing=("35", "40", "70")))

# Answers longer than their rows, cut at the right edge.
write("long-answers.tmz", quiz("Дълги отговори", [
    ("Кой отговор е верен?",
     "Първият отговор, толкова дълъг, че не се побира в реда си и се отрязва",
     "Вторият отговор, толкова дълъг, че не се побира в реда си и се отрязва",
     "Третият отговор, толкова дълъг, че не се побира в реда си и се отрязва",
     "Четвъртият отговор, толкова дълъг, че не се побира в реда си и се отрязва",
     "D", "1"),
]))

# A quiz without questions.
write("empty-quiz.tmz", quiz("Празен тест", [], count="0"))

# Line 5 is not a number.
write("no-count.tmz", quiz("Без брой", [], count="три"))

# Markup and "&" in every text the window shows.
write("markup.tmz", quiz("<b>R&&D</b> [*] Тест", [
    ("<i>Курсив</i> &въпрос", "&Да", "R&&D", "<u>B</u>", "a&&b&c", "A", "1"),
]))

# The first question's points are not a number; the second's are.
write("bad-points.tmz", quiz("Лоши точки", [
    ("Първи", "А1", "Б1", "В1", "Г1", "B", "десет"),
    ("Втори", "А2", "Б2", "В2", "Г2", "A", "7"),
]))

# A title longer than the window shows: its first 4095 characters, then more.
write("long-title.tmz", quiz(("Заглавие " * 600)[:4095] + "ОТРЯЗАНО" * 100, [
    ("Въпрос", "А", "Б", "В", "Г", "A", "1"),
]))

# Taken with the keyboard and a screen reader: every answer has its own text,
# the right ones are B, C and D, and all right make 10 points of 10.
write("listening.tmz", quiz("Слушане", [
    ("Първи въпрос: кой отговор е верен?",
     "Отговор А1", "Отговор Б1", "Отговор В1", "Отговор Г1", "B", "5"),
    ("Втори въпрос: кой отговор е верен?",
     "Отговор А2", "Отговор Б2", "Отговор В2", "Отговор Г2", "C", "3"),
    ("Трети въпрос: кой отговор е верен?",
     "Отговор А3", "Отговор Б3", "Отговор В3", "Отговор Г3", "D", "2"),
], closing=("10", "40", "85")))

# The first question's points are not a number, and the grading values give
# no grade (tw equals tri).
write("failing.tmz", quiz("Грешки", [
    ("Въпрос с лоши точки?", "Отговор А1", "Отговор Б1", "Отговор В1", "Отговор Г1", "B", "пет"),
    ("Последен въпрос?", "Отговор А2", "Отговор Б2", "Отговор В2", "Отговор Г2", "A", "4"),
], closing=("10", "50", "50")))

# Taken with Tab, the arrow keys and Space: the second question has an empty
# answer C and a blank answer D.
write("keys.tmz", quiz("Клавиши", [
    ("Първи въпрос: кой отговор е верен?",
     "Отговор А1", "Отговор Б1", "Отговор В1", "Отговор Г1", "B", "5"),
    ("Вярно ли е, че Земята е кръгла?", "Да", "Не", "", "   ", "A", "1"),
], closing=("6", "40", "85")))
