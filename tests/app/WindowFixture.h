#pragma once

#include "app/MainView.h"
#include "app/MainWindow.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"
#include "support/Widgets.h"
#include "ui/strip/InputThumbnailWidget.h"

#include <QColor>
#include <QPointF>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace sorvane {
class InputSelectDialog;
}

namespace sorvane::test {

/// The input numbers whose cards are lit; -1 for none.
struct Tally {
    int preview = -1;
    int program = -1;

    bool operator==(const Tally&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Tally& tally);

/// The real main window, shown, with its engine running and its render timer ticking.
///
/// A place in a picture is given in fractions of its size, from the top left. For sound, derive from SoundCard and then
/// from this, so that the card outlives the engine.
class WindowFixture : public testing::Test {
protected:
    static constexpr QPointF kCentre{0.5, 0.5};

    void SetUp() override;

    Production& production() { return window.production(); }
    SceneCompositor& compositor() { return *window.engine().compositor(); }

    /// The listed inputs' names, in input-number order.
    QStringList names();

    /// Adds an input of one colour, which lands on preview.
    std::shared_ptr<ISource> addColor(const QColor& color);

    /// Opens the input dialog, chooses @p type, lets @p fillIn work its page and clicks "Ajouter".
    void addThroughDialog(InputType type, const std::function<void(InputSelectDialog&)>& fillIn = {});

    /// The strip and the mixer, once they have followed the inputs, as they do when the event loop is back.
    InputStripPanel& strip() const;
    AudioMixerPanel& mixer() const;
    /// Good until the list of inputs changes.
    InputThumbnailWidget& card(int inputNumber) const;
    Tally tally() const;

    /// What the streams and recorders are given.
    QColor programPixel(QPointF place = kCentre);

    /// Each waits until it holds.
    testing::AssertionResult programShows(const QColor& color, QPointF place = kCentre);
    testing::AssertionResult previewShows(const QColor& color, QPointF place = kCentre);
    testing::AssertionResult tallyBecomes(Tally expected);

    /// Waits until @p view has painted @p color.
    static testing::AssertionResult viewShows(TextureView& view, const QColor& color, QPointF place = kCentre);
    /// Waits until the screen shows @p color in @p view's picture, as the window painted it of its own accord.
    static testing::AssertionResult screenShows(TextureView& view, const QColor& color, QPointF place = kCentre);

    /// Enough ticks for a command to have reached the outputs, to show that it changed nothing.
    void runTicks(int count = 3);

    MainWindow window;
};

} // namespace sorvane::test
