/*
 * Moves and sizes one overlay channel through five sliders that count in thousandths of the
 * channel's own values. An edit by slider, lock, quick position or full screen ends in
 * applyTransform(), which writes all five values to the channel, and updateValueLabels(), which
 * shows them. setSlider() moves a slider without a signal, so code that sets several of them
 * writes the channel just once. The constructor builds, connects and then loads; loading is silent
 * too and writes nothing back.
 */
#include "ui/properties/OverlayTransformDialog.h"

#include "engine/SceneCompositor.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Naming.h"
#include "widgets/Theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QSignalBlocker>

#include <cmath>

namespace sorvane {
namespace {

// One slider's label, range, first value and way of being shown. An entry's place in the table is
// its Slider enumerator and its index in loadFromChannel()'s list of values, so the three orders
// must agree.
struct SliderKind {
    const char* label;
    int min;
    int max;
    // Replaced by loadFromChannel(); without a compositor it stays.
    int value;
    bool percent;
};

constexpr SliderKind kSliders[] = {
    {"Position X", -1000, 1000, 0, false}, {"Position Y", -1000, 1000, 0, false}, {"Largeur", 50, 1000, 200, true},
    {"Hauteur", 50, 1000, 200, true},      {"Opacité", 0, 1000, 1000, true},
};

struct OverlayQuickPosition {
    const char* label;
    int x;
    int y;
    int row;
    int column;
};

// How far the edge presets lie from the centre: 780 is written as 0.78. Positive y is up, as the
// entries of the top row show.
constexpr int kCorner = 780;
constexpr OverlayQuickPosition kQuickPositions[] = {
    {"↖ Haut-G", -kCorner, kCorner, 0, 0}, {"↑ Haut-C", 0, kCorner, 0, 1}, {"↗ Haut-D", kCorner, kCorner, 0, 2},
    {"← Mil-G", -kCorner, 0, 1, 0},        {"◉ Centre", 0, 0, 1, 1},       {"→ Mil-D", kCorner, 0, 1, 2},
    {"↙ Bas-G", -kCorner, -kCorner, 2, 0}, {"↓ Bas-C", 0, -kCorner, 2, 1}, {"↘ Bas-D", kCorner, -kCorner, 2, 2},
};

/// The centre preset enlarges a small channel to this.
constexpr int kCentreSize = 500;
// The greatest width that the centre preset still enlarges: 200 or 299 becomes 500, while 300
// stays.
constexpr int kSmallCentre = 299;
constexpr int kFull = 1000;

float fraction(int thousandths)
{
    return float(thousandths) / 1000.0f;
}

// A size of 200 shows as "20%" and one of 555 as "55%", since the cast drops the rest; an offset
// of 780 shows as "0.78".
QString valueText(const SliderKind& kind, int value)
{
    if (kind.percent)
        return QString("%1%").arg(int(fraction(value) * 100.0f));
    return QString::number(fraction(value), 'f', 2);
}

} // namespace

OverlayTransformDialog::OverlayTransformDialog(SceneCompositor* compositor, int channel, QWidget* parent)
    : QDialog(parent), m_compositor(compositor), m_channel(channel)
{
    setWindowTitle(QString("Overlay channel %1").arg(channel + 1));
    setWindowFlags(windowFlags() | Qt::Tool);
    // QDialog::accept() honours this as well, so "Libérer canal" and "Fermer" both destroy the
    // dialog. It must therefore be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(360);
    setStyleSheet(theme::styleSheet("overlay-transform"));
    buildUi();
    connectSignals();
    loadFromChannel();
}

void OverlayTransformDialog::buildUi()
{
    QLabel* title = named("overlayTitle", new QLabel(QString("<b>Overlay %1</b>").arg(m_channel + 1)));
    title->setAlignment(Qt::AlignCenter);
    m_binding = named("binding", plainLabel());
    m_binding->setAlignment(Qt::AlignCenter);
    auto* line = named("separator", new QFrame);
    line->setFrameShape(QFrame::HLine);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    for (int i = 0; i < kSliderCount; ++i) {
        const SliderKind& kind = kSliders[i];
        QLabel* name = plainLabel(kind.label);
        name->setProperty("role", "name");
        // Qualified, because the member slider() hides the free function of that name here.
        m_sliders[i] = sorvane::slider(kind.min, kind.max, kind.value);
        m_values[i] = plainLabel();
        m_values[i]->setProperty("role", "value");
        m_values[i]->setMinimumWidth(50);
        m_values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(name, i, 0);
        grid->addWidget(m_sliders[i], i, 1);
        grid->addWidget(m_values[i], i, 2);
    }

    m_lock = named("lock", button("🔗 Verrouiller W/H"));
    m_lock->setCheckable(true);
    // Agrees with m_lockAspect's initial value. It is set before connectSignals(), so the handler
    // that evens out the sides does not run, and a channel loaded with unequal sides keeps them
    // until its size is edited.
    m_lock->setChecked(true);

    auto* quick = new QGridLayout;
    quick->setSpacing(3);
    for (const OverlayQuickPosition& position : kQuickPositions) {
        // The reference names an entry of the constant table, so it outlives the loop. Comparing
        // addresses picks out entry 4, the centre; that index must follow the entry if the table
        // is reordered. A size of -1 makes place() keep the current one.
        QPushButton* each = button(position.label, this, [this, &position] {
            const bool small = &position == &kQuickPositions[4] && m_sliders[Width]->value() <= kSmallCentre;
            place(position.x, position.y, small ? kCentreSize : -1);
        });
        each->setProperty("role", "quick");
        quick->addWidget(each, position.row, position.column);
    }
    m_fullScreen = named("fullScreen", button("⛶ Plein écran (logo couvre 100%)"));
    m_release = named("release", button("Libérer canal"));
    m_close = named("close", button("Fermer"));

    // Presets that no control offers.
    for (const auto& [x, size] : {std::pair{0, kCentreSize}, std::pair{kCorner, 200}}) {
        QPushButton* hidden = button({}, this, [this, x = x, size = size] { place(x, x, size); });
        hidden->setParent(this);
        hidden->hide();
    }

    setLayout(column(
        {title, m_binding, line, grid, m_lock,
         group("Position rapide", column({quick, m_fullScreen}, {.spacing = 4, .margins = Margins(6, 12, 6, 6)})),
         row({m_release, stretch(), m_close})},
        {.spacing = 8, .margins = 10}));
}

void OverlayTransformDialog::connectSignals()
{
    for (int i = 0; i < kSliderCount; ++i)
        connect(m_sliders[i], &QSlider::valueChanged, this, [this, i] { onSliderMoved(Slider(i)); });
    connect(m_lock, &QPushButton::toggled, this, [this](bool locked) {
        m_lockAspect = locked;
        if (!locked)
            return;
        // Locking gives both sides the smaller value: 600 by 400 becomes 400 by 400. Unlocking
        // changes no value.
        const int smaller = std::min(m_sliders[Width]->value(), m_sliders[Height]->value());
        setSlider(Width, smaller);
        setSlider(Height, smaller);
        applyTransform();
        updateValueLabels();
    });
    connect(m_fullScreen, &QPushButton::clicked, this, [this] { place(0, 0, kFull); });
    connect(m_release, &QPushButton::clicked, this, [this] {
        if (m_compositor)
            m_compositor->setOverlayChannelSource(m_channel, kNoSource);
        accept();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void OverlayTransformDialog::onSliderMoved(Slider which)
{
    // The flag is up while the channel is being read or written, so a slider that moves in that
    // time starts no further write.
    if (m_updating)
        return;
    // The other side follows silently. With its signal it would come back to this method and write
    // the channel a second time.
    if (m_lockAspect && which == Width)
        setSlider(Height, m_sliders[Width]->value());
    else if (m_lockAspect && which == Height)
        setSlider(Width, m_sliders[Height]->value());
    applyTransform();
    updateValueLabels();
}

// A positive size goes to both sides, whatever the lock says; any other leaves them alone. All
// sliders are set first, then the channel is written once.
void OverlayTransformDialog::place(int x, int y, int size)
{
    setSlider(PositionX, x);
    setSlider(PositionY, y);
    if (size > 0) {
        setSlider(Width, size);
        setSlider(Height, size);
    }
    applyTransform();
    updateValueLabels();
}

// Keeps onSliderMoved() out, so the caller has to write the channel and refresh the labels itself.
// QSlider limits the value to its range.
void OverlayTransformDialog::setSlider(Slider which, int value)
{
    const QSignalBlocker quiet(m_sliders[which]);
    m_sliders[which]->setValue(value);
}

void OverlayTransformDialog::applyTransform()
{
    if (!m_compositor)
        return;
    m_updating = true;
    // Read first and then changed, so that parts of the transform without a slider here, such as
    // the rotation and the crops, keep their values.
    LayerTransform transform = m_compositor->overlayChannelTransform(m_channel);
    transform.x = fraction(m_sliders[PositionX]->value());
    transform.y = fraction(m_sliders[PositionY]->value());
    transform.scaleX = fraction(m_sliders[Width]->value());
    transform.scaleY = fraction(m_sliders[Height]->value());
    transform.opacity = fraction(m_sliders[Opacity]->value());
    m_compositor->setOverlayChannelTransform(m_channel, transform);
    m_updating = false;
}

void OverlayTransformDialog::updateValueLabels()
{
    for (int i = 0; i < kSliderCount; ++i)
        m_values[i]->setText(valueText(kSliders[i], m_sliders[i]->value()));
}

void OverlayTransformDialog::loadFromChannel()
{
    if (m_compositor) {
        m_updating = true;
        const LayerTransform transform = m_compositor->overlayChannelTransform(m_channel);
        const float values[] = {transform.x, transform.y, transform.scaleX, transform.scaleY, transform.opacity};
        // Rounded, because a stored fraction may lie a hair below its thousandth, and a plain cast
        // would then drop it to the step beneath.
        for (int i = 0; i < kSliderCount; ++i)
            setSlider(Slider(i), int(std::round(1000.0f * values[i])));
        const SourceId source = m_compositor->overlayChannelSource(m_channel);
        m_binding->setText(source != kNoSource ? QString("Source #%1 liée").arg(source) : "Aucune source liée");
        m_updating = false;
    }
    updateValueLabels();
}

} // namespace sorvane
