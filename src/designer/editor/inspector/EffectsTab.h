/*
 * Declares the tab that turns the selected object's effect list and style into controls and back.
 * refresh() and reset() load the controls, after which user changes reach the object through
 * commitEffects() or commitStyle(), both working on the context's selected object.
 */
#pragma once

#include "designer/model/EffectSpec.h"

#include <QColor>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace sorvane::designer {

class DesignerObject;
struct InspectorContext;

/// The inspector's fourth tab: the raster effects of the object, its flips and its compositing mode.
/// Every change writes one entry of each effect kind. GUI thread only.
class EffectsTab : public QWidget {
    Q_OBJECT

public:
    explicit EffectsTab(InspectorContext& context, QWidget* parent = nullptr);

    void refresh(const DesignerObject& object);
    void reset();

    void commitEffects();
    void commitStyle();
    // Adds the entry of this kind or overwrites it in place; does nothing without a selected
    // object, and leaves it to the caller to report the change.
    void upsertEffect(DesignerEffectKind kind, const QJsonObject& params, bool enabled);

    QSlider* opacitySlider() const { return m_opacity; }
    QSlider* cropLeftSlider() const { return m_cropLeft; }
    QCheckBox* shadowCheck() const { return m_shadow; }

private:
    InspectorContext& m_context;
    QSlider* m_opacity;
    QLabel* m_opacityLabel;
    QCheckBox* m_shadow;
    QPushButton* m_shadowButton;
    QSpinBox* m_shadowX;
    QSpinBox* m_shadowY;
    QSpinBox* m_shadowBlur;
    QCheckBox* m_glow;
    QPushButton* m_glowButton;
    QSpinBox* m_glowRadius;
    QSlider* m_cropLeft;
    QSlider* m_cropRight;
    QSlider* m_cropTop;
    QSlider* m_cropBottom;
    QSlider* m_feather;
    QCheckBox* m_mask;
    QComboBox* m_maskShape;
    QSpinBox* m_maskRadius;
    QSlider* m_maskSoftness;
    QSpinBox* m_maskAngle;
    QCheckBox* m_maskInvert;
    QCheckBox* m_flipH;
    QCheckBox* m_flipV;
    QComboBox* m_compositing;
    QDoubleSpinBox* m_skewX;
    QDoubleSpinBox* m_skewY;
    QCheckBox* m_reflection;
    // These hold the chosen colours, which the commit reads; the buttons only display them, so
    // both must be updated together.
    QColor m_shadowColor;
    QColor m_glowColor;
};

} // namespace sorvane::designer
