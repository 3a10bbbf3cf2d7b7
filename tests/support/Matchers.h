/*
 * Makes Qt values readable in GoogleTest's failure messages and compares colours with a tolerance.
 */
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <gmock/gmock.h>

#include <cstdlib>
#include <ostream>

// Found by GoogleTest through argument-dependent lookup.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.toStdString());
}

inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name(QColor::HexArgb).toStdString();
}

namespace sorvane::test {

inline bool isNear(const QColor& a, const QColor& b, int tolerance = 3)
{
    // Each channel is judged alone, alpha included: with a tolerance of 3, red 100 matches 103 but
    // not 104, however close the others are.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

MATCHER_P2(ColorNear, expected, tolerance, "")
{
    // The conversion lets a test give a colour name or a Qt::GlobalColor.
    return isNear(arg, QColor(expected), tolerance);
}

} // namespace sorvane::test
