#include "ui/properties/SourcePropertiesPage.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace sorvane {
namespace {

constexpr QSize kColorButtonSize{60, 28};

QString swatchStyle(const QString& color)
{
    return QString("background: %1; border: 1px solid #999;").arg(color);
}

double number(const QJsonObject& entry, const char* key, double fallback)
{
    const QJsonValue value = entry.value(key);
    return value.isDouble() ? value.toDouble() : fallback;
}

/// The value an editor starts from: the current one when the source gives it, else the default.
QJsonValue startValue(const QJsonObject& entry)
{
    return entry.contains("value") ? entry.value("value") : entry.value("default");
}

} // namespace

SourcePropertiesPage::SourcePropertiesPage(const InputContext& context) : m_context(context)
{
    const auto source = context.source();
    if (!source)
        return;

    QFormLayout* fields = form({}, {.spacing = 10, .margins = Margins(0, 6, 0, 0)});
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QJsonObject schema = source->propertySchema();
    for (auto it = schema.begin(); it != schema.end(); ++it)
        fields->addRow(plainLabel(it.key()), editorFor(it.key(), it.value()));

    setLayout(column({page::smallTitle("Propriétés de la source"),
                      hintLabel("Paramètres exposés par la source ; modification en direct."), fields, stretch()},
                     {.spacing = 12, .margins = Margins(24, 20, 24, 20)}));
}

QWidget* SourcePropertiesPage::editorFor(const QString& key, const QJsonValue& value)
{
    const QJsonObject entry = value.toObject();
    const QString type = entry.value("type").toString();
    const bool readOnly = entry.value("readOnly").toBool(false);
    const QJsonValue start = startValue(entry);

    if (type == "color") {
        QPushButton* swatch = button({});
        swatch->setFixedSize(kColorButtonSize);
        swatch->setStyleSheet(swatchStyle(start.isString() ? start.toString() : "#FF0000"));
        if (!readOnly) {
            connect(swatch, &QPushButton::clicked, this, [this, key, swatch] {
                const auto chosen = prompt::color(window(), {}, Qt::red, prompt::Alpha::Opaque);
                if (!chosen)
                    return;
                swatch->setStyleSheet(swatchStyle(chosen->name()));
                send(key, chosen->name());
            });
        }
        return swatch;
    }
    if (type == "int") {
        auto* box = new QSpinBox;
        box->setRange(int(number(entry, "min", 0)), int(number(entry, "max", 10000)));
        box->setValue(int(start.toDouble(0)));
        box->setReadOnly(readOnly);
        if (!readOnly)
            connect(box, &QSpinBox::valueChanged, this, [this, key](int v) { send(key, v); });
        return box;
    }
    if (type == "double" || type == "float") {
        auto* box = new QDoubleSpinBox;
        box->setDecimals(2);
        box->setSingleStep(1);
        box->setRange(number(entry, "min", 0), number(entry, "max", 100));
        box->setValue(start.toDouble(0));
        box->setReadOnly(readOnly);
        if (!readOnly)
            connect(box, &QDoubleSpinBox::valueChanged, this, [this, key](double v) { send(key, v); });
        return box;
    }
    if (type == "bool") {
        auto* check = new QCheckBox;
        check->setChecked(start.toBool(false));
        if (!readOnly)
            connect(check, &QCheckBox::toggled, this, [this, key](bool on) { send(key, on); });
        return check;
    }
    if (type == "string") {
        auto* edit = new QLineEdit(start.toString());
        edit->setReadOnly(readOnly);
        if (!readOnly)
            connect(edit, &QLineEdit::editingFinished, this, [this, key, edit] { send(key, edit->text()); });
        return edit;
    }
    return plainLabel(QString("(%1)").arg(type));
}

void SourcePropertiesPage::send(const QString& key, const QJsonValue& value) const
{
    if (const auto source = m_context.source())
        source->setProperty(key, value);
}

} // namespace sorvane
