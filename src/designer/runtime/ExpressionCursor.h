#pragma once

#include "designer/runtime/RenderState.h"

#include <QString>
#include <QVariant>

namespace sorvane::designer {

/// Parses and evaluates one expression in a single pass, with one function for each level of precedence.
/// Every operand is evaluated: there is no short circuit.
class ExpressionCursor {
public:
    ExpressionCursor(const QString& text, const FieldValues& fields) : m_text(text), m_fields(fields) {}

    /// The value of the whole text. Throws std::runtime_error when it is not a valid expression.
    QVariant evaluate();

private:
    QVariant parseExpression();
    QVariant parseOr();
    QVariant parseAnd();
    QVariant parseEquality();
    QVariant parseRelational();
    QVariant parseAdditive();
    QVariant parseMultiplicative();
    QVariant parseUnary();
    QVariant parsePrimary();
    QVariant parseString();
    QVariant parseName();
    QVariantList parseArguments();

    /// Skips white space, then consumes @p symbol if it comes next.
    bool match(QStringView symbol);
    void expect(QStringView symbol, const char* error);
    QStringView takeWhile(bool (*belongs)(QChar));
    void skipSpace();
    bool atEnd() const { return m_position >= m_text.size(); }

    QStringView m_text;
    const FieldValues& m_fields;
    qsizetype m_position = 0;
    int m_depth = 0;
};

} // namespace sorvane::designer
