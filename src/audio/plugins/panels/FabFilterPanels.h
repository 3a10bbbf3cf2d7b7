#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

/// The four panels that share one frame. Each is a fixed picture. GUI thread only.
namespace sorvane {

namespace panels {
class PanelPainter;
}

/// The shared background and header bar.
class FabFilterStyleEditor : public QWidget {
protected:
    FabFilterStyleEditor(const QString& productName, const QColor& accent, const QString& presetName, QWidget* parent);

    void paintFrame(panels::PanelPainter& painter) const;

private:
    QString m_productName;
    QColor m_accent;
    QString m_presetName;
};

/// An equaliser with four band shapes.
class ProQ3EditorWidget : public FabFilterStyleEditor {
public:
    explicit ProQ3EditorWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A gate with a large threshold knob and a level history.
class ProGEditorWidget : public FabFilterStyleEditor {
public:
    explicit ProGEditorWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A limiter with a waveform and a loudness meter.
class ProL2EditorWidget : public FabFilterStyleEditor {
public:
    explicit ProL2EditorWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A de-esser with an activity display.
class ProDsEditorWidget : public FabFilterStyleEditor {
public:
    explicit ProDsEditorWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvane
