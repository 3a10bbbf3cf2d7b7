/*
 * Turns the expressions in texts and bindings into values and writes them to the played objects.
 * For each binding, substitute() replaces the tokens through evaluate(), and a setter from the
 * property table converts the resulting text. evaluate() deals with time variables and plain field
 * names itself and leaves the rest to an ExpressionCursor. The cursor in turn uses toNumber,
 * toText and isTruthy from here, so both follow the same conversions.
 */
#include "designer/runtime/ExpressionEvaluator.h"

#include "core/Colors.h"
#include "core/LogOnce.h"
#include "designer/model/DesignerTemplate.h"
#include "designer/model/Objects.h"
#include "designer/runtime/ExpressionCursor.h"
#include "designer/runtime/TimeVariables.h"
#include "designer/runtime/Tokens.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>

namespace sorvane::designer {
namespace {

/// The text that bindings may write: that of a text or ticker object, but not of a 3D text.
QString* bindableText(DesignerObject& object)
{
    auto* textual = dynamic_cast<TextualObject*>(&object);
    return textual && object.kind != ObjectKind::Text3D ? &textual->text : nullptr;
}

// Text that is not a number sets the member to 0.
template <double Transform::*Member>
void setNumber(DesignerObject& object, const QString& value)
{
    object.transform.*Member = value.toDouble();
}

template <QColor TextStyle::*Member>
void setColor(DesignerObject& object, const QString& value)
{
    object.style.*Member = colorFromText(value, object.style.*Member);
}

// Only these two exact texts show the object; anything else, such as "TRUE" or "2", hides it.
void setVisible(DesignerObject& object, const QString& value)
{
    object.visible = value == u"true" || value == u"1";
}

void setText(DesignerObject& object, const QString& value)
{
    if (QString* text = bindableText(object))
        *text = value;
}

void setImage(DesignerObject& object, const QString& value)
{
    if (auto* image = dynamic_cast<ImageObject*>(&object))
        image->imagePath = value;
}

struct BoundProperty {
    QStringView name;
    void (*set)(DesignerObject&, const QString& value);
};

// Names are matched exactly, and "color" and "fillColor" write the same member.
// applyObjectBindings ignores a binding whose name is not listed.
constexpr BoundProperty kBoundProperties[] = {
    {u"x", setNumber<&Transform::x>},
    {u"y", setNumber<&Transform::y>},
    {u"width", setNumber<&Transform::w>},
    {u"height", setNumber<&Transform::h>},
    {u"rotation", setNumber<&Transform::rotation>},
    {u"visible", setVisible},
    {u"text", setText},
    {u"image", setImage},
    {u"color", setColor<&TextStyle::fillColor>},
    {u"fillColor", setColor<&TextStyle::fillColor>},
    {u"textColor", setColor<&TextStyle::textColor>},
    {u"borderColor", setColor<&TextStyle::borderColor>},
};

} // namespace

QString ExpressionEvaluator::evaluate(const QString& expression, const FieldValues& fields)
{
    static const QRegularExpression kFieldName("^[A-Za-z_][A-Za-z0-9_]*$");
    if (expression.isEmpty())
        return {};
    const QString text = expression.trimmed();
    // Only the part before a colon has to be a time variable's name; without a colon, left(-1)
    // returns the whole text. The test comes before the field lookup, so a time variable hides a
    // field of the same name.
    if (isTimeVariableName(text.left(text.indexOf(u':')).trimmed()))
        return asToken(text);
    // A lone ASCII name needs no parser. Names with other letters go through the cursor.
    if (kFieldName.match(text).hasMatch())
        return toText(fields.value(text));

    // The cursor only views the text, which outlives it here. A fault becomes a marker in place,
    // so the rest of the surrounding text still appears.
    try {
        return toText(ExpressionCursor(text, fields).evaluate());
    } catch (const std::exception& error) {
        warnOnce("ExpressionEvaluator: error in '{}': {}", text, error.what());
        return QStringLiteral("${error}");
    }
}

QString ExpressionEvaluator::substitute(const QString& text, const FieldValues& fields)
{
    return replaceTokens(text, [&fields](const QString& expression) { return evaluate(expression, fields); });
}

bool ExpressionEvaluator::containsToken(const QString& text)
{
    return containsTokenStart(text);
}

void ExpressionEvaluator::applyBindings(DesignerTemplate& played, const FieldValues& fields)
{
    for (DesignerObject* object : played.visibleObjects())
        applyObjectBindings(*object, fields);
}

// With the text "Score ${home}", the first pass stores it as a binding and overwrites the text
// with "Score 3". The next pass reads the binding again and can write "Score 4".
void ExpressionEvaluator::applyObjectBindings(DesignerObject& object, const FieldValues& fields)
{
    // A text with expressions becomes its own binding, which keeps them for the next pass.
    if (const QString* text = bindableText(object); text && object.bindings.isEmpty() && containsToken(*text))
        object.bindings.insert(QStringLiteral("text"), *text);

    for (auto binding = object.bindings.cbegin(); binding != object.bindings.cend(); ++binding) {
        const auto property = std::ranges::find(kBoundProperties, QStringView(binding.key()), &BoundProperty::name);
        if (property != std::end(kBoundProperties))
            property->set(object, substitute(binding.value(), fields));
    }
}

double ExpressionEvaluator::toNumber(const QVariant& value)
{
    return value.toDouble();
}

QString ExpressionEvaluator::toText(const QVariant& value)
{
    // The shortest form of 100000.0 is "1e+05", which is no way to show a vote count, and not equal to "100000".
    constexpr double kLargestExact = 1e15;
    // Whole numbers below the limit are printed as integers, so 2.0 becomes "2", while 2.5 goes to
    // toString(). Infinity and NaN fail the test, so the cast only sees values that fit.
    if (value.typeId() == QMetaType::Double) {
        if (const double number = value.toDouble(); std::abs(number) < kLargestExact && number == std::trunc(number))
            return QString::number(qint64(number));
    }
    return value.toString();
}

bool ExpressionEvaluator::isTruthy(const QVariant& value)
{
    // The number test comes first, so the texts "0" and "0.0" are false. Null and empty text are
    // false as well, and other words are true.
    bool isNumber = false;
    if (const double number = value.toDouble(&isNumber); isNumber)
        return number != 0;
    const QString text = value.toString();
    return !text.isEmpty() && text != u"false";
}

} // namespace sorvane::designer
