#pragma once

#include <QComboBox>

#include "ui/drop_down_list.h"

namespace kestrane::app {

// Shows a model's list in a combo box (items and shown text) without raising
// the combo's signals; the items are rebuilt only when they changed.
void montre_liste(QComboBox* combo, const ui::ListeDeroulante& liste);

}  // namespace kestrane::app
