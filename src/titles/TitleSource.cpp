/*
 * Produces the frames of a title, at rest and animated. render() draws the chosen picture, records
 * where it has ink and publishes it whole; each acquired frame then advances a running animation,
 * whose steps copy only that ink, shifted and faded, into reused buffers. The steps need the
 * picture and its ink bounds to match, so render() sets both under the mutex. Content changed
 * while the source is idle is stored, and start() draws it. Step frames hold their rows bottom up,
 * while the ink rectangles count from the top.
 */
#include "titles/TitleSource.h"

#include "core/Files.h"
#include "sources/FrameImage.h"
#include "sources/PropertySchema.h"

#include <QRegion>

#include <algorithm>
#include <bit>
#include <cstring>

namespace sorvane {
namespace {

constexpr int kFps = 30;
constexpr int kAlphaByte = 3;

int durationInFrames(int durationMs)
{
    // At least 1, as stepAnimation() divides by it: 500 ms gives 15 frames, 20 ms would give 0.
    // The product needs 64 bits for long durations.
    return int(std::max<int64_t>(1, int64_t(durationMs) * kFps / 1000));
}

// Narrows each row from both ends to its outermost pixels with alpha, then unites the rows. In a
// row 10 wide with ink at 3 to 6, left stops at 3 and right at 6. A clear row ends with left past
// right and adds nothing, so a clear picture gives an empty rectangle.
QRect inkBounds(const QImage& rgba)
{
    QRect bounds;
    for (int y = 0; y < rgba.height(); ++y) {
        const uint8_t* row = rgba.constScanLine(y);
        const auto isClear = [row](int x) { return row[4 * x + kAlphaByte] == 0; };
        int left = 0;
        int right = rgba.width() - 1;
        while (left <= right && isClear(left))
            ++left;
        while (left <= right && isClear(right))
            --right;
        if (left <= right)
            bounds |= QRect(QPoint(left, y), QPoint(right, y));
    }
    return bounds;
}

constexpr size_t kMaxStepBuffers = 4;

void clearArea(uint8_t* pixels, int stride, int height, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memset(pixels + ptrdiff_t(height - 1 - y) * stride + 4 * area.left(), 0, size_t(4 * area.width()));
}

/// Draws @p ink of @p rgba into @p pixels, moved by @p offset and faded to @p weight (0 to 256).
void drawFaded(const QImage& rgba, QRect ink, QPoint offset, int weight, uint8_t* pixels, int stride, int height)
{
    // Whole pixels at a time, so that the compiler vectorises the row: byte by byte it took a millisecond a title.
    // It takes the ink by value and reads its width once, or the compiler cannot tell that the stores leave them be.
    static_assert(std::endian::native == std::endian::little, "the alpha byte is the pixel's highest");
    const ptrdiff_t width = ink.width();
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        // The ink is already in its moved position, so the offset is taken off again to find the
        // source pixel. The caller must keep the ink inside both picture and canvas.
        const uint8_t* in = rgba.constScanLine(y - offset.y()) + 4 * (ink.left() - offset.x());
        uint8_t* out = pixels + ptrdiff_t(height - 1 - y) * stride + 4 * ink.left();
        for (ptrdiff_t x = 0; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, in + 4 * x, sizeof pixel);
            // Only alpha fades, since RGBA8888 is not premultiplied: alpha 200 at weight 128
            // becomes 100, and at 256 stays 200.
            pixel = (pixel & 0x00ffffffu) | ((pixel >> 24) * uint32_t(weight) >> 8) << 24;
            std::memcpy(out + 4 * x, &pixel, sizeof pixel);
        }
    }
}

} // namespace

TitleSource::TitleSource(SourceId id, std::string name, int width, int height)
    : ISource(id, std::move(name)), m_size(width, height), m_layout(width, height)
{
}

TitleSource::~TitleSource() = default;

bool TitleSource::start()
{
    const std::scoped_lock lock(m_mutex);
    // Only the change to active renders: a repeated start() would otherwise put a hidden title
    // back on show.
    if (m_state.exchange(SourceState::Active) != SourceState::Active)
        render();
    return true;
}

void TitleSource::stop()
{
    m_state = SourceState::Idle;
}

FramePtr TitleSource::acquireFrame()
{
    const std::scoped_lock lock(m_mutex);
    if (m_state != SourceState::Active)
        return nullptr;
    stepAnimation();
    return m_latestFrame;
}

SourceInfo TitleSource::info() const
{
    return {id(), name(), m_size.width(), m_size.height(), kFps};
}

QJsonObject TitleSource::propertySchema() const
{
    return makeSchema({
        {.name = "show", .type = "action"},
        {.name = "hide", .type = "action"},
        {.name = "loadTemplate", .type = "string"},
        {.name = "inAnim", .type = "int", .min = 0, .max = 3},
        {.name = "outAnim", .type = "int", .min = 0, .max = 3},
        {.name = "durationMs", .type = "int", .min = 100, .max = 10000},
    });
}

void TitleSource::setProperty(const QString& name, const QJsonValue& value)
{
    const auto store = [&](int& member, int fallback) {
        // Locks here and not around the whole function, since show(), hide() and loadTemplate()
        // take the same non-recursive mutex.
        const std::scoped_lock lock(m_mutex);
        member = value.toInt(fallback);
    };
    if (name == "show")
        show();
    else if (name == "hide")
        hide();
    else if (name == "loadTemplate")
        loadTemplate(value.toString());
    else if (name == "inAnim")
        store(m_inKind, 0);
    else if (name == "outAnim")
        store(m_outKind, 0);
    else if (name == "durationMs")
        store(m_durationMs, TitleFile::kDefaultDurationMs);
}

void TitleSource::setImage(const QImage& image)
{
    const std::scoped_lock lock(m_mutex);
    // The pixel loops read alpha at byte 3, which this format guarantees. A null image lets the
    // layout show again.
    m_titleImage = image.convertToFormat(QImage::Format_RGBA8888);
    render();
}

void TitleSource::setCanvas(TitleLayout layout, int inKind, int outKind, int durationMs)
{
    const std::scoped_lock lock(m_mutex);
    m_layout = std::move(layout);
    m_inKind = inKind;
    m_outKind = outKind;
    m_durationMs = durationMs;
    m_titleImage = {};
    render();
}

bool TitleSource::loadTemplate(const QString& path)
{
    // Reading and parsing come before the lock, so a slow disk does not hold up acquireFrame(),
    // and a failure changes nothing.
    const auto contents = readFile(path);
    const auto file = contents ? TitleFile::parse(*contents) : std::nullopt;
    if (!file)
        return false;

    const std::scoped_lock lock(m_mutex);
    m_layout.loadElements(file->elements);
    m_inKind = file->inAnim;
    m_outKind = file->outAnim;
    m_durationMs = file->durationMs;
    render();
    return true;
}

void TitleSource::setField(const QString& name, const QString& value)
{
    const std::scoped_lock lock(m_mutex);
    const QString placeholder = QString("{{%1}}").arg(name);
    for (TitleElement element : std::vector(m_layout.elements())) {
        if (element.text.startsWith(placeholder)) {
            // The whole text gives way, not just the placeholder: "{{city}} live" set to "Oslo"
            // becomes "Oslo".
            element.text = value;
            m_layout.updateElement(element);
        }
    }
    render();
}

void TitleSource::show()
{
    const std::scoped_lock lock(m_mutex);
    beginAnimation(Phase::In);
}

void TitleSource::hide()
{
    const std::scoped_lock lock(m_mutex);
    beginAnimation(Phase::Out);
}

void TitleSource::beginAnimation(Phase phase)
{
    m_phase = phase;
    m_animationFrame = 0;
}

QImage TitleSource::choosePicture() const
{
    if (!m_titleImage.isNull())
        return m_titleImage;
    return m_layout.renderToImage();
}

void TitleSource::render()
{
    if (m_state != SourceState::Active)
        return;
    m_picture = choosePicture();
    m_inkBounds = inkBounds(m_picture);
    publishFrame(frameFromImage(m_picture, &m_pool));
}

void TitleSource::stepAnimation()
{
    if (m_phase == Phase::None || m_size.isEmpty())
        return;
    const bool isEntering = m_phase == Phase::In;
    const int frames = durationInFrames(m_durationMs);
    // A duration shortened during the animation must not carry it past its end.
    const float progress = std::min(1.0f, float(m_animationFrame) / float(frames));
    // For 15 frames the count runs from 0 to 15, which makes 16 steps with progress 0/15 to 15/15,
    // and the last one ends the animation.
    if (++m_animationFrame > frames)
        m_phase = Phase::None;

    // The last step is the whole title, drawn like the others: only its ink is copied and uploaded.
    if (isEntering && m_phase == Phase::None)
        return publishFrame(drawStep({}, 1.0f));

    // Entering at progress 0.25 on a canvas 1920 wide, FromRight shifts by 1440 and the opacity is
    // 0.25. Leaving fades in place, down to a last step with nothing drawn.
    const float remaining = 1.0f - progress;
    QPoint offset;
    if (isEntering && m_inKind == FromRight)
        offset.setX(int(float(m_size.width()) * remaining));
    if (isEntering && m_inKind == FromBelow)
        offset.setY(int(float(m_size.height()) * remaining));
    publishFrame(drawStep(offset, isEntering ? progress : remaining));
}

std::shared_ptr<AVFrameBundle> TitleSource::drawStep(QPoint offset, float opacity)
{
    const int width = m_size.width();
    const int height = m_size.height();
    const int stride = 4 * width;

    // Takes a kept buffer that no frame holds, or else one from the pool, whose content is
    // unknown, so it counts as inked all over. Once four are kept, a further one serves this step
    // alone.
    StepBuffer spare;
    StepBuffer* buffer = &spare;
    const auto isFree = [](const StepBuffer& held) { return !held.pixels.isLent(); };
    if (const auto free = std::ranges::find_if(m_stepBuffers, isFree); free != m_stepBuffers.end()) {
        buffer = &*free;
    } else {
        spare = {LentBuffer(m_pool.acquire(size_t(stride) * size_t(height))), QRect(0, 0, width, height)};
        if (m_stepBuffers.size() < kMaxStepBuffers)
            buffer = &m_stepBuffers.emplace_back(std::move(spare));
    }

    const int weight = qRound(opacity * 256);
    // Cut to the canvas: ink from x 100 to 499, moved by 1440 on a width of 1920, covers 1540 to
    // 1919.
    const QRect ink = weight > 0 ? m_inkBounds.translated(offset) & QRect(0, 0, width, height) : QRect();
    // The ink is drawn over whole, so only what the last step inked around it needs clearing: nothing while a title
    // fades where it stands.
    for (const QRect& left : QRegion(buffer->inked).subtracted(ink))
        clearArea(buffer->pixels.get(), stride, height, left);
    drawFaded(m_picture, ink, offset, weight, buffer->pixels.get(), stride, height);
    buffer->inked = ink;

    auto frame = std::make_shared<AVFrameBundle>();
    frame->data = buffer->pixels.lend();
    frame->width = width;
    frame->height = height;
    frame->stride = stride;
    // Turned to the buffer's bottom-up rows: at height 1080, ink rows 900 to 999 give a top of 80.
    frame->content = ink.isEmpty() ? QRect() : QRect(ink.left(), height - 1 - ink.bottom(), ink.width(), ink.height());
    return frame;
}

void TitleSource::publishFrame(std::shared_ptr<AVFrameBundle> frame)
{
    if (!frame)
        return;
    // Counts published frames, so a title at rest is handed out again with the same sequence.
    frame->sequence = ++m_frameCount;
    m_latestFrame = std::move(frame);
}

} // namespace sorvane
