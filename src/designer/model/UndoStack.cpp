/*
 * Keeps a linear history in which commands below the index are applied and those from it on can be
 * redone.
 */
#include "designer/model/UndoStack.h"

namespace sorvane::designer {

void UndoStack::push(UndoCommand command)
{
    m_commands.resize(m_index);
    m_commands.push_back(std::move(command));
    // With 200 applied, a push makes 201; the oldest goes and the index is 200 again.
    if (m_commands.size() > kLimit)
        m_commands.erase(m_commands.begin());
    m_index = m_commands.size();
}

void UndoStack::undo()
{
    if (!canUndo())
        return;
    // The index moves before the action runs, and also when the action is empty.
    if (const auto& action = m_commands[--m_index].undo)
        action();
}

void UndoStack::redo()
{
    if (!canRedo())
        return;
    if (const auto& action = m_commands[m_index++].redo)
        action();
}

void UndoStack::clear()
{
    m_commands.clear();
    m_index = 0;
}

} // namespace sorvane::designer
