#pragma once

#include "sources/AVFrameBundle.h"
#include "sources/FramePool.h"

#include <QImage>
#include <QRect>
#include <QSize>

/// Between Qt's images, which are top row first, and frames, which are bottom row first. Any thread.
namespace sorvane {

/// A new frame showing @p image; empty for a null image. The caller may still set its time and sequence number.
std::shared_ptr<AVFrameBundle> frameFromImage(const QImage& image, FramePool* pool = nullptr);

/// Overwrites @p area, in the image's coordinates, of an unpublished frame of the image's size.
/// Un-premultiplies, reorders and flips in one pass.
void copyImageToFrame(const QImage& image, const QRect& area, AVFrameBundle& frame);

/// The frame's pixels without a copy, and therefore upside down. The view keeps them alive.
QImage frameView(const AVFrameBundle& frame);

/// An upright copy; null for a frame without a picture.
QImage imageFromFrame(const AVFrameBundle& frame);

/// An upright copy of exactly @p size. It reads only the pixels that it shows, so it is cheap for any frame.
QImage sampleFrame(const AVFrameBundle& frame, QSize size);

} // namespace sorvane
