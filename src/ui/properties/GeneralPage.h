#pragma once

#include "ui/properties/InputContext.h"

#include <QWidget>

class QLineEdit;

namespace sorvane {

/// Who the input is and in which state it was when the dialog opened. Writes nothing. GUI thread only.
class GeneralPage : public QWidget {
public:
    explicit GeneralPage(const InputContext& context);

    QLineEdit* nameEdit() const { return m_nameEdit; }

private:
    QLineEdit* m_nameEdit;
};

} // namespace sorvane
