/*
 * Emits a signal just before dropping down, so listeners can refill the list first.
 */
#include "app/refilling_combo.h"

namespace kestrane::app {

void RefillingComboBox::showPopup() {
    emit aboutToDropDown();
    QComboBox::showPopup();
}

}  // namespace kestrane::app
