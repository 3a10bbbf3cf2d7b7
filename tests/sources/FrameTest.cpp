#include "sources/FrameImage.h"
#include "sources/FramePool.h"
#include "support/Clips.h"
#include "support/Matchers.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(FrameImage, FramesAreStraightAlphaAndBottomRowFirst)
{
    const QColor glass(0, 100, 200, 128);
    for (const auto format : {QImage::Format_RGBA8888, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        const auto frame = frameFromImage(test::twoToneImage(Qt::red, glass, {5, 4}).convertToFormat(format));

        const uint8_t* first = frame->row(0);
        EXPECT_THAT(QColor(first[0], first[1], first[2], first[3]), test::ColorNear(glass, 2));
        for (const QImage& upright : {imageFromFrame(*frame), sampleFrame(*frame, {2, 2})}) {
            EXPECT_EQ(upright.pixelColor(1, 0), QColor(Qt::red));
            EXPECT_THAT(upright.pixelColor(1, upright.height() - 1), test::ColorNear(glass, 2));
        }
    }
}

TEST(FramePool, RecyclesABufferOnlyOnceNobodyHoldsIt)
{
    FramePool pool;
    auto frame = pool.acquireFrame(4, 4);
    const uint8_t* pixels = frame->data.get();
    QImage view = frameView(*frame);

    frame.reset();
    const auto other = pool.acquireFrame(4, 4);
    EXPECT_NE(other->data.get(), pixels);

    view = {};
    EXPECT_EQ(pool.acquireFrame(4, 4)->data.get(), pixels);
}

} // namespace
} // namespace sorvane
