#pragma once

#include "widgets/Prompts.h"

#include <deque>
#include <functional>
#include <vector>

namespace sorvane::test {

/// Answers prompts in the operator's place, so that a test never blocks. Prepared answers are used in order;
/// without one the prompt is cancelled.
struct ScriptedPrompts : prompt::Responder {
    std::deque<QMessageBox::StandardButton> buttons; ///< For messages that offer a choice.
    std::deque<QStringList> paths;
    std::deque<QColor> colors;
    std::deque<QString> texts;

    /// Runs while any prompt is open, as the event loop would.
    std::function<void()> whileOpen;

    std::vector<prompt::Message> messages;
    std::vector<prompt::FileRequest> fileRequests;

    QMessageBox::StandardButton message(QWidget*, const prompt::Message& message) override;
    QStringList files(QWidget*, const prompt::FileRequest& request) override;
    std::optional<QColor> color(QWidget*, const QString&, const QColor&, prompt::Alpha) override;
    std::optional<QString> text(QWidget*, const QString&, const QString&, const QString&) override;
};

/// The instance that every test has installed, emptied before each.
ScriptedPrompts& prompts();

} // namespace sorvane::test
