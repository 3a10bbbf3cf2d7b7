/*
 * Paints six tiles, three across and two down, in one OpenGL widget. Each repaint lays the tiles
 * out afresh from the widget's size and the two stored textures, then works in three passes:
 * QPainter fills the background and the empty tiles, native OpenGL draws the textures, and
 * QPainter adds borders and labels on top. The texture painter is made in initializeGL(), which Qt
 * calls before the first paintGL(), and lives until the destructor.
 */
#include "app/monitors/MultiviewWidget.h"

#include "core/Logger.h"
#include "core/Painting.h"

#include <QPainter>
#include <QScreen>

#include <array>

namespace sorvane {
namespace {

struct TileLook {
    QColor border;
    int borderWidth;
    QColor label;
};

constexpr TileLook kPreviewLook{{232, 128, 0}, 3, {255, 160, 40}};
constexpr TileLook kProgramLook{{45, 140, 45}, 3, {80, 200, 80}};
constexpr TileLook kSourceLook{{50, 50, 70}, 1, {180, 180, 200}};
constexpr QColor kBackground{10, 10, 20};
constexpr QColor kEmptyTile{20, 20, 31};
constexpr QColor kLabelBand{0, 0, 0, 140};

constexpr int kColumns = 3;
constexpr int kRows = 2;
constexpr int kTileInset = 3;
constexpr int kLabelHeight = 20;

struct Tile {
    QString label;
    TileLook look;
    Texture texture;
    QRect area;
};

using Tiles = std::array<Tile, kColumns * kRows>;

Tiles layOutTiles(QSize window, const Texture& preview, const Texture& program)
{
    Tiles tiles{Tile{"PREVIEW", kPreviewLook, preview}, Tile{"PROGRAM", kProgramLook, program}};
    for (size_t i = 2; i < tiles.size(); ++i)
        tiles[i] = {QString("SRC %1").arg(i - 1), kSourceLook};

    // Whole-number division: a window of 640×360 gives cells of 213×180 and leaves one column at
    // the right as background. Tile 4 falls in column 1 of row 1, so its cell starts at (213,
    // 180), and the inset makes its area 207×174 at (216, 183).
    const QSize cellSize(window.width() / kColumns, window.height() / kRows);
    for (int i = 0; Tile & tile : tiles) {
        const QRect cell({i % kColumns * cellSize.width(), i / kColumns * cellSize.height()}, cellSize);
        tile.area = cell.adjusted(kTileInset, kTileInset, -kTileInset, -kTileInset);
        ++i;
    }
    return tiles;
}

void drawFrameAndLabel(QPainter& painter, const Tile& tile)
{
    painter.setPen(QPen(tile.look.border, tile.look.borderWidth));
    // A pen is centred on its line, so the rectangle is pulled in to keep the 3 pixel border about
    // inside the tile. In a tile 207 wide, the upright lines lie at 1 and 205.
    painter.drawRect(tile.area.adjusted(1, 1, -2, -2));

    const QRect band(tile.area.left(), tile.area.bottom() - kLabelHeight, tile.area.width(), kLabelHeight);
    painter.fillRect(band, kLabelBand);
    painter.setPen(tile.look.label);
    painter.drawText(band, Qt::AlignCenter, tile.label);
}

} // namespace

MultiviewWidget::MultiviewWidget(QWidget* parent) : QOpenGLWidget(parent)
{
    setWindowTitle("Sorvane — Multiview");
    setMinimumSize(640, 360);
    setFont(QFont(installedFontFamily("Segoe UI"), 8, QFont::Bold));
}

MultiviewWidget::~MultiviewWidget()
{
    // OpenGL objects can only be deleted while their context is current. Left to the member's own
    // destruction, the texture painter would go after doneCurrent().
    makeCurrent();
    m_texturePainter.reset();
    doneCurrent();
}

void MultiviewWidget::setSources(const SourceRegistry* registry, const SceneCompositor* compositor)
{
    m_registry = registry;
    m_compositor = compositor;
}

void MultiviewWidget::setTextures(const Texture& preview, const Texture& program)
{
    m_previewTexture = preview;
    m_programTexture = program;
}

void MultiviewWidget::showFullScreenOn(QScreen* screen)
{
    if (!screen)
        return;
    // The flag makes the widget a window of its own even if it has a parent. The geometry is set
    // first, so that it goes full screen on the chosen screen.
    setWindowFlags(Qt::Window);
    setGeometry(screen->geometry());
    showFullScreen();
}

void MultiviewWidget::initializeGL()
{
    m_texturePainter.emplace();
    Logger::get()->info("MultiviewWidget: OpenGL initialised");
}

void MultiviewWidget::paintGL()
{
    const Tiles tiles = layOutTiles(size(), m_previewTexture, m_programTexture);
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    for (const Tile& tile : tiles) {
        if (!tile.texture.isValid())
            painter.fillRect(tile.area, kEmptyTile);
    }

    // QPainter keeps OpenGL state of its own. The begin and end calls let the texture painter
    // change that state and then give it back for the labels.
    painter.beginNativePainting();
    for (const Tile& tile : tiles)
        m_texturePainter->draw(tile.texture, tile.area, size());
    painter.endNativePainting();

    painter.setRenderHint(QPainter::Antialiasing);
    for (const Tile& tile : tiles)
        drawFrameAndLabel(painter, tile);
}

} // namespace sorvane
