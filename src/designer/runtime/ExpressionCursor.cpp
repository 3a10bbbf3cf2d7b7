/*
 * Evaluates an expression while reading it, by recursive descent. Each level asks the next tighter
 * one for its operands, from the ternary down to literals and names, and a parenthesis or a call
 * argument leads back to the top. No tree is built: a value is computed as soon as its operands
 * are read. The levels share a read position, which only moves forward, and a nesting depth. A
 * cursor serves one evaluation, because nothing sets the position back.
 */
#include "designer/runtime/ExpressionCursor.h"

#include "designer/runtime/ExpressionEvaluator.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sorvane::designer {
namespace {

// Both parseExpression and parseUnary take a level, so a pair of parentheses costs two: 99 nested
// pairs around a number still pass, and 100 throw.
constexpr int kDeepestNesting = 200;
constexpr double kLargestCount = 1000;

constexpr auto toNumber = &ExpressionEvaluator::toNumber;
constexpr auto toText = &ExpressionEvaluator::toText;
constexpr auto isTruthy = &ExpressionEvaluator::isTruthy;

/// The arguments of a call; a missing one counts as null.
struct Arguments {
    QVariantList values;

    double number(int index) const { return toNumber(values.value(index)); }
    QString text(int index) const { return toText(values.value(index)); }

    /// A number of characters to produce.
    int count(int index) const
    {
        const double wanted = number(index);
        // The comparison is negated so that NaN is refused too. With the lower limit of -1 below,
        // the conversion to int stays in range.
        if (!(wanted <= kLargestCount))
            throw std::runtime_error("count too large");
        return int(std::max(wanted, -1.0));
    }

    double best(bool (*beats)(double, double)) const
    {
        // Starts from the first argument, or from 0 when there are none. For max(2, 7, 5) the
        // result goes from 2 to 7 and stays there.
        double result = number(0);
        for (const QVariant& value : values) {
            if (beats(toNumber(value), result))
                result = toNumber(value);
        }
        return result;
    }
};

struct Function {
    QStringView name;
    QVariant (*call)(const Arguments&);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr.
constexpr Function kFunctions[] = {
    {u"abs", [](const Arguments& a) { return QVariant(std::abs(a.number(0))); }},
    {u"ceil", [](const Arguments& a) { return QVariant(std::ceil(a.number(0))); }},
    {u"floor", [](const Arguments& a) { return QVariant(std::floor(a.number(0))); }},
    {u"round", [](const Arguments& a) { return QVariant(std::round(a.number(0))); }},
    {u"min", [](const Arguments& a) { return QVariant(a.best([](double x, double y) { return x < y; })); }},
    {u"max", [](const Arguments& a) { return QVariant(a.best([](double x, double y) { return x > y; })); }},
    {u"len", [](const Arguments& a) { return QVariant(qlonglong(a.text(0).size())); }},
    {u"lower", [](const Arguments& a) { return QVariant(a.text(0).toLower()); }},
    {u"upper", [](const Arguments& a) { return QVariant(a.text(0).toUpper()); }},
    {u"fmt", [](const Arguments& a) { return QVariant(QString::number(a.number(0), 'f', a.count(1))); }},
    {u"pad", [](const Arguments& a) { return QVariant(a.text(0).rightJustified(a.count(1), u'0')); }},
};

// The arguments have been evaluated by now, so an error inside them is thrown before an unknown
// name is noticed. Names are case sensitive.
QVariant callFunction(QStringView name, const Arguments& arguments)
{
    const auto function = std::ranges::find(kFunctions, name, &Function::name);
    if (function == std::end(kFunctions))
        throw std::runtime_error("unknown function: " + name.toString().toStdString());
    return function->call(arguments);
}

/// The sum of two numbers; anything else is joined as text.
QVariant add(const QVariant& left, const QVariant& right)
{
    // Text that reads as a number counts as one: "2" + "3" is 5, but "2" + "a" is "2a". Null is no
    // number, so null + 5 gives the text "5".
    bool leftIsNumber = false;
    bool rightIsNumber = false;
    const double sum = left.toDouble(&leftIsNumber) + right.toDouble(&rightIsNumber);
    return leftIsNumber && rightIsNumber ? QVariant(sum) : QVariant(toText(left) + toText(right));
}

/// Counts one level of nesting while it lives, so that no text can overflow the stack.
QScopedValueRollback<int> descend(int& depth)
{
    if (depth >= kDeepestNesting)
        throw std::runtime_error("nested too deeply");
    // The caller has to keep the guard in a local variable. It restores the depth when the
    // function returns and also when an exception passes through.
    return QScopedValueRollback(depth, depth + 1);
}

// Signs and exponents are not part of a number: parseUnary takes the minus, and "1e5" fails
// because "e5" is left over after the 1.
bool isNumberCharacter(QChar character)
{
    return character.isDigit() || character == u'.';
}

bool isNameCharacter(QChar character)
{
    return character.isLetterOrNumber() || character == u'_';
}

} // namespace

QVariant ExpressionCursor::evaluate()
{
    // Parsing stops at the first thing that cannot continue the expression. In "1 2" that is the
    // 2, which the check below turns into an error.
    const QVariant value = parseExpression();
    skipSpace();
    if (!atEnd())
        throw std::runtime_error("unexpected trailing characters");
    return value;
}

// Both branches recurse to this level, so a ? b : c ? d : e groups as a ? b : (c ? d : e). Both
// are evaluated as well, and an error in the branch not taken still fails the whole expression.
QVariant ExpressionCursor::parseExpression()
{
    const auto nested = descend(m_depth);
    const QVariant condition = parseOr();
    if (!match(u"?"))
        return condition;
    const QVariant whenTrue = parseExpression();
    expect(u":", "expected ':' in ternary");
    const QVariant whenFalse = parseExpression();
    return isTruthy(condition) ? whenTrue : whenFalse;
}

// The new operand stands on the left of the C++ operator on purpose. The other way round, a true
// value would skip the parse call and leave the operand's text unread. Without an operator the
// operand comes back unchanged, not as a bool.
QVariant ExpressionCursor::parseOr()
{
    QVariant value = parseAnd();
    while (match(u"||"))
        value = isTruthy(parseAnd()) || isTruthy(value);
    return value;
}

// Parses the new operand first for the same reason as parseOr: a false value must not keep it from
// being read.
QVariant ExpressionCursor::parseAnd()
{
    QVariant value = parseEquality();
    while (match(u"&&"))
        value = isTruthy(parseEquality()) && isTruthy(value);
    return value;
}

// Operands are compared as text after toText. The number 1.0 equals the text "1", but the text
// "1.0" does not, and null equals an empty text.
QVariant ExpressionCursor::parseEquality()
{
    for (QVariant value = parseRelational();;) {
        if (match(u"=="))
            value = toText(value) == toText(parseRelational());
        else if (match(u"!="))
            value = toText(value) != toText(parseRelational());
        else
            return value;
    }
}

// Compares numbers only. Text that is not a number counts as 0, so "b" > "a" is false.
QVariant ExpressionCursor::parseRelational()
{
    for (QVariant value = parseAdditive();;) {
        if (match(u"<="))
            value = toNumber(value) <= toNumber(parseAdditive());
        else if (match(u">="))
            value = toNumber(value) >= toNumber(parseAdditive());
        else if (match(u"<"))
            value = toNumber(value) < toNumber(parseAdditive());
        else if (match(u">"))
            value = toNumber(value) > toNumber(parseAdditive());
        else
            return value;
    }
}

// Works from left to right, which matters once text is involved: "a" + 1 + 2 gives "a12", while 1
// + 2 + "a" gives "3a".
QVariant ExpressionCursor::parseAdditive()
{
    for (QVariant value = parseMultiplicative();;) {
        if (match(u"+"))
            value = add(value, parseMultiplicative());
        else if (match(u"-"))
            value = toNumber(value) - toNumber(parseMultiplicative());
        else
            return value;
    }
}

QVariant ExpressionCursor::parseMultiplicative()
{
    for (QVariant value = parseUnary();;) {
        if (match(u"*")) {
            value = toNumber(value) * toNumber(parseUnary());
        } else if (match(u"/")) {
            // Dividing by zero gives 0, so no infinity or NaN arises from it. The remainder below
            // does the same; otherwise it takes the sign of the left operand, so -7 % 3 is -1.
            const double divisor = toNumber(parseUnary());
            value = divisor == 0 ? 0.0 : toNumber(value) / divisor;
        } else if (match(u"%")) {
            const double divisor = toNumber(parseUnary());
            value = divisor == 0 ? 0.0 : std::fmod(toNumber(value), divisor);
        } else {
            return value;
        }
    }
}

QVariant ExpressionCursor::parseUnary()
{
    // A run of signs such as "----1" recurses here without passing parseExpression, so this level
    // needs its own count.
    const auto nested = descend(m_depth);
    if (match(u"-"))
        return -toNumber(parseUnary());
    if (match(u"!"))
        return !isTruthy(parseUnary());
    return parsePrimary();
}

QVariant ExpressionCursor::parsePrimary()
{
    if (match(u"(")) {
        const QVariant value = parseExpression();
        expect(u")", "expected ')'");
        return value;
    }
    // The failed match has already skipped white space. Text that ends in blanks is therefore
    // caught here, before the next character is read.
    if (atEnd())
        throw std::runtime_error("unexpected end");

    const QChar first = m_text[m_position];
    if (isNumberCharacter(first))
        return takeWhile(isNumberCharacter).toDouble();
    if (first == u'"' || first == u'\'')
        return parseString();
    if (first.isLetter() || first == u'_')
        return parseName();
    throw std::runtime_error("unexpected character");
}

// There are no escapes, but a text may contain the other kind of quote. Without a closing quote it
// runs to the end: for "ab with only the opening quote, end is 3 and the position is held at 3,
// since sliced() must not start past the end.
QVariant ExpressionCursor::parseString()
{
    const qsizetype start = m_position + 1;
    const qsizetype closingQuote = m_text.indexOf(m_text[m_position], start);
    const qsizetype end = closingQuote < 0 ? m_text.size() : closingQuote;
    m_position = std::min(end + 1, m_text.size());
    return m_text.sliced(start, end - start).toString();
}

QVariant ExpressionCursor::parseName()
{
    const QStringView name = takeWhile(isNameCharacter);
    // The parenthesis is tested first, so any name before one is a function. After that true,
    // false and null take precedence over fields of the same name.
    if (match(u"("))
        return callFunction(name, {parseArguments()});
    if (name == u"true" || name == u"false")
        return name == u"true";
    if (name == u"null")
        return {};
    return m_fields.value(name.toString());
}

// The list may be empty only right after the opening parenthesis. A trailing comma fails, because
// parseExpression then meets the ")".
QVariantList ExpressionCursor::parseArguments()
{
    QVariantList arguments;
    if (match(u")"))
        return arguments;
    do {
        arguments.append(parseExpression());
    } while (match(u","));
    expect(u")", "expected ')' in args");
    return arguments;
}

// Looks only at the symbol's own characters, so "<" would also match the start of "<=". Callers
// must try the longer symbol first.
bool ExpressionCursor::match(QStringView symbol)
{
    skipSpace();
    if (!m_text.sliced(m_position).startsWith(symbol))
        return false;
    m_position += symbol.size();
    return true;
}

void ExpressionCursor::expect(QStringView symbol, const char* error)
{
    if (!match(symbol))
        throw std::runtime_error(error);
}

// The result is a view into the text given to the constructor, possibly empty, and is valid only
// as long as that string lives.
QStringView ExpressionCursor::takeWhile(bool (*belongs)(QChar))
{
    const qsizetype start = m_position;
    while (!atEnd() && belongs(m_text[m_position]))
        ++m_position;
    return m_text.sliced(start, m_position - start);
}

void ExpressionCursor::skipSpace()
{
    takeWhile([](QChar character) { return character.isSpace(); });
}

} // namespace sorvane::designer
