/*
 * Turns a transition type into a new object of the matching class, owned by the caller.
 */
#include "engine/transitions/TransitionFactory.h"

#include "engine/transitions/Transitions.h"

namespace sorvane {

std::unique_ptr<Transition> makeTransition(TransitionType type, int durationMs, const StingerConfig& stinger)
{
    // Without a default label, compilers can warn when an enumerator has no case here.
    switch (type) {
    case TransitionType::Cut:
        // A cut takes no duration; the one passed in is ignored.
        return std::make_unique<CutTransition>();
    case TransitionType::Wipe:
        return std::make_unique<WipeTransition>(durationMs);
    case TransitionType::Slide:
        return std::make_unique<SlideTransition>(durationMs);
    case TransitionType::Zoom:
        return std::make_unique<ZoomTransition>(durationMs);
    case TransitionType::Stinger:
        // The only kind that uses the stinger settings. Constructing it already starts the thread
        // that opens the clip, so making one early gives the file time to load.
        return std::make_unique<StingerTransition>(durationMs, stinger);
    case TransitionType::Fly:
        return std::make_unique<FlyTransition>(durationMs);
    case TransitionType::CrossZoom:
        return std::make_unique<CrossZoomTransition>(durationMs);
    case TransitionType::FlyRotate:
        return std::make_unique<FlyRotateTransition>(durationMs);
    case TransitionType::Cube:
        return std::make_unique<CubeTransition>(durationMs);
    case TransitionType::CubeZoom:
        return std::make_unique<CubeZoomTransition>(durationMs);
    case TransitionType::VerticalWipe:
        return std::make_unique<VerticalWipeTransition>(durationMs);
    case TransitionType::VerticalSlide:
        return std::make_unique<VerticalSlideTransition>(durationMs);
    case TransitionType::Merge:
        return std::make_unique<MergeTransition>(durationMs);
    case TransitionType::Fade:
        // Fade shares the return below with values outside the enumeration, such as 99 cast from
        // an integer.
        break;
    }
    return std::make_unique<FadeTransition>(durationMs);
}

} // namespace sorvane
