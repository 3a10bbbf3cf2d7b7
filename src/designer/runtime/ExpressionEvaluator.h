#pragma once

#include "designer/runtime/RenderState.h"

#include <QString>
#include <QVariant>

namespace sorvane::designer {

class DesignerObject;
class DesignerTemplate;

/// The "${…}" language of texts and property bindings (docs/reference/expressions.md). Keeps no state; never throws.
class ExpressionEvaluator {
public:
    /// The text of one expression, given without its braces; "${error}" for a faulty one.
    /// A time variable comes back as a token, for the painter to expand.
    static QString evaluate(const QString& expression, const FieldValues& fields);

    /// @p text with each of its expressions replaced by its value.
    static QString substitute(const QString& text, const FieldValues& fields);

    static bool containsToken(const QString& text);

    /// Writes the bound properties of every object of the visible layers. Call these on a copy made for playing.
    static void applyBindings(DesignerTemplate& played, const FieldValues& fields);
    static void applyObjectBindings(DesignerObject& object, const FieldValues& fields);

    static double toNumber(const QVariant& value);
    static QString toText(const QVariant& value);
    static bool isTruthy(const QVariant& value);
};

} // namespace sorvane::designer
