; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: the program in Program Files, an entry in the Start
; menu, .tmz files opened with the program, and an uninstaller.
; makensis -INPUTCHARSET UTF8 -DVERSION=1.0 -DPROGRAM=tamsor-quiz.exe -DEXAMPLE=main.tmz
;          -DREADME=README.txt -DOUTFILE=setup.exe installer.nsi   (scripts/build-windows.sh)
; A 64-bit installer for the 64-bit program.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "Tamsor Quiz"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tamsor Quiz"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1026 "ProductName" "Tamsor Quiz"
VIAddVersionKey /LANG=1026 "FileDescription" "Tamsor Quiz: инсталиране"
VIAddVersionKey /LANG=1026 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1026 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1026 "LegalCopyright" "GPL-3.0-or-later"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TamsorQuiz"
!define FILE_TYPE "TamsorQuiz.Quiz"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Bulgarian.nlf"

Section
  SetOutPath "$INSTDIR"
  File "/oname=tamsor-quiz.exe" "${PROGRAM}"
  File "/oname=ПРОЧЕТИ.txt" "${README}"
  SetOutPath "$INSTDIR\Пример"
  File "/oname=main.tmz" "${EXAMPLE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The Start menu entry starts the program in the example's folder, since
  ; the program reads main.tmz from the folder it is started in.
  SetShellVarContext all
  SetOutPath "$INSTDIR\Пример"
  CreateShortcut "$SMPROGRAMS\Tamsor Quiz.lnk" "$INSTDIR\tamsor-quiz.exe" "" \
                 "$INSTDIR\tamsor-quiz.exe" 0

  ; A double-click on a .tmz file opens it with the program.
  WriteRegStr HKCR ".tmz" "" "${FILE_TYPE}"
  WriteRegStr HKCR "${FILE_TYPE}" "" "Тест за Tamsor Quiz"
  WriteRegStr HKCR "${FILE_TYPE}\DefaultIcon" "" "$INSTDIR\tamsor-quiz.exe,0"
  WriteRegStr HKCR "${FILE_TYPE}\shell\open\command" "" '"$INSTDIR\tamsor-quiz.exe" "%1"'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tamsor Quiz"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tamsor-quiz.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tamsor Quiz.lnk"
  DeleteRegKey HKCR "${FILE_TYPE}"
  ReadRegStr $0 HKCR ".tmz" ""
  StrCmp $0 "${FILE_TYPE}" 0 +2
    DeleteRegKey HKCR ".tmz"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Пример\main.tmz"
  RMDir "$INSTDIR\Пример"
  Delete "$INSTDIR\tamsor-quiz.exe"
  Delete "$INSTDIR\ПРОЧЕТИ.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
