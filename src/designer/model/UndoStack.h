#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace sorvane::designer {

/// One step of the history. An empty action is skipped.
struct UndoCommand {
    QString text;
    std::function<void()> redo;
    std::function<void()> undo;

    bool isEmpty() const { return text.isEmpty() && !redo && !undo; }
};

/// The history of one designer window. An action must not push onto the stack that runs it. GUI thread only.
class UndoStack {
public:
    static constexpr size_t kLimit = 200;

    /// Records a command that is already applied, dropping what could be redone and, at the limit, the oldest.
    void push(UndoCommand command);

    void undo();
    void redo();
    void clear();

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < m_commands.size(); }
    size_t count() const { return m_commands.size(); }
    QString undoText() const { return canUndo() ? m_commands[m_index - 1].text : QString(); }
    QString redoText() const { return canRedo() ? m_commands[m_index].text : QString(); }

private:
    std::vector<UndoCommand> m_commands;
    size_t m_index = 0; ///< How many commands are applied.
};

} // namespace sorvane::designer
