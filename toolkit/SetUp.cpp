// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/SetUp.h"

#include <QAccessible>

#include "toolkit/Buttons.h"
#include "toolkit/Widgets.h"

namespace quiz {

void SetUpToolkit() {
  SetUpProgramFont();
  // Qt asks the factory installed last first; a null answer passes the object on to earlier ones.
  QAccessible::installFactory(FixedDialogAccessibility);
  QAccessible::installFactory(SpeedButtonAccessibility);
}

}  // namespace quiz
