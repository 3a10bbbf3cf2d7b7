#pragma once

#include "engine/Texture.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QMainWindow;
class QScreen;

namespace sorvane {

class Engine;
class TextureView;

/// The program picture filling a screen, for a projector or a stage monitor. Escape closes it. GUI thread only.
class ExternalOutput : public QObject {
    Q_OBJECT

public:
    /// The keys of @p mainWindow's menus also work while the full-screen window has the focus.
    explicit ExternalOutput(QMainWindow& mainWindow);
    ~ExternalOutput() override;

    bool isOpen() const { return m_window != nullptr; }

    /// Null while closed.
    TextureView* window() const { return m_window.get(); }

    /// Moves the output there when it is open already. A null screen does nothing.
    void openOnScreen(QScreen* screen);
    void close();

    /// Opens on the second screen, or on the only one.
    void toggle();

    void showTexture(const Texture& program);

    /// As TextureView::readBackWith(), for every window opened from now on.
    void readBackWith(Engine& engine);

signals:
    void openChanged(bool open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& m_mainWindow;
    Texture m_program;
    QPointer<Engine> m_engine;
    std::unique_ptr<TextureView> m_window;
};

} // namespace sorvane
