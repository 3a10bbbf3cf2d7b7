#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace sorvane {

class PlaylistSource;

/// The operator's playlist: an ordered list of media files played as one input, with loop, shuffle, previous and next.
/// It edits its own copy of the list and hands it to the input it drives. GUI thread only.
///
/// The first start prepares an input and hands it to the register hook, which puts it into the show and returns the
/// one to drive.
class PlaylistDialog : public QDialog {
    Q_OBJECT

public:
    using RegisterHook = std::function<std::shared_ptr<PlaylistSource>(std::shared_ptr<PlaylistSource>)>;

    explicit PlaylistDialog(RegisterHook registerHook, QWidget* parent = nullptr);
    ~PlaylistDialog() override;

    /// Replaces the input the dialog drives; a non-empty one brings its list and options. Empty detaches.
    void setSource(std::shared_ptr<PlaylistSource> source);
    const std::shared_ptr<PlaylistSource>& source() const { return m_source; }
    const QStringList& fileList() const { return m_files; }

signals:
    void playlistStarted(std::shared_ptr<sorvane::PlaylistSource> src);
    void playlistStopped(std::shared_ptr<sorvane::PlaylistSource> src);

private slots:
    void onAddFiles();
    void onRemoveSelected();
    void onMoveUp();
    void onMoveDown();
    void onClearAll();
    void onLoopToggled(bool loop);
    void onShuffleToggled(bool shuffle);
    void onManualModeToggled(bool manual);
    void onStart();
    void onStop();
    void onPrevious();
    void onNext();
    void onItemDoubleClicked(QListWidgetItem* item);
    void onRowsMoved();

    /// Every second while an input is attached, and after each action.
    void refreshStatus();

private:
    void buildUi();
    void rebuildList();
    void updateButtons();
    void move(int from, int to);

    /// Hands the list to the input, when there is one.
    void pushFiles();

    RegisterHook m_register;
    std::shared_ptr<PlaylistSource> m_source;
    QStringList m_files;
    bool m_manualMode = false;

    /// The play position that the list last marked, so that a refresh leaves the operator's selection alone.
    int m_markedPosition = -1;

    QLabel* m_count;
    QListWidget* m_list;
    QPushButton* m_remove;
    QPushButton* m_moveUp;
    QPushButton* m_moveDown;
    QPushButton* m_clear;
    QCheckBox* m_loop;
    QCheckBox* m_shuffle;
    QCheckBox* m_manual;
    QPushButton* m_start;
    QPushButton* m_stop;
    QPushButton* m_previous;
    QPushButton* m_next;
    QLabel* m_status;
    QTimer m_statusTimer;
};

} // namespace sorvane
