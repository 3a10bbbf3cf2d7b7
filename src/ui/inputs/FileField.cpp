/*
 * Joins a text field to a browse button that passes the current text to the picker and writes the
 * answer back.
 */
#include "ui/inputs/FileField.h"

#include "ui/inputs/PageParts.h"
#include "widgets/Controls.h"

#include <QLineEdit>

namespace sorvane {

FileField::FileField(const QString& placeholder, Picker picker, QWidget* parent)
    : QWidget(parent), m_path(textField(placeholder))
{
    QPushButton* browse = button("Parcourir…", this, [this, picker = std::move(picker)] {
        // An empty answer, such as a cancelled choice, must not wipe out what was typed.
        if (const QString picked = picker(path()); !picked.isEmpty())
            setPath(picked);
    });
    setLayout(row({grow(m_path), browse}, {.spacing = 8, .margins = 0}));
}

QString FileField::path() const
{
    return m_path->text();
}

void FileField::setPath(const QString& path)
{
    m_path->setText(path);
}

} // namespace sorvane
