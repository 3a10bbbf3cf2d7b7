/*
 * Edits an object's geometry together with settings for 3D text, QR codes and images. Transform
 * and sizing changes go out through the context's commit(), with writeTransform() and
 * writeSizing() copying those controls into an object. The 3D text and QR controls instead have
 * their own commit methods, which write to the selected object directly after checking its type.
 * refresh() runs the other way and loads only the groups that fit the object, apart from the
 * transform, which is loaded for any object.
 */
#include "designer/editor/inspector/FormatTab.h"

#include "designer/editor/inspector/InspectorContext.h"
#include "designer/model/Objects.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QComboBox>
#include <QLineEdit>

namespace sorvane::designer {
namespace {

// Each number is stored as item data and read back with currentData(), so the code behind an entry
// does not depend on its position in the list.
QComboBox* listOf(std::initializer_list<std::pair<const char*, int>> items)
{
    auto* combo = new QComboBox;
    for (const auto& [label, value] : items)
        combo->addItem(label, value);
    return combo;
}

// The range takes a full turn either way. The plane rotation uses one decimal, and the three 3D
// angles use none.
QDoubleSpinBox* degrees(int decimals)
{
    return doubleSpinBox({.min = -360, .max = 360, .suffix = " °"}, decimals);
}

} // namespace

FormatTab::FormatTab(InspectorContext& context, QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_x(doubleSpinBox({.min = -10000, .max = 10000, .suffix = " px"}, 0)),
      m_y(doubleSpinBox({.min = -10000, .max = 10000, .suffix = " px"}, 0)),
      m_w(doubleSpinBox({.min = 1, .max = 10000, .value = 200, .suffix = " px"}, 0)),
      m_h(doubleSpinBox({.min = 1, .max = 10000, .value = 80, .suffix = " px"}, 0)),
      m_rotation(degrees(1)),
      m_ax(doubleSpinBox({.max = 1, .value = 0.5, .step = 0.1}, 2)),
      m_ay(doubleSpinBox({.max = 1, .value = 0.5, .step = 0.1}, 2)),
      m_geometry(listOf({{"Plan (2D)", 0}, {"Cube isométrique", 1}})),
      m_depth(spinBox({.max = 200, .suffix = " px"})),
      m_rotX(degrees(0)),
      m_rotY(degrees(0)),
      m_rotZ(degrees(0)),
      m_faceButton(inspector::colorButton(24)),
      m_sideButton(inspector::colorButton(24)),
      m_light(spinBox({.max = 360, .suffix = " °"})),
      m_payload(new QLineEdit),
      m_correction(listOf({{"L (7%)", 0}, {"M (15%)", 1}, {"Q (25%)", 2}, {"H (30%)", 3}})),
      m_sizing(listOf({{"Normal (étirer)", 0}, {"Ajuster (garder ratio)", 1}, {"Centré", 2}}))
{
    m_payload->setPlaceholderText("URL ou texte...");
    const LayoutOptions rows{.spacing = 4, .margins = Margins(8, 16, 8, 8)};
    auto* content = panel(
        column({inspector::makeGroupBox("Transformation", form({{"Position X", m_x},
                                                                {"Position Y", m_y},
                                                                {"Largeur", m_w},
                                                                {"Hauteur", m_h},
                                                                {"Rotation", m_rotation},
                                                                {"Ancre X", m_ax},
                                                                {"Ancre Y", m_ay},
                                                                {"Géométrie", m_geometry}},
                                                               {.spacing = 6, .margins = Margins(8, 16, 8, 8)})),
                inspector::makeGroupBox("Texte 3D", form({{"Profondeur", m_depth},
                                                          {"Rotation X", m_rotX},
                                                          {"Rotation Y", m_rotY},
                                                          {"Rotation Z", m_rotZ},
                                                          {"Couleur face", m_faceButton},
                                                          {"Couleur côté", m_sideButton},
                                                          {"Lumière", m_light}},
                                                         rows)),
                inspector::makeGroupBox("QR Code", form({{"Données", m_payload}, {"Correction", m_correction}}, rows)),
                inspector::makeGroupBox("Image", form({{"Dimensionnement", m_sizing}}, rows)), stretch()},
               {.spacing = 8, .margins = 8}));
    setLayout(column({scrollPage(content)}, {.margins = 0}));

    // The controls are already filled when these connections are made, so their starting values do
    // not cause a commit.
    const auto commit = [this] { m_context.commit(); };
    for (QDoubleSpinBox* box : {m_x, m_y, m_w, m_h, m_rotation, m_ax, m_ay})
        connect(box, &QDoubleSpinBox::valueChanged, this, commit);
    connect(m_geometry, &QComboBox::currentIndexChanged, this, commit);
    connect(m_sizing, &QComboBox::currentIndexChanged, this, commit);
    // These controls stay usable for objects of other types; commitText3D() checks the type and
    // ignores the change if it does not fit.
    for (QSpinBox* box : {m_depth, m_light})
        connect(box, &QSpinBox::valueChanged, this, &FormatTab::commitText3D);
    for (QDoubleSpinBox* box : {m_rotX, m_rotY, m_rotZ})
        connect(box, &QDoubleSpinBox::valueChanged, this, &FormatTab::commitText3D);
    connect(m_faceButton, &QPushButton::clicked, this, [this] {
        // The picker must finish before the commit, which reads the colour from the member and not
        // from the button.
        inspector::pickColor(m_context.panel, m_faceButton, m_faceColor);
        commitText3D();
    });
    connect(m_sideButton, &QPushButton::clicked, this, [this] {
        inspector::pickColor(m_context.panel, m_sideButton, m_sideColor);
        commitText3D();
    });
    // The payload is committed on Return or on loss of focus, not per keystroke, whereas a new
    // correction level is committed at once.
    connect(m_payload, &QLineEdit::editingFinished, this, &FormatTab::commitQRCode);
    connect(m_correction, &QComboBox::currentIndexChanged, this, &FormatTab::commitQRCode);
}

// Loads just the transform group, so a change of geometry can be shown without reloading the rest.
// A box rounds to its own decimals: an x of 12.4 would show as 12, and writeTransform() would then
// read 12.
void FormatTab::showTransform(const DesignerObject& object)
{
    const Transform& t = object.transform;
    m_x->setValue(t.x);
    m_y->setValue(t.y);
    m_w->setValue(t.w);
    m_h->setValue(t.h);
    m_rotation->setValue(t.rotation);
    m_ax->setValue(t.ax);
    m_ay->setValue(t.ay);
    inspector::selectData(m_geometry, int(t.geometry));
}

// A group that does not fit the object's type keeps the values it had before; only the image
// sizing is put back and disabled.
void FormatTab::refresh(const DesignerObject& object)
{
    showTransform(object);
    if (const auto* text3d = dynamic_cast<const Text3DObject*>(&object)) {
        m_depth->setValue(text3d->depth);
        m_rotX->setValue(text3d->rotX);
        m_rotY->setValue(text3d->rotY);
        m_rotZ->setValue(text3d->rotZ);
        m_light->setValue(text3d->lightAngle);
        m_faceColor = text3d->faceColor;
        m_sideColor = text3d->sideColor;
        inspector::setColorButton(m_faceButton, m_faceColor);
        inspector::setColorButton(m_sideButton, m_sideColor);
    }
    if (const auto* qr = dynamic_cast<const QRCodeObject*>(&object)) {
        m_payload->setText(qr->payload);
        inspector::selectData(m_correction, int(qr->errorCorrection));
    }
    // The sizing list is open to images alone. For another object it returns to the first entry,
    // so it does not display the previous image's mode.
    const auto* image = dynamic_cast<const ImageObject*>(&object);
    m_sizing->setEnabled(image != nullptr);
    if (image)
        inspector::selectData(m_sizing, int(image->sizing));
    else
        m_sizing->setCurrentIndex(0);
}

void FormatTab::reset()
{
    for (QDoubleSpinBox* box : {m_x, m_y, m_rotation, m_rotX, m_rotY, m_rotZ})
        box->setValue(0);
    // The range of the width and height boxes starts at 1, so both show 1 after this call.
    m_w->setValue(0);
    m_h->setValue(0);
    m_ax->setValue(0.5);
    m_ay->setValue(0.5);
    m_depth->setValue(0);
    m_light->setValue(0);
    m_payload->clear();
    for (QComboBox* combo : {m_geometry, m_correction, m_sizing})
        combo->setCurrentIndex(0);
    m_sizing->setEnabled(false);
    // The colours are set in the members first and then painted on the buttons, so that what is
    // shown and what a commit would write agree.
    m_faceColor = QColor(255, 220, 64);
    m_sideColor = QColor(180, 140, 16);
    inspector::setColorButton(m_faceButton, m_faceColor);
    inspector::setColorButton(m_sideButton, m_sideColor);
}

// Copies the controls into the object and reports nothing; telling the rest of the editor is left
// to the caller. The same holds for writeSizing().
void FormatTab::writeTransform(DesignerObject& object) const
{
    Transform& t = object.transform;
    t.x = m_x->value();
    t.y = m_y->value();
    t.w = m_w->value();
    t.h = m_h->value();
    t.rotation = m_rotation->value();
    t.ax = m_ax->value();
    t.ay = m_ay->value();
    t.geometry = Geometry(m_geometry->currentData().toInt());
}

void FormatTab::writeSizing(DesignerObject& object) const
{
    if (auto* image = dynamic_cast<ImageObject*>(&object)) {
        bool isNumber = false;
        const int sizing = m_sizing->currentData().toInt(&isNumber);
        // With no current entry the data is not a number and the sizing becomes 0. Otherwise the
        // clamp keeps the cast within the three listed modes, so a 5 would become 2.
        image->sizing = ImageSizing(isNumber ? std::clamp(sizing, 0, 2) : 0);
    }
}

// Shows a size that was set elsewhere. Both boxes are silenced before either changes, since their
// signals would start a commit, the first one with the new width beside the old height.
void FormatTab::showSize(double w, double h)
{
    const QSignalBlocker blockWidth(m_w);
    const QSignalBlocker blockHeight(m_h);
    m_w->setValue(w);
    m_h->setValue(h);
}

// Writes the whole 3D text group whichever control changed, then reports the object once.
void FormatTab::commitText3D()
{
    if (!m_context.canEdit())
        return;
    // The cast gives null both for no selection and for an object of another type, so one test
    // covers the two.
    auto* text3d = dynamic_cast<Text3DObject*>(m_context.selectedObject());
    if (!text3d)
        return;
    text3d->depth = m_depth->value();
    text3d->rotX = m_rotX->value();
    text3d->rotY = m_rotY->value();
    text3d->rotZ = m_rotZ->value();
    text3d->lightAngle = m_light->value();
    text3d->faceColor = m_faceColor;
    text3d->sideColor = m_sideColor;
    m_context.objectChanged(*text3d);
}

void FormatTab::commitQRCode()
{
    if (!m_context.canEdit())
        return;
    auto* qr = dynamic_cast<QRCodeObject*>(m_context.selectedObject());
    if (!qr)
        return;
    qr->payload = m_payload->text();
    // The item's data is cast straight to the enum, so the codes in the constructor's list must
    // equal the enum's values.
    qr->errorCorrection = QrErrorCorrection(m_correction->currentData().toInt());
    m_context.objectChanged(*qr);
}

} // namespace sorvane::designer
