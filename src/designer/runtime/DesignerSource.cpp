/*
 * Plays a designer template as a live source of frames. Each request for a frame takes in waiting
 * field values, advances animations and tickers, applies the bindings and then composes, in that
 * order. Two copies of the template are kept: the authored one answers questions about it and is
 * what callers can clone, while the played one is used for bindings and rendering. One mutex
 * guards all of this; the private helpers take no lock and rely on their caller, apart from
 * construction, where nobody else has the object yet.
 */
#include "designer/runtime/DesignerSource.h"

#include "core/Logger.h"
#include "designer/model/AnimationNames.h"
#include "designer/model/Objects.h"
#include "designer/runtime/ExpressionEvaluator.h"
#include "designer/runtime/TimeVariables.h"

#include <set>
#include <utility>

namespace sorvane::designer {
namespace {

const QString kFieldPrefix = QStringLiteral("field.");

bool isPage(int number)
{
    return number >= 1 && number <= kPageCount;
}

/// Anything that names no storyboard stands for the entrance.
StoryboardKind storyboardNamed(const QString& name)
{
    constexpr QStringView kPagePrefix = u"Page";
    if (name.startsWith(kPagePrefix)) {
        // "Page7" gives page 7. "Page0" and "Pagex" both read as 0, which is no page, so they fall
        // through to the names below and end as the entrance.
        if (const int page = name.sliced(kPagePrefix.size()).toInt(); isPage(page))
            return pageStoryboard(page);
    }
    for (const StoryboardKind kind : allStoryboardKinds()) {
        if (storyboardName(kind) == name)
            return kind;
    }
    return StoryboardKind::TransitionIn;
}

// A default in the template wins. Without one, numbers start at 0, booleans at false, and texts,
// colours and images as an empty string.
QVariant initialValue(const TemplateField& field)
{
    if (!field.defaultValue.isNull() && !field.defaultValue.isUndefined())
        return field.defaultValue.toVariant();
    if (field.type == FieldType::Int || field.type == FieldType::Double)
        return 0;
    return field.type == FieldType::Bool ? QVariant(false) : QVariant(QString());
}

const char* propertyType(FieldType type)
{
    switch (type) {
    case FieldType::Int:
        return "int";
    case FieldType::Double:
        return "double";
    case FieldType::Bool:
        return "bool";
    case FieldType::Color:
        return "color";
    // Covers text and images, and also a number from a file that has no enumerator.
    default:
        return "string";
    }
}

/// Why the picture changes by itself; empty when it does not.
QString dynamicReason(const AnimationEngine& engine, const DesignerTemplate& document)
{
    constexpr int kQuotedLength = 40;
    // The first reason found is enough, so the object list is only walked when no animation is
    // playing.
    if (engine.isActive())
        return "AnimationEngine active";
    for (const DesignerObject* object : document.visibleObjects()) {
        if (!object->visible)
            continue;
        if (object->kind == ObjectKind::Ticker)
            return QString("TickerObject id=%1").arg(object->id);
        if (const auto* text = dynamic_cast<const TextObject*>(object); text && hasTimeVariables(text->text))
            return QString("Time token in '%1'").arg(text->text.left(kQuotedLength));
    }
    return {};
}

} // namespace

DesignerSource::DesignerSource(SourceId id, std::string name, std::unique_ptr<DesignerTemplate> document,
                               TimeSource now)
    : ISource(id, std::move(name)), m_now(std::move(now))
{
    // This replaces a null template by an empty one, so the other methods can use both copies and
    // the engine without checks.
    adoptTemplate(std::move(document));
}

bool DesignerSource::start()
{
    const std::scoped_lock lock(m_mutex);
    // The exchange tells whether the source was already running, so a second start does not play
    // the entrance again.
    if (m_state.exchange(SourceState::Active) == SourceState::Active)
        return true;
    startFields();
    if (const int token = m_engine->fireStoryboard(StoryboardKind::TransitionIn); token >= 0)
        Logger::get()->info("DesignerSource::start() fired TransitionIn token={}", token);
    // An entrance and the continuous storyboard are alternatives here: the latter is fired only
    // when the former has no transitions.
    fireContinuousIfNoEntrance();
    return true;
}

void DesignerSource::stop()
{
    const std::scoped_lock lock(m_mutex);
    // From here on acquireFrame returns null, until the next start.
    m_state = SourceState::Idle;
    m_registry.stopAll();
}

FramePtr DesignerSource::acquireFrame()
{
    const std::scoped_lock lock(m_mutex);
    if (m_state != SourceState::Active)
        return nullptr;

    // However many values are waiting, the data change is fired once per frame. Doing this before
    // the tick lets the new runs take part in this very frame.
    if (m_registry.drainPending([this](const QString& name, const QVariant& value) { setFieldValue(name, value); }) > 0)
        m_engine->fireStoryboard(StoryboardKind::DataChangeIn);
    m_engine->tick(m_now(), m_renderState);
    advanceTickers(*m_played, m_renderState);
    // Needs the field values taken in above and must precede rendering. It is given the played
    // copy, so the authored one that cloneTemplate returns stays out of it.
    ExpressionEvaluator::applyBindings(*m_played, m_renderState.fieldValues);
    renderFrame();
    return m_currentFrame;
}

SourceInfo DesignerSource::info() const
{
    const std::scoped_lock lock(m_mutex);
    const TemplateMeta& meta = m_authored->meta;
    return {
        .id = id(), .name = name(), .width = meta.canvasWidth, .height = meta.canvasHeight, .fps = double(meta.fps)};
}

QJsonObject DesignerSource::propertySchema() const
{
    const auto entry = [](const char* type, bool readOnly) {
        return QJsonObject{{"type", type}, {"readOnly", readOnly}};
    };
    QJsonObject fire = entry("string", false);
    fire.insert("hint", "TransitionIn|TransitionOut|Page1..Page10|DataChangeIn|DataChangeOut|Continuous");
    QJsonObject schema{
        {"templateName", entry("string", true)},
        {"canvasWidth", entry("int", true)},
        {"canvasHeight", entry("int", true)},
        {"currentPage", entry("int", false)},
        {"fireStoryboard", fire},
    };

    // The entries above are constants; only the fields read shared state and need the lock.
    const std::scoped_lock lock(m_mutex);
    for (const TemplateField& field : m_authored->schema)
        schema.insert(kFieldPrefix + field.name, entry(propertyType(field.type), false));
    return schema;
}

void DesignerSource::setProperty(const QString& name, const QJsonValue& value)
{
    const std::scoped_lock lock(m_mutex);
    // The bare prefix is left out because it would name a field with an empty name. Names that
    // match no branch, such as the read-only "templateName", are ignored.
    if (name.startsWith(kFieldPrefix) && name != kFieldPrefix) {
        setFieldValue(name.sliced(kFieldPrefix.size()), value.toVariant());
        m_engine->fireStoryboard(StoryboardKind::DataChangeIn);
    } else if (name == u"currentPage") {
        // The number is stored even when it is no page; only 1 to kPageCount also fires a
        // storyboard. A value that is not a number is stored as 0.
        m_renderState.currentPage = value.toInt();
        if (isPage(m_renderState.currentPage))
            m_engine->fireStoryboard(pageStoryboard(m_renderState.currentPage));
    } else if (name == u"fireStoryboard" && !value.toString().isEmpty()) {
        m_engine->fireStoryboard(storyboardNamed(value.toString()));
    }
}

void DesignerSource::setTemplate(std::unique_ptr<DesignerTemplate> document)
{
    const std::scoped_lock lock(m_mutex);
    adoptTemplate(std::move(document));
    // Unlike start, this does not play the entrance: a template swapped in while running appears
    // without it. When idle, start does this work later.
    if (m_state == SourceState::Active) {
        startFields();
        fireContinuousIfNoEntrance();
    }
}

std::unique_ptr<DesignerTemplate> DesignerSource::cloneTemplate() const
{
    const std::scoped_lock lock(m_mutex);
    return m_authored->clone();
}

void DesignerSource::setSnapshot(const QImage& snapshot)
{
    const std::scoped_lock lock(m_mutex);
    m_snapshot = snapshot;
    m_composer.reset();
}

void DesignerSource::markDirty()
{
    const std::scoped_lock lock(m_mutex);
    m_composer.reset();
}

void DesignerSource::adoptTemplate(std::unique_ptr<DesignerTemplate> document)
{
    m_authored = document ? std::move(document) : std::make_unique<DesignerTemplate>();
    // The engine holds a plain pointer to the played copy, so the two must be replaced together.
    // Runs of the former template go with the old engine, and clearing the render state drops the
    // values they left.
    m_played = m_authored->clone();
    m_engine = std::make_unique<AnimationEngine>(m_played.get(), m_now);
    m_renderState.clear();
    m_composer.reset();
    m_snapshot = {};
}

void DesignerSource::startFields()
{
    // Defaults go in before the live sources start. What those deliver arrives later, through
    // acquireFrame, and replaces the defaults.
    for (const TemplateField& field : m_authored->schema)
        setFieldValue(field.name, initialValue(field));
    m_registry.start(m_authored->schema);
}

/// Rolling credits have no entrance, and nothing else would set them going.
void DesignerSource::fireContinuousIfNoEntrance()
{
    const Storyboard* entrance = m_played->findStoryboard(StoryboardKind::TransitionIn);
    // An entrance that exists but has no transitions counts as none.
    if (!entrance || entrance->transitions.empty())
        m_engine->fireStoryboard(StoryboardKind::Continuous);
}

void DesignerSource::setFieldValue(const QString& name, const QVariant& value)
{
    m_renderState.fieldValues.insert(name, value);
}

void DesignerSource::renderFrame()
{
    std::shared_ptr<AVFrameBundle> frame = m_composer.compose(*m_played, m_renderState);
    // Without a new frame the previous one stays current and the count stands still, so
    // acquireFrame hands out the same frame and sequence number again.
    if (!frame)
        return;
    logWhyDynamic();
    // Numbered while the frame can still be changed, before it becomes the current one; the first
    // gets 1.
    frame->sequence = ++m_frameCount;
    m_currentFrame = std::move(frame);
}

void DesignerSource::logWhyDynamic() const
{
    static std::set<SourceId> explained;
    if (explained.contains(id()))
        return;
    // A source without a reason is not remembered, so one that starts to change later is still
    // logged then.
    if (const QString reason = dynamicReason(*m_engine, *m_played); !reason.isEmpty()) {
        explained.insert(id());
        Logger::get()->info("DesignerSource[id={}]: dynamic re-render — {}", id(), reason);
    }
}

} // namespace sorvane::designer
