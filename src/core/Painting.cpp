/*
 * Supplies blank canvases of a fixed resolution and maps font family names to usable ones, looking
 * each name up once and then remembering the answer.
 */
#include "core/Painting.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>

namespace sorvane {
namespace {

QString substituteFor(const QString& family)
{
    const auto mentions = [&](std::initializer_list<const char*> words) {
        return std::ranges::any_of(words, [&](const char* word) { return family.contains(word, Qt::CaseInsensitive); });
    };
    // Tested first, so that "DejaVu Sans Mono" stays fixed-width.
    if (mentions({"mono", "courier", "consolas"}))
        return "Liberation Mono";
    // "MS Sans Serif" contains "serif" too, hence the exclusion.
    if (mentions({"serif", "times", "georgia", "garamond", "cambria", "palatino"}) && !mentions({"sans"}))
        return "Liberation Serif";
    // The system's own fallback, DejaVu Sans, is so wide that texts overflow their boxes.
    return "Liberation Sans";
}

} // namespace

QImage makeCanvas(QSize size)
{
    constexpr int kDotsPerMeter = 3780; // 96 dpi
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.setDotsPerMeterX(kDotsPerMeter);
    canvas.setDotsPerMeterY(kDotsPerMeter);
    // QImage leaves new pixels uninitialised.
    canvas.fill(Qt::transparent);
    return canvas;
}

QString installedFontFamily(const QString& family)
{
    // Shared without a lock. A font installed later does not change a name already resolved.
    static QHash<QString, QString> resolved;
    QString& result = resolved[family];
    if (result.isEmpty())
        result = QFontDatabase::families().contains(family, Qt::CaseInsensitive) ? family : substituteFor(family);
    return result;
}

} // namespace sorvane
