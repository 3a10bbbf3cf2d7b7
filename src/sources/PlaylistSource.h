#pragma once

#include "sources/PlayingSource.h"

#include <QStringList>

#include <mutex>
#include <vector>

namespace sorvane {

/// Plays media files one after the other, without a gap. A file that does not open is logged and skipped. Without the
/// loop it stays active at the end, on its last picture.
///
/// A position counts in the play order, which differs from the file list under shuffle.
class PlaylistSource final : public PlayingSource {
public:
    PlaylistSource(SourceId id, std::string name, TimeSource now = steadyNow);
    ~PlaylistSource() override;

    bool start() override;

    QStringList files() const;
    int count() const;

    /// An active playlist starts again from its first item.
    void setFiles(const QStringList& files);
    void clear();

    /// Moves an entry of the file list. The playing item keeps playing, and the position follows it.
    void moveItem(int from, int to);

    bool shuffle() const;
    void setShuffle(bool shuffle);

    /// For each position, the index of its file in files().
    std::vector<int> playOrder() const;
    int currentIndex() const;

    /// The name of the file at the current position, without its folder.
    QString currentFileInfo() const;

    /// Each returns whether another item now plays. A jump also starts a playlist that is stopped.
    bool jumpTo(int position);
    bool next();
    bool previous();

private:
    bool continueAfter(std::unique_ptr<MediaClip>& clip) override;
    QJsonObject ownProperties() const override;
    void applyProperty(const QString& name, const QJsonValue& value) override;

    // These need m_switching.
    bool playFromTop();
    std::unique_ptr<MediaClip> openAt(int position);
    std::unique_ptr<MediaClip> openFirstFrom(int position, int step);
    std::unique_ptr<MediaClip> openNext();
    void rebuildOrder();

    /// Held by whichever thread changes the list, the order or the item, for as long as that takes. The decode thread
    /// only ever tries it, so the GUI thread may join that thread while holding it.
    std::mutex m_switching;

    /// Guards the members below for the getters, and is never held while a file opens.
    mutable std::mutex m_mutex;
    QStringList m_files;
    std::vector<int> m_order;
    int m_position = 0;
    bool m_shuffle = false;

    /// Keeps the decode thread from trying the same broken files again and again. Guarded by m_switching.
    enum class Tried { Nothing, Rest, Everything };
    Tried m_tried = Tried::Nothing;
};

} // namespace sorvane
