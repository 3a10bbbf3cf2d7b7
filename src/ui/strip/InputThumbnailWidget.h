#pragma once

#include "sources/AVFrameBundle.h"
#include "sources/PictureIdentity.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QImage;
class QLabel;
class QPushButton;

namespace sorvane {

enum class TallyState { Idle = 0, Preview = 1, Program = 2 };

/// One card of the input strip: number, name, picture and buttons. It knows nothing of the input behind it. Only its
/// loop and lock buttons change what it shows; everything else comes through the setters, which emit nothing.
/// GUI thread only.
class InputThumbnailWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 220;
    static constexpr int kMinimumHeight = 172;
    static constexpr int kOverlayChannels = 8;

    InputThumbnailWidget(int inputNumber, const QString& name, QWidget* parent = nullptr);

    int inputNumber() const { return m_inputNumber; }
    TallyState tallyState() const { return m_tallyState; }
    bool isLooping() const { return m_looping; }
    bool isLocked() const { return m_locked; }
    bool isMuted() const { return m_muted; }
    bool isOverlayActive(int channel) const;

    void setTitle(const QString& name);
    void setTallyState(TallyState state);
    void setLooping(bool looping);
    void setLocked(bool locked);
    void setAudioMuted(bool muted);

    /// Channel 1 to 8; any other is ignored.
    void setOverlayActive(int channel, bool active);
    /// Shows @p image at once; a thumbnail still being made for the card will not replace it.
    void setThumbnail(const QImage& image);

    /// Whether a thumbnail of @p frame is worth making: it has a picture, not the one shown, and the card awaits none.
    bool wantsThumbnailOf(const AVFrameBundle& frame) const;
    /// Notes that a thumbnail of @p frame is being made, and returns the ticket to hand to showThumbnail() with it.
    uint64_t awaitThumbnailOf(const AVFrameBundle& frame);
    /// Shows @p image, awaited with @p ticket, unless the card was given another picture or forgot it since.
    void showThumbnail(QImage image, uint64_t ticket);
    void forgetAwaitedThumbnail();

signals:
    void goClicked(int inputNumber);
    void cutClicked(int inputNumber);
    void closeClicked(int inputNumber);
    void overlayClicked(int inputNumber, int channel);
    void overlayContextMenuRequested(int inputNumber, int channel);
    void gearClicked(int inputNumber);
    void playClicked(int inputNumber);
    void loopToggled(int inputNumber, bool enabled);
    void audioClicked(int inputNumber);
    void monitorClicked(int inputNumber);
    void lockToggled(int inputNumber, bool locked);
    void contextActionRequested(int inputNumber, const QString& action);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildUpperRow();
    QWidget* buildLowerRow();
    QPushButton* reporting(QPushButton* button, void (InputThumbnailWidget::*signal)(int));
    QPushButton* guarded(QPushButton* button);
    QPushButton* overlayButton(int channel);

    const int m_inputNumber;
    TallyState m_tallyState = TallyState::Idle;
    bool m_looping = false;
    bool m_locked = false;
    bool m_muted = false;
    std::array<bool, kOverlayChannels> m_overlayActive{};
    PictureIdentity m_shown;
    AwaitedPicture m_awaited;
    bool m_awaitsThumbnail = false;
    uint64_t m_thumbnailTicket = 0; ///< Of the thumbnail awaited, if any.

    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_lockButton = nullptr;
    QPushButton* m_loopButton = nullptr;
    QPushButton* m_audioButton = nullptr;
    std::array<QPushButton*, kOverlayChannels> m_overlayButtons{};
    std::vector<QPushButton*> m_guardedButtons; ///< Those that the lock disables.
};

} // namespace sorvane
