#pragma once

#include <QColor>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace sorvane::designer {

class DesignerObject;
struct InspectorContext;

/// The inspector's second tab: the box, turn and anchor, and what only 3D texts, QR codes and images have.
/// GUI thread only.
class FormatTab : public QWidget {
    Q_OBJECT

public:
    explicit FormatTab(InspectorContext& context, QWidget* parent = nullptr);

    void refresh(const DesignerObject& object);
    void reset();
    /// The box and the geometry fields.
    void showTransform(const DesignerObject& object);
    void writeTransform(DesignerObject& object) const;
    void writeSizing(DesignerObject& object) const;
    void showSize(double w, double h);

    void commitText3D();
    void commitQRCode();

    QDoubleSpinBox* positionX() const { return m_x; }
    QDoubleSpinBox* positionY() const { return m_y; }
    QDoubleSpinBox* widthField() const { return m_w; }

private:
    InspectorContext& m_context;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_w;
    QDoubleSpinBox* m_h;
    QDoubleSpinBox* m_rotation;
    QDoubleSpinBox* m_ax;
    QDoubleSpinBox* m_ay;
    QComboBox* m_geometry;
    QSpinBox* m_depth;
    QDoubleSpinBox* m_rotX;
    QDoubleSpinBox* m_rotY;
    QDoubleSpinBox* m_rotZ;
    QPushButton* m_faceButton;
    QPushButton* m_sideButton;
    QSpinBox* m_light;
    QLineEdit* m_payload;
    QComboBox* m_correction;
    QComboBox* m_sizing;
    QColor m_faceColor{255, 220, 64};
    QColor m_sideColor{180, 140, 16};
};

} // namespace sorvane::designer
