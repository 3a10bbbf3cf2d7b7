#pragma once

#include <QWidget>

/// The reverb, delay, saturation and stereo panels. Each is a fixed picture. GUI thread only.
namespace sorvane {

/// A reverb: six columns of orange knobs.
class ValhallaVintageVerbEditor : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

/// An echo in a wooden frame.
class EchoBoyEditorWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A saturator: two large knobs around a meter.
class DecapitatorEditorWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A stereo widener: three blue dials.
class StereoEnhancerEditorWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvane
