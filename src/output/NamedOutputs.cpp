/*
 * Keeps a short table of stream outputs by name and passes each call on to the StreamOutput behind
 * it. add() stores only a configuration; start() creates the output on first use and keeps it for
 * later starts. remove() takes the entry out at once, but an output that is still busy moves to
 * m_closing, where it counts as busy until it has finished. dropFinished() then frees it.
 */
#include "output/NamedOutputs.h"

#include "core/Logger.h"

#include <algorithm>
#include <utility>

namespace sorvane {

bool NamedOutputs::Entry::isRunning() const
{
    // There is no output until the first start(), so a name that was only added is neither running
    // nor busy.
    return output && output->isRunning();
}

bool NamedOutputs::Entry::isBusy() const
{
    return output && output->isBusy();
}

void NamedOutputs::add(const std::string& name, const StreamConfig& config)
{
    if (find(name))
        return;
    // Names that come and go cost nothing once their outputs are done: the oldest idle one makes room.
    while (m_entries.size() >= size_t(kMostKept)) {
        // Entries stand in the order they were added, so the first idle one is the oldest. One
        // that was never started counts as idle too.
        const auto idle = std::ranges::find_if(m_entries, [](const Entry& entry) { return !entry.isBusy(); });
        if (idle == m_entries.end()) {
            Logger::get()->warn("OutputManager: stream '{}' not added: {} outputs are busy already", name, kMostKept);
            return;
        }
        m_entries.erase(idle);
    }
    m_entries.push_back({name, config});
}

void NamedOutputs::remove(const std::string& name)
{
    const auto entry = std::ranges::find(m_entries, name, &Entry::name);
    if (entry == m_entries.end())
        return;
    if (entry->output) {
        entry->output->stop();
        // Asked after stop(): an output that is already idle is destroyed with its entry below.
        if (entry->output->isBusy())
            m_closing.push_back(std::move(entry->output));
    }
    m_entries.erase(entry);
}

bool NamedOutputs::start(const std::string& name)
{
    Entry* entry = find(name);
    if (!entry)
        return false;
    // A busy output is left as it is, and a second start succeeds without reconnecting, unless it
    // is closing.
    if (entry->output && entry->output->isBusy())
        return entry->output->state() != StreamOutput::State::Closing;
    dropFinished();
    // Removed outputs hold their places while they close: six busy entries and two in m_closing
    // make eight, so a ninth is refused.
    if (busy() >= kMostBusy) {
        Logger::get()->warn("OutputManager: stream '{}' not started: {} outputs are busy already", name, kMostBusy);
        return false;
    }
    if (!entry->output)
        entry->output = std::make_unique<StreamOutput>(name, m_now);
    return entry->output->start(entry->config);
}

void NamedOutputs::stop(const std::string& name)
{
    if (Entry* entry = find(name); entry && entry->output)
        entry->output->stop();
}

void NamedOutputs::stopAll()
{
    for (const Entry& entry : m_entries)
        stop(entry.name);
}

int NamedOutputs::busy() const
{
    const auto isBusy = [](const auto& output) { return output && output->isBusy(); };
    return int(std::ranges::count_if(m_entries, [&](const Entry& entry) { return isBusy(entry.output); }) +
               std::ranges::count_if(m_closing, isBusy));
}

StreamOutput::State NamedOutputs::state(const std::string& name) const
{
    const Entry* entry = find(name);
    return entry && entry->output ? entry->output->state() : StreamOutput::State::Idle;
}

std::vector<std::string> NamedOutputs::running() const
{
    std::vector<std::string> names;
    for (const Entry& entry : m_entries) {
        if (entry.isRunning())
            names.push_back(entry.name);
    }
    return names;
}

bool NamedOutputs::anyRunning() const
{
    return std::ranges::any_of(m_entries, &Entry::isRunning);
}

void NamedOutputs::pushFrame(const FramePtr& frame, uint64_t frameNumber)
{
    for (const Entry& entry : m_entries) {
        if (entry.output)
            entry.output->pushFrame(frame, frameNumber);
    }
}

void NamedOutputs::dropFinished()
{
    // No null check is needed, as remove() puts only existing outputs here.
    std::erase_if(m_closing, [](const auto& output) { return !output->isBusy(); });
}

void NamedOutputs::waitUntilClosed()
{
    for (const Entry& entry : m_entries) {
        if (entry.output)
            entry.output->waitUntilClosed();
    }
    m_closing.clear();
}

const NamedOutputs::Entry* NamedOutputs::find(const std::string& name) const
{
    const auto found = std::ranges::find(m_entries, name, &Entry::name);
    return found == m_entries.end() ? nullptr : &*found;
}

NamedOutputs::Entry* NamedOutputs::find(const std::string& name)
{
    // Casting const away is allowed because this overload runs on a non-const object, whose
    // entries are not const either.
    return const_cast<Entry*>(std::as_const(*this).find(name));
}

} // namespace sorvane
