/*
 * Fills a form with the input's name, format, id and state, all read once while the page is built,
 * so later changes of the input do not appear. The context is used only during construction and is
 * not kept. An input that can't be found still gets a complete form, made from a default
 * SourceInfo and the state "Indisponible".
 */
#include "ui/properties/GeneralPage.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace sorvane {
namespace {

struct StateText {
    QString text;
    const char* color;
};

// Picks the wording and its colour together. A null source is handled before its state is read,
// and any state without a case of its own counts as an error.
StateText stateText(const std::shared_ptr<ISource>& source)
{
    if (!source)
        return {"Indisponible", "#a8adba"};
    switch (source->state()) {
    case SourceState::Idle:
        return {"En attente", "#a8adba"};
    case SourceState::Starting:
        return {"Démarrage", "#f59e0b"};
    case SourceState::Active:
        return {"Active", "#22c55e"};
    default:
        return {"Erreur", "#ef4444"};
    }
}

QFormLayout* identityForm(std::initializer_list<FormRow> rows)
{
    QFormLayout* layout = form(rows, {.spacing = 10, .margins = Margins(16, 18, 16, 12)});
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return layout;
}

} // namespace

GeneralPage::GeneralPage(const InputContext& context) : m_nameEdit(new QLineEdit)
{
    const auto source = context.source();
    const SourceInfo info = context.info();
    // Read-only, so the text can be selected and copied but an edit can't suggest that the input
    // was renamed.
    m_nameEdit->setText(QString::fromStdString(info.name));
    m_nameEdit->setReadOnly(true);

    const StateText state = stateText(source);
    QLabel* stateLabel = plainLabel(state.text);
    stateLabel->setStyleSheet(QString("color: %1; font-weight: 600; background: transparent;").arg(state.color));

    auto* checks = column({}, {.spacing = 10, .margins = Margins(16, 18, 16, 14)});
    // Laid out for the operator, but nothing reads them.
    for (const char* text : {"Mixer automatiquement l'audio", "Lancer automatiquement la lecture",
                             "Mettre en pause après la transition"}) {
        auto* check = new QCheckBox(text);
        check->setChecked(true);
        checks->addWidget(check);
    }

    // The frame rate is printed with two decimals, so 59.94 stays distinct from 60.00. setLayout()
    // makes the page the parent of the widgets in the layout, m_nameEdit included.
    setLayout(
        column({group("Identité", identityForm({
                                      {"Nom", m_nameEdit},
                                      {"Résolution", plainLabel(QString("%1 × %2").arg(info.width).arg(info.height))},
                                      {"Fréquence", plainLabel(QString("%1 ips").arg(info.fps, 0, 'f', 2))},
                                      {"Identifiant", plainLabel(QString::number(context.inputId))},
                                      {"État", stateLabel},
                                  })),
                group("Comportement à la transition", checks), stretch()},
               {.spacing = 14, .margins = Margins(24, 20, 24, 20)}));
}

} // namespace sorvane
