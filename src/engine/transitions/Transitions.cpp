#include "engine/transitions/Transitions.h"

#include "engine/IRenderBackend.h"

#include <algorithm>
#include <cmath>

// Wherever two placed pictures will do, they are used instead of a shader: a picture that lands on whole pixels is a
// mere copy, which matters without a graphics card.

namespace sorvane {
namespace {

constexpr float kCrossZoomScale = 4.0f;
constexpr float kCubeZoomPullBack = 2.5f; ///< In half widths of a face.

/// Starts and ends at rest.
float eased(float progress)
{
    const float t = std::clamp(progress, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void draw(IRenderBackend& backend, const Texture& picture, const LayerTransform& transform = {})
{
    backend.drawTexturedQuad(picture, transform, {.opaque = true});
}

/// The old picture as it is, and the new one over it.
void overlay(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend,
             const LayerTransform& transform)
{
    backend.bindFramebuffer(target);
    draw(backend, from);
    draw(backend, to, transform);
}

QRect uncoveredArea(QSize size, WipeDirection direction, float progress)
{
    const int columns = int(std::lround(progress * size.width()));
    const int rows = int(std::lround(progress * size.height()));
    switch (direction) {
    case WipeDirection::RightToLeft:
        return {size.width() - columns, 0, columns, size.height()};
    case WipeDirection::TopToBottom:
        return {0, size.height() - rows, size.width(), rows};
    case WipeDirection::BottomToTop:
        return {0, 0, size.width(), rows};
    case WipeDirection::LeftToRight:
        break;
    }
    return {0, 0, columns, size.height()};
}

void wipe(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend,
          WipeDirection direction, float progress)
{
    backend.bindFramebuffer(target);
    draw(backend, from);
    backend.setClip(uncoveredArea(target.size(), direction, progress));
    draw(backend, to);
}

/// How far a slide has come over @p pixels, from 0 to 2, in whole pixels so that the pictures stay sharp.
float slideDistance(float progress, int pixels)
{
    return 2.0f * std::round(eased(progress) * float(pixels)) / float(pixels);
}

/// On its way from a corner at the top, whose side is @p cornerX, to the full frame.
LayerTransform flight(float progress, float cornerX)
{
    const float size = eased(progress);
    return {.x = cornerX * (1.0f - size), .y = 1.0f - size, .scaleX = size, .scaleY = size};
}

/// The two ends are copied, so that they are exact. A shader that cannot be built leaves a fade.
void shade(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend,
           const char* fragmentFile, float progress, float pullBack = 0.0f)
{
    const bool underWay = progress > 0.0f && progress < 1.0f;
    const ProgramId program = underWay ? backend.loadProgram("transition.vert", fragmentFile) : kNoProgram;
    if (program == kNoProgram) {
        overlay(from, to, target, backend, {.opacity = progress});
        return;
    }
    backend.useProgram(program);
    backend.setUniformFloat("uPullBack", pullBack);
    backend.drawTransition(program, from, to, target, progress);
}

} // namespace

void CutTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    backend.bindFramebuffer(target);
    draw(backend, progress() < 1.0f ? from : to);
}

void FadeTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    overlay(from, to, target, backend, {.opacity = progress()});
}

void WipeTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    wipe(from, to, target, backend, m_direction, progress());
}

void VerticalWipeTransition::render(const Texture& from, const Texture& to, const Texture& target,
                                    IRenderBackend& backend)
{
    wipe(from, to, target, backend, WipeDirection::TopToBottom, progress());
}

void SlideTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    const float distance = slideDistance(progress(), target.width);
    backend.bindFramebuffer(target);
    draw(backend, from, {.x = -distance});
    draw(backend, to, {.x = 2.0f - distance});
}

void VerticalSlideTransition::render(const Texture& from, const Texture& to, const Texture& target,
                                     IRenderBackend& backend)
{
    const float distance = slideDistance(progress(), target.height);
    backend.bindFramebuffer(target);
    draw(backend, from, {.y = distance});
    draw(backend, to, {.y = distance - 2.0f});
}

void ZoomTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    const float size = eased(progress());
    overlay(from, to, target, backend, {.scaleX = size, .scaleY = size});
}

void FlyTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    overlay(from, to, target, backend, flight(progress(), 1.0f));
}

void FlyRotateTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    LayerTransform transform = flight(progress(), -1.0f);
    transform.rotation = 360.0f * eased(progress());
    overlay(from, to, target, backend, transform);
}

void CrossZoomTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    const float leaving = std::pow(kCrossZoomScale, eased(progress()));
    const float arriving = kCrossZoomScale / leaving;
    // The pictures change places during the middle third.
    const float share = eased(3.0f * progress() - 1.0f);

    backend.bindFramebuffer(target);
    if (share < 1.0f)
        draw(backend, from, {.scaleX = leaving, .scaleY = leaving});
    if (share > 0.0f)
        draw(backend, to, {.scaleX = arriving, .scaleY = arriving, .opacity = share});
}

void CubeTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    shade(from, to, target, backend, "cube.frag", eased(progress()));
}

void CubeZoomTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    shade(from, to, target, backend, "cube.frag", eased(progress()), kCubeZoomPullBack);
}

void MergeTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    shade(from, to, target, backend, "merge.frag", progress());
}

} // namespace sorvane
