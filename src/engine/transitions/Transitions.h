#pragma once

#include "engine/transitions/Transition.h"

/// The transitions that need nothing but the two pictures. GUI thread only.
namespace sorvane {

/// Ends on its first tick.
class CutTransition : public Transition {
public:
    CutTransition() : Transition(TransitionType::Cut, 0) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// A dissolve.
class FadeTransition : public Transition {
public:
    explicit FadeTransition(int durationMs) : Transition(TransitionType::Fade, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

enum class WipeDirection { LeftToRight = 0, RightToLeft = 1, TopToBottom = 2, BottomToTop = 3 };

/// An edge crosses the frame and uncovers the new picture.
class WipeTransition : public Transition {
public:
    explicit WipeTransition(int durationMs, WipeDirection direction = WipeDirection::LeftToRight)
        : Transition(TransitionType::Wipe, durationMs), m_direction(direction)
    {
    }

    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;

private:
    WipeDirection m_direction;
};

/// A wipe from the top down.
class VerticalWipeTransition : public Transition {
public:
    explicit VerticalWipeTransition(int durationMs) : Transition(TransitionType::VerticalWipe, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// The new picture comes from the right and pushes the old one out.
class SlideTransition : public Transition {
public:
    explicit SlideTransition(int durationMs) : Transition(TransitionType::Slide, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// The new picture comes from below and pushes the old one out.
class VerticalSlideTransition : public Transition {
public:
    explicit VerticalSlideTransition(int durationMs) : Transition(TransitionType::VerticalSlide, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// The new picture grows from the centre.
class ZoomTransition : public Transition {
public:
    explicit ZoomTransition(int durationMs) : Transition(TransitionType::Zoom, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// The new picture flies in from the top right corner.
class FlyTransition : public Transition {
public:
    explicit FlyTransition(int durationMs) : Transition(TransitionType::Fly, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// The new picture flies in from the top left corner, spinning.
class FlyRotateTransition : public Transition {
public:
    explicit FlyRotateTransition(int durationMs) : Transition(TransitionType::FlyRotate, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// The view rushes into the old picture and back out of the new one.
class CrossZoomTransition : public Transition {
public:
    explicit CrossZoomTransition(int durationMs) : Transition(TransitionType::CrossZoom, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// The pictures are two faces of a turning cube.
class CubeTransition : public Transition {
public:
    explicit CubeTransition(int durationMs) : Transition(TransitionType::Cube, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// The cube draws back while it turns.
class CubeZoomTransition : public Transition {
public:
    explicit CubeZoomTransition(int durationMs) : Transition(TransitionType::CubeZoom, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

/// The new picture rises through the old one, highlights first. What they have in common stays as it is.
class MergeTransition : public Transition {
public:
    explicit MergeTransition(int durationMs) : Transition(TransitionType::Merge, durationMs) {}
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
};

} // namespace sorvane
