#pragma once

#include <QComboBox>

namespace kestrane::app {

// A drop-down list that asks for its contents again each time it drops down.
class RefillingComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void aboutToDropDown();
};

}  // namespace kestrane::app
