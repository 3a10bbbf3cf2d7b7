// Must be reported by the race checker under the project's suppressions: a thread copies, through a QImage that views
// it, a buffer that this thread writes meanwhile, as the thumbnail thread would copy a title's step if the title drew
// into it again too early. A suppression that keeps this quiet keeps that quiet too.
#include <QImage>

#include <cstdint>
#include <thread>
#include <vector>

int main()
{
    constexpr int kSide = 64;
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    QImage copy;
    std::thread copier([&pixels, &copy] {
        const QImage view(pixels.data(), kSide, kSide, kSide * 4, QImage::Format_RGBA8888);
        copy = view.copy();
    });
    for (uint8_t& byte : pixels)
        byte = 1;
    copier.join();
    return copy.isNull() ? 1 : 0;
}
