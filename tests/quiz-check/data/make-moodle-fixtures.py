#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Moodle exchange files the quiz-check tests read, as a teacher
would have them: an Aiken file saved by a Windows editor (byte-order mark,
CR LF) and a GIFT file saved on Linux (LF), both in Bulgarian, with the blank
lines, stray blanks, comments, titles and feedback that real files have.

Run from anywhere: python3 tests/quiz-check/data/make-moodle-fixtures.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, text, bom=False, end="\n"):
    data = text.replace("\n", end).encode("utf-8")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(("\ufeff".encode("utf-8") if bom else b"") + data)


# Four questions; right letters B, B, A, D. The second uses "A)" options, the
# third has a blank after its question and an option, the last two are parted
# by two blank lines.
write("moodle-aiken.txt", """Коя е столицата на България?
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
""", bom=True, end="\r\n")

# Four questions; right letters A, C, B, D. A category, titles, per-answer and
# general feedback, escapes, a format marker, answers on one line and on
# several.
write("moodle-gift.txt", r"""// Въпроси по география и математика за 5. клас,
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
""")
