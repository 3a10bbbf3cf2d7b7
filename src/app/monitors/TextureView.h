#pragma once

#include "app/monitors/TexturePainter.h"

#include <QColor>
#include <QOpenGLWidget>

#include <optional>

namespace sorvane {

/// Shows one of the compositor's textures with its proportions kept. GUI thread only.
class TextureView : public QOpenGLWidget {
    Q_OBJECT

public:
    /// @p surround fills what the picture leaves free.
    explicit TextureView(const QColor& surround, QWidget* parent = nullptr);
    ~TextureView() override;

    /// The texture must stay alive until the next call. An invalid one shows nothing.
    void showTexture(const Texture& texture);

    /// Where the picture lies in the widget.
    QRect pictureRect() const;

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void releasePainter();

    QColor m_surround;
    Texture m_texture;
    std::optional<TexturePainter> m_painter;
};

} // namespace sorvane
