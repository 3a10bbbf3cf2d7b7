/*
 * Edits the search text in a single line; the caller runs the dialog and reads searchText() after
 * it was accepted.
 */
#include "ui/strip/InputSearchDialog.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QLineEdit>

namespace sorvane {

InputSearchDialog::InputSearchDialog(const QString& currentText, QWidget* parent)
    : QDialog(parent), m_text(new QLineEdit(currentText))
{
    setWindowTitle("Input Search");
    setFixedSize(380, 120);

    QPushButton* ok = button("OK", this, &QDialog::accept);
    ok->setMinimumSize(90, 28);
    setLayout(column({m_text, row({stretch(), ok})}, {.spacing = 12, .margins = 12}));

    ok->setDefault(true);
    m_text->selectAll();
    m_text->setFocus();
}

// InputStripPanel::applyFilter() compares this with lower-cased names, so capitals left in here
// would never match.
QString InputSearchDialog::searchText() const
{
    return m_text->text().trimmed().toLower();
}

} // namespace sorvane
