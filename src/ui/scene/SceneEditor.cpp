// Only the tests reach this file: nothing in the program uses it yet.
#include "ui/scene/SceneEditor.h"

#include "core/Logger.h"
#include "engine/gl/ShaderManager.h"
#include "ui/scene/LayerCommands.h"
#include "widgets/Theme.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLShaderProgram>
#include <QPainter>

#include <array>
#include <cmath>

namespace sorvane {
namespace {

// Lets the user select, move and resize a scene's layers over a background texture. Positions are
// kept in normalised coordinates, from -1 to 1 with y upwards; widgetToNdc brings the pointer into
// them and ndcToWidget takes guides and outline back to pixels. A press picks a handle and stores
// the starting transform, moves write to the layer directly, and the release pushes a single undo
// step. Selection is an index into the scene, looked up again through selected() whenever the
// layer is needed. The clipboard is shared between editors.
constexpr float kRuler = SceneEditor::kRulerSize;
// In normalised units on each axis, so a handle's catching area grows with the widget.
constexpr float kHandleReach = 0.04f;
// resizeLayer stops here, so dragging a handle past the centre cannot bring a scale to zero or
// below.
constexpr float kSmallestScale = 0.01f;
// In normalised units: on a canvas 1920 wide, 0.005 is 4.8 canvas pixels, and 0.1 with Shift is
// 96.
constexpr float kNudge = 0.005f;
constexpr float kShiftNudge = 0.1f;
constexpr float kPasteOffset = 0.05f;
constexpr int kHandleSize = 12;
const QColor kSelectionColor{0x63, 0x66, 0xf1};

// A named place for a layer: x and y are its centre and the scales are half its width and height,
// so scale 1 at the origin fills the canvas.
struct Preset {
    const char* name;
    float x;
    float y;
    float scaleX; ///< Negative: unchanged.
    float scaleY;
};

// The small pictures keep a margin of 0.02 to the edge: 0.73 + 0.25 = 0.98. The split ones reach
// from the edge exactly to the middle.
constexpr Preset kPresets[] = {
    {"Full Screen", 0, 0, 1, 1},
    {"PiP Top-Left", -0.73f, 0.73f, 0.25f, 0.25f},
    {"PiP Top-Right", 0.73f, 0.73f, 0.25f, 0.25f},
    {"PiP Bottom-Left", -0.73f, -0.73f, 0.25f, 0.25f},
    {"PiP Bottom-Right", 0.73f, -0.73f, 0.25f, 0.25f},
    {"Split Left", -0.5f, 0, 0.5f, 1},
    {"Split Right", 0.5f, 0, 0.5f, 1},
    {"Center", 0, 0, -1, -1},
};

/// The last copied layer, for every editor while the program runs.
struct LayerClipboard {
    bool hasLayer = false;
    SourceId source = kNoSource;
    std::string name;
    LayerTransform transform;
};
LayerClipboard g_clipboard;

bool near(float a, float b)
{
    return std::abs(a - b) < kHandleReach;
}

/// How far apart the ruler's numbers are, in canvas pixels.
int labelStep(int pixels)
{
    // The step that takes about 60 widget pixels when 1920 canvas pixels fill the ruler. A ruler
    // 1000 pixels long wants 115, so it gets 200. The length must not be zero.
    const int wanted = int(2.0 / pixels * 1920 * 0.5 * 60);
    for (const int step : {10, 20, 50, 100, 200, 500, 1000, 2000}) {
        if (step >= wanted)
            return step;
    }
    return 5000;
}

} // namespace

SceneEditor::SceneEditor(QWidget* parent) : QOpenGLWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the pointer marks on the
    // rulers would stand still.
    setMouseTracking(true);
    QAction* undo = m_undoStack.createUndoAction(this, QString());
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = m_undoStack.createRedoAction(this, QString());
    redo->setShortcuts(QKeySequence::Redo);
    // A shortcut works only once its action belongs to a widget.
    addActions({undo, redo});
}

SceneEditor::~SceneEditor()
{
    // m_glReady is set at the end of initializeGL; before that there is nothing to free. The GL
    // objects and shaders must go while the context is current.
    if (!m_glReady)
        return;
    makeCurrent();
    if (m_vertexArray)
        glDeleteVertexArrays(1, &m_vertexArray);
    if (m_vertexBuffer)
        glDeleteBuffers(1, &m_vertexBuffer);
    m_shaders.reset();
    doneCurrent();
}

QStringList SceneEditor::presetNames()
{
    QStringList names;
    for (const Preset& preset : kPresets)
        names.append(preset.name);
    return names;
}

void SceneEditor::setScene(std::shared_ptr<Scene> scene)
{
    m_scene = std::move(scene);
    // The index meant a layer of the former scene. The undo stack is kept; its steps hold weak
    // references and do nothing for layers that are gone.
    m_selected = -1;
    m_guides.clear();
    emit layerSelected(nullptr);
    update();
}

void SceneEditor::setSnapToGrid(bool snap)
{
    m_snapToGrid = snap;
    update();
}

void SceneEditor::setGridStep(int step)
{
    // At least 1: snapped divides by a step made from this, and drawGrid moves on by it.
    m_gridStep = std::max(step, 1);
    update();
}

void SceneEditor::setCanvasSize(int width, int height)
{
    // Both sides are divisors in the grid, snapping and ruler sums, so neither may be zero.
    m_canvas = {std::max(width, 1), std::max(height, 1)};
    update();
}

QPointF SceneEditor::widgetToNdc(QPoint p) const
{
    // With no room beside the rulers the division below would fail, so the centre is returned.
    if (width() <= kRulerSize || height() <= kRulerSize)
        return {};
    // The canvas begins after the rulers: the pixel at (kRuler, kRuler) gives (-1, 1), the top
    // left corner.
    return {2.0 * (p.x() - kRuler) / (width() - kRuler) - 1.0, 1.0 - 2.0 * (p.y() - kRuler) / (height() - kRuler)};
}

// The reverse of widgetToNdc: (0, 0) gives the middle of the area beside the rulers.
QPointF SceneEditor::ndcToWidget(float x, float y) const
{
    const float w = float(width()) - kRuler;
    const float h = float(height()) - kRuler;
    return {w * (x + 1.0f) / 2.0f + kRuler, h * (1.0f - (y + 1.0f) / 2.0f) + kRuler};
}

// Null means nothing is selected. nudge and drawSelection use the result unchecked, so their
// callers test it first.
std::shared_ptr<Layer> SceneEditor::selected() const
{
    return m_scene ? m_scene->layerAt(m_selected) : nullptr;
}

QRectF SceneEditor::ndcRect(const Layer& layer)
{
    const LayerTransform& t = layer.transform;
    // The scales are half sizes: x 0.73 with scaleX 0.25 spans 0.48 to 0.98. As y grows upwards
    // here, the rectangle's top() is the layer's lower edge and bottom() its upper one.
    return {t.x - t.scaleX, t.y - t.scaleY, 2.0 * t.scaleX, 2.0 * t.scaleY};
}

int SceneEditor::hitTestLayer(QPointF p) const
{
    if (!m_scene)
        return -1;
    // Goes from the last index down, so where layers overlap the later one wins. Edges count as
    // inside.
    for (int i = m_scene->layerCount() - 1; i >= 0; --i) {
        const QRectF r = ndcRect(*m_scene->layerAt(i));
        if (p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom())
            return i;
    }
    return -1;
}

int SceneEditor::hitTestHandle(QPointF point) const
{
    const auto layer = selected();
    if (!layer)
        return None;
    const QRectF r = ndcRect(*layer);
    const float x = float(point.x());
    const float y = float(point.y());
    const float l = float(r.left());
    const float b = float(r.top());
    const float rt = l + float(r.width());
    const float t = b + float(r.height());
    const float cx = l + float(r.width()) / 2.0f;
    const float cy = b + float(r.height()) / 2.0f;
    // The first match wins. On a layer so small that the areas overlap, the order of this list
    // decides, starting with the bottom left corner.
    const std::array<std::pair<bool, Handle>, 8> checks = {{
        {near(x, l) && near(y, b), BottomLeft},
        {near(x, cx) && near(y, b), Bottom},
        {near(x, rt) && near(y, b), BottomRight},
        {near(x, rt) && near(y, cy), Right},
        {near(x, rt) && near(y, t), TopRight},
        {near(x, cx) && near(y, t), Top},
        {near(x, l) && near(y, t), TopLeft},
        {near(x, l) && near(y, cy), Left},
    }};
    for (const auto& [hit, handle] : checks) {
        if (hit)
            return handle;
    }
    // Tested after the handles, because their areas reach into the layer as well as outside it.
    return x >= l && x <= rt && y >= b && y <= t ? Body : None;
}

QPointF SceneEditor::snapped(QPointF point) const
{
    if (!m_snapToGrid || width() <= kRulerSize || height() <= kRulerSize)
        return point;
    // One grid step in normalised units, where the canvas spans 2. With step 20 on a width of 1920
    // it is about 0.0208, so 0.05 rounds to two steps, about 0.0417. Zero is a multiple, which
    // puts the canvas centre on the grid.
    const float stepX = 2.0f * float(m_gridStep) / float(m_canvas.width());
    const float stepY = 2.0f * float(m_gridStep) / float(m_canvas.height());
    return {std::round(float(point.x()) / stepX) * stepX, std::round(float(point.y()) / stepY) * stepY};
}

void SceneEditor::select(int index)
{
    // An index of -1 clears the selection, and listeners then get null.
    m_selected = index;
    m_guides.clear();
    const auto layer = selected();
    emit layerSelected(layer.get());
    update();
}

void SceneEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return QOpenGLWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF p = widgetToNdc(event->position().toPoint());
    m_dragStart = p;
    // The selected layer is asked first. Its handles also catch just outside its edges, and a
    // press inside it keeps it selected even where another layer overlaps.
    int handle = hitTestHandle(p);
    if (handle == None) {
        const int index = hitTestLayer(p);
        if (index != m_selected)
            select(index);
        // A press on empty canvas has cleared the selection and starts no drag.
        if (index < 0)
            return;
        handle = Body;
    }
    const LayerTransform& t = selected()->transform;
    // m_start is the base for the drag's sums, m_before the old state for the undo step.
    m_start[0] = m_before[0] = t.x;
    m_start[1] = m_before[1] = t.y;
    m_start[2] = m_before[2] = t.scaleX;
    m_start[3] = m_before[3] = t.scaleY;
    m_dragHandle = Handle(handle);
    m_dragging = true;
}

void SceneEditor::resizeLayer(Layer& layer, QPointF travel) const
{
    // Scales are half sizes and the centre stays put, so pulling the right handle by 0.2 takes
    // scaleX from 0.25 to 0.35 and the width from 0.5 to 0.7.
    const float dx = float(travel.x()) / 2.0f;
    const float dy = float(travel.y()) / 2.0f;
    // Which way each handle pulls: -1 grows with a pointer going left or down, 1 right or up, 0 not at all.
    static constexpr std::array<std::pair<int, int>, 9> kPulls = {
        {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
    // Indexed by the handle's value, so the table must follow the order of the Handle enum. Body
    // does not come here; mouseMoveEvent deals with it.
    const auto [alongX, alongY] = kPulls[size_t(m_dragHandle)];
    // Counted from the scale at the press, not the current one, so repeated move events do not add
    // up.
    if (alongX != 0)
        layer.transform.scaleX = std::max(m_start[2] + float(alongX) * dx, kSmallestScale);
    if (alongY != 0)
        layer.transform.scaleY = std::max(m_start[3] + float(alongY) * dy, kSmallestScale);
}

void SceneEditor::mouseMoveEvent(QMouseEvent* event)
{
    m_lastMouse = event->position().toPoint();
    const auto layer = selected();
    if (!m_dragging || !layer) {
        // Without a drag the repaint still moves the pointer marks on the rulers.
        update();
        return;
    }
    QPointF p = widgetToNdc(m_lastMouse);
    if (m_dragHandle == Body) {
        p = snapped(p);
        layer->transform.x = m_start[0] + (float(p.x()) - float(m_dragStart.x()));
        layer->transform.y = m_start[1] + (float(p.y()) - float(m_dragStart.y()));
        // Guides only show what lines up; they do not pull the layer into place.
        updateGuides(ndcRect(*layer));
    } else if (m_dragHandle != None) {
        resizeLayer(*layer, p - m_dragStart);
    }
    emit layerChanged(layer.get());
    update();
}

void SceneEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    // Ends the drag before the layer is looked up, so it also ends when the selection has gone in
    // the meantime.
    m_dragging = false;
    m_guides.clear();
    const auto layer = selected();
    if (!layer)
        return;
    const LayerTransform& t = layer->transform;
    // A click that changed nothing leaves no undo step. The layer already has the new values, so
    // the redo that push runs writes the same ones again.
    if (m_dragHandle == Body && !(t.x == m_before[0] && t.y == m_before[1]))
        m_undoStack.push(new MoveLayerCommand(layer, m_before[0], m_before[1], t.x, t.y));
    else if (m_dragHandle != Body && m_dragHandle != None && !(t.scaleX == m_before[2] && t.scaleY == m_before[3]))
        m_undoStack.push(new ResizeLayerCommand(layer, m_before[2], m_before[3], t.scaleX, t.scaleY));
    m_dragHandle = None;
    update();
}

void SceneEditor::updateGuides(const QRectF& moved)
{
    m_guides.clear();
    // Lines worth aligning to: the canvas edges and centre, then the edges and centre of the other
    // layers.
    std::vector<float> verticals = {-1, 0, 1};
    std::vector<float> horizontals = {-1, 0, 1};
    for (int i = 0; m_scene && i < m_scene->layerCount(); ++i) {
        if (i == m_selected)
            continue;
        const QRectF other = ndcRect(*m_scene->layerAt(i));
        verticals.insert(verticals.end(), {float(other.left()), float(other.right()), float(other.center().x())});
        horizontals.insert(horizontals.end(), {float(other.top()), float(other.bottom()), float(other.center().y())});
    }
    const float w = float(width()) - kRuler;
    const float h = float(height()) - kRuler;
    // Ten over the width is five widget pixels, as the width spans 2 units: at 1000 pixels it is
    // 0.01.
    const float reachX = w > 0 ? 10.0f / w : 0.01f;
    const float reachY = h > 0 ? 10.0f / h : 0.01f;
    const auto closeTo = [](float candidate, float reach, float low, float size) {
        return std::abs(candidate - low) < reach || std::abs(candidate - (low + size / 2)) < reach ||
               std::abs(candidate - (low + size)) < reach;
    };
    for (const float c : verticals) {
        // The moved layer's low edge, middle and high edge are each compared with the line. Guides
        // are stored in widget pixels, x for a vertical one and y for a horizontal one, so
        // drawGuides needs no conversion.
        if (closeTo(c, reachX, float(moved.left()), float(moved.width())))
            m_guides.push_back({false, float(ndcToWidget(c, 0).x())});
    }
    for (const float c : horizontals) {
        if (closeTo(c, reachY, float(moved.top()), float(moved.height())))
            m_guides.push_back({true, float(ndcToWidget(0, c).y())});
    }
}

void SceneEditor::keyPressEvent(QKeyEvent* event)
{
    // Copy and paste come before the selection test, since pasting needs no selected layer.
    if (event->matches(QKeySequence::Copy))
        return copyLayer();
    if (event->matches(QKeySequence::Paste))
        return pasteLayer();
    if (!selected())
        return QOpenGLWidget::keyPressEvent(event);

    const float step = event->modifiers() & Qt::ShiftModifier ? kShiftNudge : kNudge;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        // Kept because m_selected is reset before layerDeleted reports which index went. Deleting
        // pushes no undo step.
        const int index = m_selected;
        m_scene->removeLayer(index);
        m_selected = -1;
        m_guides.clear();
        emit layerSelected(nullptr);
        emit layerDeleted(index);
        update();
        return;
    }
    case Qt::Key_Left:
        return nudge(-step, 0);
    case Qt::Key_Right:
        return nudge(step, 0);
    case Qt::Key_Up:
        return nudge(0, step);
    case Qt::Key_Down:
        return nudge(0, -step);
    default:
        return QOpenGLWidget::keyPressEvent(event);
    }
}

// Needs a selected layer; keyPressEvent has checked. Each call is an undo step of its own, so a
// key held down leaves several. The grid is not applied.
void SceneEditor::nudge(float dx, float dy)
{
    const auto layer = selected();
    const float oldX = layer->transform.x;
    const float oldY = layer->transform.y;
    layer->transform.x = oldX + dx;
    layer->transform.y = oldY + dy;
    m_undoStack.push(new MoveLayerCommand(layer, oldX, oldY, layer->transform.x, layer->transform.y));
    emit layerChanged(layer.get());
    update();
}

void SceneEditor::applyPreset(const QString& name)
{
    const auto layer = selected();
    const auto preset = std::ranges::find(kPresets, name, [](const Preset& each) { return QString(each.name); });
    // An unknown name or an empty selection changes nothing.
    if (!layer || preset == std::end(kPresets))
        return;
    const LayerTransform t = layer->transform;
    // "Center" has negative scales, so it moves the layer and keeps its size.
    const float scaleX = preset->scaleX < 0 ? t.scaleX : preset->scaleX;
    const float scaleY = preset->scaleY < 0 ? t.scaleY : preset->scaleY;
    // Nothing has touched the layer yet: push runs redo at once, and that writes the preset. The
    // signal must therefore come after it.
    m_undoStack.push(
        new PresetLayerCommand(layer, name, t.x, t.y, t.scaleX, t.scaleY, preset->x, preset->y, scaleX, scaleY));
    emit layerChanged(layer.get());
    update();
}

void SceneEditor::copyLayer()
{
    const auto layer = selected();
    if (!layer)
        return;
    // Source, name and transform are copied by value, so pasting works after the original is
    // deleted.
    g_clipboard = {true, layer->sourceId, layer->name, layer->transform};
    Logger::get()->info("SceneEditor: copied layer '{}'", layer->name);
}

void SceneEditor::pasteLayer()
{
    if (!g_clipboard.hasLayer || !m_scene)
        return;
    auto layer = std::make_shared<Layer>(g_clipboard.source, g_clipboard.name + " (copy)");
    layer->transform = g_clipboard.transform;
    // Right and down, so the copy does not hide the original. The clipboard stays as it was, so a
    // second paste lands on the same spot as the first.
    layer->transform.x += kPasteOffset;
    layer->transform.y -= kPasteOffset;
    m_scene->addLayer(layer);
    // Counts on addLayer putting the new layer last.
    select(m_scene->layerCount() - 1);
    Logger::get()->info("SceneEditor: pasted layer '{}'", g_clipboard.name);
}

void SceneEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setStyleSheet(theme::styleSheet("scene-menu"));
    QAction* snap = menu.addAction("Snap to Grid");
    snap->setCheckable(true);
    snap->setChecked(m_snapToGrid);
    // Connected after setChecked, so building the menu does not call setSnapToGrid.
    connect(snap, &QAction::toggled, this, &SceneEditor::setSnapToGrid);
    menu.addSeparator();
    // A right press does not select, so these entries act on the layer already selected, not the
    // one under the pointer.
    if (selected()) {
        QMenu* presets = menu.addMenu("Position Preset");
        presets->setStyleSheet(menu.styleSheet());
        for (const QString& name : presetNames())
            presets->addAction(name, this, [this, name] { applyPreset(name); });
        menu.addSeparator();
        // The text after the tab is only shown; keyPressEvent handles the keys.
        menu.addAction("Copy Layer\tCtrl+C", this, &SceneEditor::copyLayer);
    }
    if (g_clipboard.hasLayer)
        menu.addAction("Paste Layer\tCtrl+V", this, &SceneEditor::pasteLayer);
    menu.exec(event->globalPos());
}

void SceneEditor::initializeGL()
{
    // Must come before any gl call here, as it loads the functions for the current context.
    initializeOpenGLFunctions();
    setupQuad();
    m_shaders = std::make_unique<ShaderManager>();
    m_program = m_shaders->program("scene_background.vert", "scene_background.frag");
    if (m_program) {
        m_program->bind();
        // Texture unit 0, the one drawBackground binds to. If the program is null, the background
        // is left out and the rest still draws.
        m_program->setUniformValue("uTexture", 0);
        m_program->release();
    }
    m_glReady = true;
    Logger::get()->info("SceneEditor: OpenGL 4.5 initialised");
}

void SceneEditor::setupQuad()
{
    // Four vertices of x, y, u, v in strip order: top left, bottom left, top right, bottom right.
    static constexpr float kQuad[] = {-1, 1, 0, 1, -1, -1, 0, 0, 1, 1, 1, 1, 1, -1, 1, 0};
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    // Records the buffer bound at this moment, so the vertex array and the buffer must both be
    // bound before. A vertex takes 16 bytes, with u and v starting at byte 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    // OpenGL takes the offset into the bound buffer as a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SceneEditor::resizeGL(int width, int height)
{
    glViewport(0, 0, width, height);
}

void SceneEditor::paintGL()
{
    glClearColor(0.08f, 0.08f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL drawing comes before QPainter, so the overlays land on top and the painter's state
    // changes cannot disturb it.
    drawBackground();

    QPainter painter(this);
    if (m_snapToGrid)
        drawGrid(painter);
    if (!m_guides.empty())
        drawGuides(painter);
    drawRulers(painter);
    // A device takes one active painter at a time, so this one ends before the outline's begins.
    painter.end();

    if (selected()) {
        QPainter outline(this);
        outline.setRenderHint(QPainter::Antialiasing);
        drawSelection(outline);
    }
}

void SceneEditor::drawBackground()
{
    if (!m_glReady || !m_program || !m_backgroundTexture || m_backgroundWidth <= 0 || m_backgroundHeight <= 0)
        return;
    m_program->bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_backgroundTexture);
    glBindVertexArray(m_vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_program->release();
}

void SceneEditor::drawGrid(QPainter& painter) const
{
    const float w = float(width()) - kRuler;
    const float h = float(height()) - kRuler;
    const float spacingX = 2.0f * float(m_gridStep) / float(m_canvas.width()) * w;
    const float spacingY = 2.0f * float(m_gridStep) / float(m_canvas.height()) * h;
    // Below 4 pixels the lines would run together. This also stops a widget with no room beside
    // the rulers, where a spacing of zero or less would keep the loops from ending.
    if (spacingX < 4 || spacingY < 4)
        return;
    painter.setPen(QPen(QColor(60, 60, 70, 180), 0.5));
    const float centreX = w / 2 + kRuler;
    const float centreY = h / 2 + kRuler;
    // Lines run outwards from the centre, where snapped has its zero. The second loop starts one
    // step away so the centre line is not drawn twice.
    for (float x = centreX; x <= float(width()); x += spacingX)
        painter.drawLine(QPointF(x, kRuler), QPointF(x, height()));
    for (float x = centreX - spacingX; x >= kRuler; x -= spacingX)
        painter.drawLine(QPointF(x, kRuler), QPointF(x, height()));
    for (float y = centreY; y <= float(height()); y += spacingY)
        painter.drawLine(QPointF(kRuler, y), QPointF(width(), y));
    for (float y = centreY - spacingY; y >= kRuler; y -= spacingY)
        painter.drawLine(QPointF(kRuler, y), QPointF(width(), y));
}

void SceneEditor::drawGuides(QPainter& painter) const
{
    painter.setPen(QPen(QColor(30, 120, 255, 200), 1));
    for (const AlignmentGuide& guide : m_guides) {
        if (guide.horizontal)
            painter.drawLine(QPointF(kRuler, guide.position), QPointF(width(), guide.position));
        else
            painter.drawLine(QPointF(guide.position, kRuler), QPointF(guide.position, height()));
    }
}

void SceneEditor::drawRulers(QPainter& painter) const
{
    const int w = width() - kRulerSize;
    const int h = height() - kRulerSize;
    // Keeps a zero length away from labelStep, which divides by it.
    if (w <= 0 || h <= 0)
        return;
    painter.fillRect(QRect(0, 0, kRulerSize, kRulerSize), QColor(0x16, 0x16, 0x1a));
    painter.fillRect(QRect(QPoint(kRulerSize, 0), QPoint(width() - 1, kRulerSize - 1)), QColor(0x1a, 0x1a, 0x1e));
    painter.fillRect(QRect(QPoint(0, kRulerSize), QPoint(kRulerSize - 1, height() - 1)), QColor(0x1a, 0x1a, 0x1e));
    painter.setPen(QColor(0x50, 0x50, 0x5a));
    painter.drawLine(kRulerSize, kRulerSize - 1, width(), kRulerSize - 1);
    painter.drawLine(kRulerSize - 1, kRulerSize, kRulerSize - 1, height());

    QFont font("Segoe UI");
    font.setPointSize(7);
    painter.setFont(font);
    painter.setPen(QColor(0x8c, 0x8c, 0x96));
    const int stepX = labelStep(w);
    for (int t = 0; t <= m_canvas.width(); t += stepX) {
        // From canvas to widget pixels: on a canvas 1920 wide shown 960 wide, mark 200 sits 100
        // pixels after the ruler.
        const float x = float(t) / float(m_canvas.width()) * float(w) + kRuler;
        if (x < kRuler || x > float(width()))
            continue;
        // Every fifth mark is long and numbered: with step 200 those are 0, 1000 and so on. From
        // step 100 up, the short ones have room for a number too.
        const bool major = t % (5 * stepX) == 0;
        painter.drawLine(QPointF(x, major ? 10 : 14), QPointF(x, 17));
        if (major || stepX >= 100)
            painter.drawText(QRectF(x + 2, 0, 50, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::number(t));
    }
    const int stepY = labelStep(h);
    // Counts canvas pixels from the top down, unlike the layers' y.
    for (int v = 0; v <= m_canvas.height(); v += stepY) {
        const float y = float(v) / float(m_canvas.height()) * float(h) + kRuler;
        const bool major = v % (5 * stepY) == 0;
        painter.drawLine(QPointF(major ? 10 : 14, y), QPointF(17, y));
        if (major || stepY >= 100) {
            // Saved and restored so that the shift and turn for one number do not carry over to
            // the next mark.
            painter.save();
            painter.translate(16, y);
            painter.rotate(-90);
            painter.drawText(QRectF(0, 0, 50, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::number(v));
            painter.restore();
        }
    }

    painter.setPen(QPen(QColor(0xc8, 0x64, 0x64), 1));
    if (m_lastMouse.x() >= kRulerSize && m_lastMouse.x() < width())
        painter.drawLine(m_lastMouse.x(), 0, m_lastMouse.x(), kRulerSize);
    if (m_lastMouse.y() >= kRulerSize && m_lastMouse.y() < height())
        painter.drawLine(0, m_lastMouse.y(), kRulerSize, m_lastMouse.y());
}

void SceneEditor::drawSelection(QPainter& painter) const
{
    const QRectF r = ndcRect(*selected());
    // bottom() is the layer's upper edge here, so it gives the top left corner on screen.
    const QPointF topLeft = ndcToWidget(float(r.left()), float(r.bottom()));
    const QPointF bottomRight = ndcToWidget(float(r.right()), float(r.top()));
    painter.setPen(QPen(kSelectionColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(topLeft, bottomRight));

    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(kSelectionColor);
    const QRectF box(topLeft, bottomRight);
    // The corners and side middles, the same eight places hitTestHandle checks. The squares keep
    // their pixel size at any widget size.
    for (const QPointF& point : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(),
                                 QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()),
                                 QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y())}) {
        painter.drawRect(
            QRectF(point.x() - kHandleSize / 2.0, point.y() - kHandleSize / 2.0, kHandleSize, kHandleSize));
    }
}

} // namespace sorvane
