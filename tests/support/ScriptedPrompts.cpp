/*
 * Answers each prompt from a queue that the test filled beforehand. Messages and file requests are
 * also recorded, so a test can check what was asked.
 */
#include "support/ScriptedPrompts.h"

namespace sorvane::test {
namespace {

template <typename T>
std::optional<T> answer(std::deque<T>& prepared, const std::function<void()>& whileOpen)
{
    // Runs before the queue is looked at, so the callback can still prepare the answer to this
    // very prompt.
    if (whileOpen)
        whileOpen();
    if (prepared.empty())
        return std::nullopt;
    T next = prepared.front();
    prepared.pop_front();
    return next;
}

} // namespace

QMessageBox::StandardButton ScriptedPrompts::message(QWidget*, const prompt::Message& message)
{
    messages.push_back(message);
    // A message with nothing but OK is answered from this local queue and leaves the prepared
    // buttons for real choices. With Yes and No offered and nothing prepared, the result is No.
    std::deque onlyOk{QMessageBox::Ok};
    const auto refusal = message.buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    return answer(message.buttons == QMessageBox::Ok ? onlyOk : buttons, whileOpen).value_or(refusal);
}

QStringList ScriptedPrompts::files(QWidget*, const prompt::FileRequest& request)
{
    fileRequests.push_back(request);
    return answer(paths, whileOpen).value_or(QStringList());
}

std::optional<QColor> ScriptedPrompts::color(QWidget*, const QString&, const QColor&, prompt::Alpha)
{
    return answer(colors, whileOpen);
}

std::optional<QString> ScriptedPrompts::text(QWidget*, const QString&, const QString&, const QString&)
{
    return answer(texts, whileOpen);
}

ScriptedPrompts& prompts()
{
    static ScriptedPrompts instance;
    return instance;
}

} // namespace sorvane::test
