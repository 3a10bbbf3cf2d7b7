#pragma once

#include <QWidget>

/// The channel-strip and dynamics panels. Each is a fixed picture. GUI thread only.
namespace sorvane {

/// A console strip: seven sections of coloured knobs.
class SSLEChannelEditorWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

/// An equaliser: a response graph over ten band strips.
class Q10EditorWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A limiter: four meter columns on a light face.
class L2EditorWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A compressor on dark brushed metal.
class FETpressorEditorWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvane
