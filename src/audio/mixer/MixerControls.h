#pragma once

#include "widgets/Controls.h"
#include "widgets/Naming.h"

/// The small buttons and labels that the mixer's cards are made of. Each is named for its style sheet.
namespace sorvane::mixer {

struct KeyOptions {
    QString name;
    QString text;
    QString toolTip;
    int width = 0; ///< 0: as wide as the layout allows.
    int height = 18;
    bool checkable = false;
};

inline QPushButton* key(const KeyOptions& options)
{
    QPushButton* result = named(options.name, button(options.text));
    result->setToolTip(options.toolTip);
    result->setCheckable(options.checkable);
    result->setFixedHeight(options.height);
    if (options.width > 0)
        result->setFixedWidth(options.width);
    return result;
}

inline QLabel* centredLabel(const QString& name, const QString& text = {})
{
    QLabel* label = named(name, plainLabel(text));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace sorvane::mixer
