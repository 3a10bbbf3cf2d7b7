#pragma once

#include <QImage>

/// The picture transitions that a virtual set can show in place of a camera move between two presets. GUI thread.
namespace sorvane::vset {

enum class MoveStyle { CameraMove = 1, Dissolve = 2, Wipe = 3, Turn = 4, DipToBlack = 5 };

/// Whether @p style is one of the picture transitions; any other value is a camera move.
bool isPictureTransition(int style);

/// Draws the view @p target over @p start, in place, as far as @p progress (0..1, not eased) has gone.
/// Nothing happens unless both have the same size and format.
void blendViews(QImage& start, const QImage& target, int style, float progress);

/// Draws @p picture onto @p canvas as a plane turned by @p degrees about its vertical centre line, seen from
/// @p pushBack tenths of the viewing distance further back.
void drawTurnedPlane(QImage& canvas, const QImage& picture, double degrees, double pushBack);

} // namespace sorvane::vset
