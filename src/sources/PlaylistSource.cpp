/*
 * Keeps a list of files, a play order made of indexes into it and a position in that order, and
 * turns a position into an opened clip for the base class to play. Whoever changes any of these
 * holds m_switching throughout and takes m_mutex just around the change in memory, so the getters
 * can answer while a slow file opens. The decode thread enters through continueAfter() and moves
 * on with the same openNext() as next(), so skipping and looping work alike in both.
 */
#include "sources/PlaylistSource.h"

#include "core/Logger.h"
#include "sources/media/MediaClip.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>
#include <utility>

namespace sorvane {
namespace {

/// Where the entry at @p index is, once the one at @p from has moved to @p to.
int indexAfterMove(int index, int from, int to)
{
    if (index == from)
        return to;
    // Moving 1 to 3 turns 2 into 1 and 3 into 2; moving 3 to 1 turns 1 into 2 and 2 into 3.
    // Indexes outside that span stay.
    if (from < index && index <= to)
        return index - 1;
    return to <= index && index < from ? index + 1 : index;
}

std::vector<int> makeOrder(qsizetype count, bool shuffled)
{
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    if (shuffled)
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    return order;
}

} // namespace

PlaylistSource::PlaylistSource(SourceId id, std::string name, TimeSource now)
    : PlayingSource(id, std::move(name), std::move(now))
{
}

PlaylistSource::~PlaylistSource()
{
    // The base destructor would be too late: by then the mutexes and lists that continueAfter()
    // uses are gone.
    stop();
}

bool PlaylistSource::start()
{
    const std::scoped_lock switching(m_switching);
    return isActive() || playFromTop();
}

QStringList PlaylistSource::files() const
{
    const std::scoped_lock lock(m_mutex);
    return m_files;
}

int PlaylistSource::count() const
{
    return int(files().size());
}

void PlaylistSource::setFiles(const QStringList& files)
{
    const std::scoped_lock switching(m_switching);
    {
        // Released before playFromTop(), which locks m_mutex again through rebuildOrder() and
        // openAt().
        const std::scoped_lock lock(m_mutex);
        m_files = files;
        m_order = makeOrder(files.size(), m_shuffle);
        // An idle playlist keeps its position if the new list still reaches that far.
        if (isActive() || m_position >= files.size())
            m_position = 0;
    }
    if (files.isEmpty())
        play(nullptr);
    else if (isActive())
        playFromTop();
}

void PlaylistSource::clear()
{
    setFiles({});
}

void PlaylistSource::moveItem(int from, int to)
{
    const std::scoped_lock locks(m_switching, m_mutex);
    if (from == to || std::min(from, to) < 0 || std::max(from, to) >= m_files.size())
        return;
    // With A B C D unshuffled and B playing at position 1, moving 0 to 3 gives B C D A: B's index
    // becomes 0, and so does the position.
    const int playing = indexAfterMove(m_order[size_t(m_position)], from, to);
    m_files.move(from, to);
    m_order = makeOrder(m_files.size(), m_shuffle);
    m_position = int(std::ranges::find(m_order, playing) - m_order.begin());
    // Other files may now follow the position, so the decode thread has to try again.
    m_tried = Tried::Nothing;
}

bool PlaylistSource::shuffle() const
{
    const std::scoped_lock lock(m_mutex);
    return m_shuffle;
}

void PlaylistSource::setShuffle(bool shuffle)
{
    const std::scoped_lock locks(m_switching, m_mutex);
    // The old order is kept to look up the playing file. With 0 1 2 3 before, position 2 and a new
    // order of 2 0 3 1, the swap below gives 3 0 2 1, and position 2 still names file 2.
    const std::vector<int> before = std::exchange(m_order, makeOrder(m_files.size(), shuffle));
    m_shuffle = shuffle;
    m_tried = Tried::Nothing;
    // The position is kept. Under shuffle it can go on naming the file that plays, as any order will do.
    if (shuffle && isActive() && !before.empty())
        std::iter_swap(std::ranges::find(m_order, before[size_t(m_position)]), m_order.begin() + m_position);
}

std::vector<int> PlaylistSource::playOrder() const
{
    const std::scoped_lock lock(m_mutex);
    return m_order;
}

int PlaylistSource::currentIndex() const
{
    const std::scoped_lock lock(m_mutex);
    return m_position;
}

QString PlaylistSource::currentFileInfo() const
{
    const std::scoped_lock lock(m_mutex);
    return m_order.empty() ? QString() : QFileInfo(m_files[m_order[size_t(m_position)]]).fileName();
}

bool PlaylistSource::jumpTo(int position)
{
    const std::scoped_lock switching(m_switching);
    auto clip = position >= 0 && position < count() ? openAt(position) : nullptr;
    // A null clip must not reach play(), which would end the current item; a failed jump leaves it
    // playing.
    return clip && finishStart(play(std::move(clip)));
}

bool PlaylistSource::next()
{
    const std::scoped_lock switching(m_switching);
    auto clip = isActive() ? openNext() : nullptr;
    return clip && play(std::move(clip));
}

bool PlaylistSource::previous()
{
    const std::scoped_lock switching(m_switching);
    // Going back stops at the first position, even with the loop on.
    auto clip = isActive() ? openFirstFrom(m_position - 1, -1) : nullptr;
    return clip && play(std::move(clip));
}

bool PlaylistSource::continueAfter(std::unique_ptr<MediaClip>& clip)
{
    const std::unique_lock switching(m_switching, std::try_to_lock);
    // Turning the loop on raises the reach from Rest to Everything, so a playlist that had given
    // up at its end tries once more, this time from the top as well.
    const Tried reach = loop() ? Tried::Everything : Tried::Rest;
    // The lock is checked first, since m_tried may be read only while holding it.
    if (!switching || m_tried >= reach)
        return false;
    auto following = openNext();
    if (!following) {
        m_tried = reach;
        return false;
    }
    clip = std::move(following);
    return true;
}

bool PlaylistSource::playFromTop()
{
    if (m_files.isEmpty())
        return false;
    rebuildOrder();
    // If no file opens, the null clip is passed on deliberately: what played before ends and the
    // start fails.
    return finishStart(play(openFirstFrom(0, 1)));
}

// Reads the list and the order without m_mutex, as writers also need m_switching, which the caller
// holds.
std::unique_ptr<MediaClip> PlaylistSource::openAt(int position)
{
    auto clip = MediaClip::open(m_files.at(m_order[size_t(position)]).toStdString());
    if (!clip) {
        Logger::get()->warn("PlaylistSource: skipping item {} of {} (id={})", position + 1, m_files.size(), id());
        return nullptr;
    }
    const std::scoped_lock lock(m_mutex);
    // Set only after the file has opened, so a failed one leaves the position where it was.
    m_position = position;
    m_tried = Tried::Nothing;
    return clip;
}

std::unique_ptr<MediaClip> PlaylistSource::openFirstFrom(int position, int step)
{
    for (; position >= 0 && position < m_files.size(); position += step) {
        if (auto clip = openAt(position))
            return clip;
    }
    return nullptr;
}

std::unique_ptr<MediaClip> PlaylistSource::openNext()
{
    if (auto clip = openFirstFrom(m_position + 1, 1); clip || !loop())
        return clip;
    // Under shuffle, each round of the loop gets a new order.
    rebuildOrder();
    return openFirstFrom(0, 1);
}

void PlaylistSource::rebuildOrder()
{
    const std::scoped_lock lock(m_mutex);
    m_order = makeOrder(m_files.size(), m_shuffle);
}

QJsonObject PlaylistSource::ownProperties() const
{
    return makeSchema({
        {.name = "files", .type = "stringArray", .value = QJsonArray::fromStringList(files()), .readOnly = true},
        {.name = "shuffle", .type = "bool", .defaultValue = false, .value = shuffle()},
        loopProperty(),
        pausedProperty(),
    });
}

void PlaylistSource::applyProperty(const QString& name, const QJsonValue& value)
{
    if (name == "shuffle" && value.isBool())
        setShuffle(value.toBool());
    else
        PlayingSource::applyProperty(name, value);
}

} // namespace sorvane
