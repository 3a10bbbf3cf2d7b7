#pragma once

#include <QImage>

namespace sorvane::designer {

/// Stack blur, in a time that does not depend on the radius, which is limited to 254. An alpha-only image stays one,
/// and is four times cheaper; any other becomes RGBA8888.
void blurImage(QImage& image, int radius);

/// Each pixel of an alpha-only image becomes the mean of those within @p radius of it, along rows and then columns.
void boxBlurMask(QImage& mask, int radius);

} // namespace sorvane::designer
