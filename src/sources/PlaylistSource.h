#pragma once

#include "core/Time.h"
#include "sources/BasicSource.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace sorvane {

class MediaClip;
class MediaPlayer;

/// Plays media files one after the other, without a gap. A file that does not open is logged and skipped. Without the
/// loop it stays active at the end, on its last picture.
///
/// A position counts in the play order, which differs from the file list under shuffle.
class PlaylistSource final : public BasicSource {
public:
    /// @p now is also called from the decode thread.
    PlaylistSource(SourceId id, std::string name, TimeSource now = steadyNow);
    ~PlaylistSource() override;

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override;
    SourceInfo info() const override;
    bool isPaused() const override;
    size_t readAudio(float* buffer, size_t maxFloats) override;

    QStringList files() const;
    int count() const;

    /// An active playlist starts again from its first item.
    void setFiles(const QStringList& files);
    void clear();

    /// Moves an entry of the file list. The playing item keeps playing, and the position follows it.
    void moveItem(int from, int to);

    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }

    bool shuffle() const;
    void setShuffle(bool shuffle);

    /// For each position, the index of its file in files().
    std::vector<int> playOrder() const;
    int currentIndex() const;

    /// The name of the file at the current position, without its folder.
    QString currentFileInfo() const;

    /// Each returns whether another item now plays.
    bool jumpTo(int position);
    bool next();
    bool previous();

    void setPaused(bool paused);

private:
    QJsonObject ownProperties() const override;
    void applyProperty(const QString& name, const QJsonValue& value) override;

    bool playFromTop();
    bool play(std::unique_ptr<MediaClip> clip);
    bool onItemFinished(std::unique_ptr<MediaClip>& clip);
    std::unique_ptr<MediaClip> openCurrent() const;
    std::unique_ptr<MediaClip> openNext();
    bool stepForward();
    QString currentPath() const;
    void rebuildOrder();

    /// Held by whichever thread changes the item, for as long as that takes. The decode thread only ever tries it.
    std::mutex m_switching;

    /// Guards the four members below, and is never held while a file opens.
    mutable std::mutex m_mutex;
    QStringList m_files;
    std::vector<int> m_order;
    int m_position = 0;
    bool m_shuffle = false;

    std::atomic<bool> m_loop{false};
    const std::unique_ptr<MediaPlayer> m_player;
};

} // namespace sorvane
