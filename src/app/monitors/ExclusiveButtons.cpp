/*
 * Builds a row of checkable buttons in a group that keeps one of them down and reports clicks by
 * index.
 */
#include "app/monitors/ExclusiveButtons.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QButtonGroup>

namespace sorvane {

QHBoxLayout* exclusiveButtons(const QStringList& texts, QObject* owner, std::function<void(int)> onChosen)
{
    QHBoxLayout* layout = row({}, {.spacing = 4});
    auto* choices = new QButtonGroup(owner);
    for (int index = 0; index < texts.size(); ++index) {
        QPushButton* choice = button(texts[index]);
        choice->setCheckable(true);
        choice->setChecked(index == 0);
        choices->addButton(choice, index);
        layout->addWidget(choice);
    }
    // Only clicks are reported, so checking the first button above calls nothing; a click on the
    // button already down is reported too.
    QObject::connect(choices, &QButtonGroup::idClicked, owner, std::move(onChosen));
    return layout;
}

} // namespace sorvane
