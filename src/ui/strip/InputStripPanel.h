#pragma once

#include "core/WorkQueue.h"
#include "sources/AVFrameBundle.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <mutex>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QScrollArea;

namespace sorvane {

class AudioEngine;
class InputThumbnailWidget;
class ISource;
class SceneCompositor;
class SourceRegistry;

/// The row of input cards below the monitors, with its category and name filters. It only reports what the operator
/// asks for, by input number; its owner acts and pushes the resulting state back. GUI thread only.
class InputStripPanel : public QWidget {
    Q_OBJECT

public:
    explicit InputStripPanel(QWidget* parent = nullptr);

    /// None is owned, and each may be null. Call rebuild() afterwards.
    void setEngine(SourceRegistry* registry, SceneCompositor* compositor, AudioEngine* audioEngine);

    /// Replaces all cards. Call it when the list of inputs, a name or a lock changes; a card's own slot may.
    void rebuild();

    /// Input numbers; -1 for none.
    void setActiveInputs(int previewInput, int programInput);
    void setInputMuted(int inputNumber, bool muted);
    void updateOverlayIndicators(const SceneCompositor* compositor);

    /// Gives the cards in view the newest picture of their input; with @p shares, only every shares-th card from
    /// card @p share on, so that several calls share the work of one round. A thread of the panel's own makes the
    /// thumbnails, and each call first shows those it made since the last, so that the cards change along with the
    /// rest of the window.
    void updateThumbnails(size_t share = 0, size_t shares = 1);
    void showMadeThumbnails();
    /// Asked for and not yet shown.
    size_t thumbnailsInFlight() const { return m_thumbnailsInFlight; }

    const std::vector<InputThumbnailWidget*>& cards() const { return m_cards; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void inputGoClicked(int inputNumber);
    void inputCutClicked(int inputNumber);
    void inputCloseClicked(int inputNumber);
    void inputGearClicked(int inputNumber);
    void inputOverlayClicked(int inputNumber, int channel);              ///< Channel 1 to 8.
    void inputOverlayContextMenuRequested(int inputNumber, int channel); ///< Channel 1 to 8.
    void inputPlayClicked(int inputNumber);
    void inputLoopToggled(int inputNumber, bool enabled);
    void inputAudioClicked(int inputNumber);
    void inputMonitorClicked(int inputNumber);
    void inputLockToggled(int inputNumber, bool locked);
    void inputContextActionRequested(int inputNumber, const QString& action);
    void audioMixerToggled();

private:
    using Inputs = std::vector<std::shared_ptr<ISource>>;

    /// The card is only ever looked at on the GUI thread.
    struct ThumbnailRequest {
        QPointer<InputThumbnailWidget> card;
        uint64_t ticket = 0;
        FramePtr frame;
    };
    struct MadeThumbnail {
        QPointer<InputThumbnailWidget> card;
        uint64_t ticket = 0;
        QImage image;
    };

    QWidget* buildHeader();
    QLayout* buildChips();
    Inputs sortedInputs() const;

    /// Takes every card from the given one on out of the row, to be deleted once control is back in the event loop.
    void clearCards(size_t kept = 0);
    InputThumbnailWidget* appendCard(const QString& name);
    void appendInputCard(const ISource& input);
    static void showInput(InputThumbnailWidget& card, const ISource& input);
    void refreshAudioStates();
    void requestThumbnail(InputThumbnailWidget& card, FramePtr frame);

    void onChipClicked(int chipIndex);
    void onCategoryFilterChanged(int index);
    void onSearchRequested();
    void selectCategory(const QString& category);

    /// Refills the list of categories from the inputs, then applies the filter again.
    void rebuildCategories();
    void updateChipStates();
    void updateSearchButton();
    void applyFilter();

    void showInputContextMenu(int inputNumber, const QPoint& globalPosition);
    void addCategoryMenu(QMenu& menu, const std::shared_ptr<ISource>& input);
    void assignCategory(ISource& input, const QString& category);

    SourceRegistry* m_registry = nullptr;
    SceneCompositor* m_compositor = nullptr;
    AudioEngine* m_audioEngine = nullptr;

    std::vector<InputThumbnailWidget*> m_cards; ///< Card i shows listed input i.
    bool m_showsPlaceholders = false;           ///< The cards stand for no input and reach nothing.
    QString m_currentCategory;                  ///< Empty: all.
    QString m_searchText;                       ///< Trimmed and in lower case.
    int m_previewInput = -1;
    int m_programInput = -1;

    std::vector<QPushButton*> m_chips;
    QPushButton* m_searchButton = nullptr;
    QComboBox* m_categoryBox = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QHBoxLayout* m_cardRow = nullptr;

    size_t m_thumbnailsInFlight = 0;
    std::mutex m_madeMutex;
    std::vector<MadeThumbnail> m_made;
    /// Last, so that it stops before what it fills goes.
    WorkQueue<ThumbnailRequest> m_thumbnailMaker;
};

} // namespace sorvane
