// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QuizChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quiz {

// Runs a modal dialog for one existing file and returns its path, with Qt's Bulgarian texts
// installed only while the dialog is in use. The QApplication must exist by then, as the dialog is
// a widget.
std::optional<std::string> ChooseQuizFile() {
  // Only for the chooser: the program's own windows and boxes keep the texts
  // they always had.
  QTranslator qt_texts;
  // Installs only what was loaded; when loading fails, the chooser still opens, without these
  // texts.
  const bool translated =
      qt_texts.load(QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QApplication::installTranslator(&qt_texts);

  QFileDialog chooser(nullptr, QStringLiteral("Изберете тест"), QDir::homePath(),
                      QStringLiteral("Тестове (*.tmz);;Всички файлове (*)"));
  chooser.setObjectName(QStringLiteral("QuizChooser"));
  chooser.setFileMode(QFileDialog::ExistingFile);
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  // The second test keeps first() below from being called on an empty list.
  const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
  const std::optional<std::string> quiz =
      chosen ? std::optional<std::string>(QDir::toNativeSeparators(chooser.selectedFiles().first())
                                              .toStdString())
             : std::nullopt;
  if (translated) QApplication::removeTranslator(&qt_texts);
  return quiz;
}

}  // namespace quiz
