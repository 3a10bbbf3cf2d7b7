/*
 * Looks up an input, its description and the scenes for the property pages, and builds the labels
 * and the scroll area they share. The lookups cache nothing, and a missing registry, source or
 * provider gives an empty result that callers can test or display.
 */
#include "ui/properties/InputContext.h"

#include "engine/SourceRegistry.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace sorvane {

std::shared_ptr<ISource> InputContext::source() const
{
    return sources ? sources->source(inputId) : nullptr;
}

SourceInfo InputContext::info() const
{
    // Holds the shared pointer while info() is read, so the source can't be destroyed in between.
    const auto found = source();
    return found ? found->info() : SourceInfo{};
}

SceneList InputContext::scenes() const
{
    return scenesProvider ? scenesProvider() : SceneList{};
}

// Searches in list order, first by scene and then by layer, and returns an empty result if no
// layer matches.
FoundLayer firstLayerShowing(const SceneList& scenes, SourceId id)
{
    for (const auto& scene : scenes) {
        if (!scene)
            continue;
        for (const auto& layer : scene->layers()) {
            if (layer && layer->sourceId == id)
                return {scene, layer};
        }
    }
    return {};
}

namespace page {

QLabel* richLabel(const QString& pattern, const QStringList& values, const char* role)
{
    // One pass, so that a "%2" inside a value stays as it is.
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Gives the zero-based value for "%1" to "%9" and a negative number for other text, which
        // is then copied as it stands. With values "A%2" and "7", "%1 (%2)" becomes "A%2 (7)".
        const int index = i + 1 < pattern.size() && pattern[i] == '%' ? pattern[i + 1].digitValue() - 1 : -1;
        if (index >= 0 && index < values.size()) {
            // Only values are escaped; the pattern is markup and must come from the code.
            text += values[index].toHtmlEscaped();
            ++i;
        } else {
            text += pattern[i];
        }
    }
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::RichText);
    if (role)
        label->setProperty("role", role);
    return label;
}

QVBoxLayout* scrolled(QWidget* page)
{
    // Named, because a style sheet without a selector would reach every control on the page.
    auto* content = new QWidget;
    content->setObjectName("scrolledContent");
    auto* contentColumn = column({}, {.spacing = 12, .margins = Margins(20, 16, 20, 16)});
    contentColumn->setAlignment(Qt::AlignTop);
    content->setLayout(contentColumn);

    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setProperty("role", "page");
    area->setWidget(content);
    // The page must not have a layout yet, since Qt refuses a second one. Callers add their rows
    // to the returned inner column, not to the page.
    page->setLayout(column({area}, {.spacing = 0, .margins = 0}));
    return contentColumn;
}

QLabel* title(const QString& text)
{
    QLabel* label = plainLabel(text);
    label->setProperty("role", "sectionTitle");
    return label;
}

QLabel* smallTitle(const QString& text)
{
    QLabel* label = plainLabel(text);
    label->setProperty("role", "pageTitle");
    return label;
}

QLabel* notice(const QString& text)
{
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    label->setProperty("role", "notice");
    return label;
}

} // namespace page

} // namespace sorvane
