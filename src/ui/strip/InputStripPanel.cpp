/*
 * Shows the inputs as a row of cards that can be filtered by category and by name. After
 * setEngine(), rebuild() pairs card i with entry i of sortedInputs(), and tally, mute, overlays,
 * pictures and filter all rely on that pairing, so rebuild() must run whenever the inputs change.
 * Filtering hides cards but never renumbers them. Pictures take a round trip: updateThumbnails()
 * queues frames, the thumbnail maker turns them into images and leaves them in m_made under a
 * mutex, and the next updateThumbnails() puts them on their cards.
 */
#include "ui/strip/InputStripPanel.h"

#include "audio/AudioEngine.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "network/BrowserSource.h"
#include "network/panels/BrowserMenu.h"
#include "sources/MediaFileSource.h"
#include "sources/PlaylistSource.h"
#include "sources/QueueBudgets.h"
#include "ui/strip/InputSearchDialog.h"
#include "ui/strip/InputThumbnailWidget.h"
#include "ui/strip/Thumbnail.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>

namespace sorvane {
namespace {

using Card = InputThumbnailWidget;

const QString kAllCategories = "All";
// "All" must stay first: onChipClicked() takes index 0 as no filter, updateChipStates() falls back
// to it, and addCategoryMenu() skips the first name. The list must also stay above
// kFilterCategories, which is built from it.
const QStringList kChipCategories{kAllCategories, "Rouge", "Verte", "Orange", "Violet", "Aqua"};
const QStringList kFilterCategories =
    kChipCategories + QStringList{"Cameras", "Media", "Graphics", "Audio", "Navigateur Web"};

constexpr int kHeaderHeight = 34;
constexpr int kHeaderControlHeight = 22;
constexpr int kCardMargin = 3;
constexpr int kScrollBarHeight = 10;
constexpr int kPlaceholderCards = 2;
constexpr int kSearchMinimumWidth = 26;
constexpr int kSearchMaximumWidth = 200;

/// Room for a round of every card in view, and for the rounds of cards that a rebuild gave other inputs meanwhile.
constexpr size_t kThumbnailBacklog = queueBudget(PictureQueueKind::ThumbnailRequests).entries;
/// The frames waiting are the inputs' own, but held here they cannot be recycled.
constexpr size_t kThumbnailBacklogBytes = queueBudget(PictureQueueKind::ThumbnailRequests).bytes;

/// What the panel needs above and below its cards.
constexpr int kSurroundHeight = kHeaderHeight + 2 * kCardMargin + kScrollBarHeight;

/// At this height a card's picture is 16:9.
constexpr int kNaturalCardHeight = 190;

QIcon magnifierIcon()
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::kSecondaryText, 1.8));
    painter.drawEllipse(QRectF(2.5, 2.5, 9, 9));
    painter.drawLine(QPointF(10.2, 10.2), QPointF(15.5, 15.5));
    painter.end();
    return pixmap;
}

// Returns the control in its own type, so the caller can go on to the methods of a button or a
// combo box.
template <typename Control>
Control* headerControl(Control* control, const char* name)
{
    control->setObjectName(name);
    control->setFixedHeight(kHeaderControlHeight);
    control->setCursor(Qt::PointingHandCursor);
    return control;
}

// Only media files and playlists can loop; every other kind of input counts as not looping.
bool isLooping(const ISource& input)
{
    if (const auto* media = dynamic_cast<const MediaFileSource*>(&input))
        return media->loop();
    const auto* playlist = dynamic_cast<const PlaylistSource*>(&input);
    return playlist && playlist->loop();
}

} // namespace

InputStripPanel::InputStripPanel(QWidget* parent)
    : QWidget(parent), m_thumbnailMaker(kThumbnailBacklogBytes, kThumbnailBacklog)
{
    setStyleSheet(theme::styleSheet("input-strip"));
    // Any less and the cards' lower buttons would be cut off, with no way to scroll to them.
    setMinimumHeight(kSurroundHeight + Card::kMinimumHeight);

    // The stretch stays last in the row, as appendCard() inserts before it, and so keeps the cards
    // together at the left.
    m_cardRow = row({stretch()}, {.spacing = 4, .margins = Margins(4, kCardMargin, 4, kCardMargin)});
    m_scrollArea = scrollPage(panel(m_cardRow));
    m_scrollArea->setObjectName("cardScroller");
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->widget()->setObjectName("cardContainer");
    // A row that grows or shrinks at its end leaves the cards where they are: only what it uncovers needs painting.
    m_scrollArea->widget()->setAttribute(Qt::WA_StaticContents);
    m_scrollArea->viewport()->setAttribute(Qt::WA_StaticContents);
    m_scrollArea->installEventFilter(this);

    // buildHeader() creates the chips and the search button, so it must run before the two updates
    // below.
    setLayout(column({buildHeader(), grow(m_scrollArea)}, {.spacing = 0, .margins = 0}));
    updateChipStates();
    updateSearchButton();

    // The callback works beside the GUI thread, so it touches no widget and only passes the card's
    // pointer and ticket along. The image is made before the lock is taken; showMadeThumbnails()
    // therefore waits for no more than a push_back.
    m_thumbnailMaker.start([this](ThumbnailRequest& request) {
        MadeThumbnail made{std::move(request.card), request.ticket, makeThumbnail(*request.frame)};
        const std::scoped_lock lock(m_madeMutex);
        m_made.push_back(std::move(made));
        return true;
    });
}

// Only stores the pointers, each of which may be null; the cards change at the next rebuild().
void InputStripPanel::setEngine(SourceRegistry* registry, SceneCompositor* compositor, AudioEngine* audioEngine)
{
    m_registry = registry;
    m_compositor = compositor;
    m_audioEngine = audioEngine;
}

// At the hinted height of 240 the header takes 34 and leaves the scroll area 206. The container is
// then capped at 196, which is a card of 190 with a margin of 3 above and below.
bool InputStripPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The cards keep the scroll bar's room while it is hidden as well. Were they to grow and shrink with it, every card
    // would be laid out and painted again whenever an input brings the bar in or takes it away.
    if (watched == m_scrollArea && event->type() == QEvent::Resize)
        m_scrollArea->widget()->setMaximumHeight(static_cast<QResizeEvent*>(event)->size().height() - kScrollBarHeight);
    return QWidget::eventFilter(watched, event);
}

// The height comes to 34 + 2 * 3 + 10 + 190 = 240.
QSize InputStripPanel::sizeHint() const
{
    return {QWidget::sizeHint().width(), kSurroundHeight + kNaturalCardHeight};
}

QWidget* InputStripPanel::buildHeader()
{
    m_searchButton = headerControl(button({}, this, &InputStripPanel::onSearchRequested), "searchButton");
    m_searchButton->setMaximumWidth(kSearchMaximumWidth);
    m_searchButton->setIcon(magnifierIcon());
    m_searchButton->setIconSize({18, 18});

    m_categoryBox = headerControl(comboBox(kFilterCategories), "categoryBox");
    m_categoryBox->setMinimumWidth(120);
    m_categoryBox->setMaximumWidth(160);
    m_categoryBox->setToolTip("Filtrer par catégorie");
    // Connected once the box has its entries, so filling it does not run the filter on a panel
    // that is still being built.
    connect(m_categoryBox, &QComboBox::currentIndexChanged, this, &InputStripPanel::onCategoryFilterChanged);

    QLabel* note = plainLabel("♪");
    note->setObjectName("mixerMark");
    QPushButton* mixer = headerControl(button("Mixer audio", this, &InputStripPanel::audioMixerToggled), "mixerButton");

    QWidget* header = panel(row({buildChips(), gap(6), m_searchButton, gap(8), m_categoryBox, stretch(), note, mixer},
                                {.spacing = 4, .margins = Margins(8, 4, 8, 4)}));
    header->setObjectName("stripHeader");
    header->setFixedHeight(kHeaderHeight);
    return header;
}

QLayout* InputStripPanel::buildChips()
{
    QHBoxLayout* chips = row({}, {.spacing = 4});
    for (int index = 0; index < kChipCategories.size(); ++index) {
        // The index is captured by value, since the loop variable is gone by the time a chip is
        // clicked.
        QPushButton* chip = button({}, this, [this, index] { onChipClicked(index); });
        chip->setProperty("role", "chip");
        chip->setProperty("category", kChipCategories[index]);
        chip->setFixedSize(22, 14);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setCheckable(true);
        chip->setToolTip(index == 0
                             ? "Voir toutes les entrées"
                             : QString("Voir les entrées affectées à la catégorie %1").arg(kChipCategories[index]));
        chips->addWidget(chip);
        // updateChipStates() relies on m_chips having the order of kChipCategories.
        m_chips.push_back(chip);
    }
    return chips;
}

// The order returned here is the order of the cards: the input at position 0 belongs to card
// number 1.
InputStripPanel::Inputs InputStripPanel::sortedInputs() const
{
    return m_registry ? m_registry->listedSources() : Inputs();
}

// Reuses cards by position: with five cards and three inputs the last two go, and with two cards
// and four inputs two are added. Without a registry the strip ends up empty, whereas a registry
// without inputs gives the blank placeholders.
void InputStripPanel::rebuild()
{
    const Inputs inputs = m_registry ? sortedInputs() : Inputs();
    // A card is a score of styled widgets, and building every one anew held up the render tick for frames on end
    // whenever an input came or went. The cards that stay are reset to what a new card shows instead.
    clearCards(m_showsPlaceholders ? 0 : inputs.size());
    // Placeholders were made by appendCard() alone and have none of the connections of an input's
    // card, so the call above kept none of them for reuse.
    m_showsPlaceholders = false;
    if (!m_registry)
        return;

    for (size_t i = 0; i < inputs.size(); ++i) {
        if (i < m_cards.size())
            showInput(*m_cards[i], *inputs[i]);
        else
            appendInputCard(*inputs[i]);
    }
    if (m_cards.empty()) {
        for (int count = 0; count < kPlaceholderCards; ++count)
            appendCard("Blank");
        m_showsPlaceholders = true;
    }

    // This also decides which cards are visible, as it ends in applyFilter(); it must come after
    // the cards are in place.
    rebuildCategories();
    updateOverlayIndicators(m_compositor);
    refreshAudioStates();
    // The tally is remembered as input numbers, not as inputs, so it goes to whichever cards hold
    // those numbers now.
    setActiveInputs(m_previewInput, m_programInput);
}

// Cards go from the end, so those kept still have the numbers from 1 up to the count kept.
void InputStripPanel::clearCards(size_t kept)
{
    // A card's own button may be what removed its input.
    for (; m_cards.size() > kept; m_cards.pop_back())
        removeLater(m_cardRow, m_cards.back());
}

// With three cards present, the new one is inserted at index 3, just before the stretch, and gets
// number 4.
Card* InputStripPanel::appendCard(const QString& name)
{
    const int index = int(m_cards.size());
    auto* card = new Card(index + 1, name, m_scrollArea->widget());
    m_cardRow->insertWidget(index, card);
    m_cards.push_back(card);
    return card;
}

// The connections are made once in a card's life. A reused card keeps them, so they belong here
// and not in showInput(), where each rebuild would add another set and every click would be
// reported several times.
void InputStripPanel::appendInputCard(const ISource& input)
{
    Card* card = appendCard(input.displayName());
    showInput(*card, input);

    connect(card, &Card::goClicked, this, &InputStripPanel::inputGoClicked);
    connect(card, &Card::cutClicked, this, &InputStripPanel::inputCutClicked);
    connect(card, &Card::closeClicked, this, &InputStripPanel::inputCloseClicked);
    connect(card, &Card::gearClicked, this, &InputStripPanel::inputGearClicked);
    connect(card, &Card::overlayClicked, this, &InputStripPanel::inputOverlayClicked);
    connect(card, &Card::overlayContextMenuRequested, this, &InputStripPanel::inputOverlayContextMenuRequested);
    connect(card, &Card::playClicked, this, &InputStripPanel::inputPlayClicked);
    connect(card, &Card::loopToggled, this, &InputStripPanel::inputLoopToggled);
    connect(card, &Card::audioClicked, this, &InputStripPanel::inputAudioClicked);
    connect(card, &Card::monitorClicked, this, &InputStripPanel::inputMonitorClicked);
    connect(card, &Card::lockToggled, this, &InputStripPanel::inputLockToggled);
    connect(card, &Card::contextActionRequested, this, &InputStripPanel::inputContextActionRequested);

    card->setContextMenuPolicy(Qt::CustomContextMenu);
    // The number is asked of the card when the menu opens, and the input is looked up from it
    // then, so the menu fits whatever input the card shows by that time.
    connect(card, &QWidget::customContextMenuRequested, this, [this, card](const QPoint& position) {
        showInputContextMenu(card->inputNumber(), card->mapToGlobal(position));
    });
}

void InputStripPanel::showInput(Card& card, const ISource& input)
{
    // The rest of the rebuild sets the tally, the overlays and the mute of inputs with a sound channel; the picture
    // waits for the next refresh.
    card.setTitle(input.displayName());
    card.setLocked(input.isLocked());
    card.setLooping(isLooping(input));
    // refreshAudioStates() passes over inputs without a sound channel, so a reused card would keep
    // the mute of its former input.
    card.setAudioMuted(false);
    card.setThumbnail({});
}

// Program wins when both numbers are the same. A number that no card has lights nothing, but it is
// remembered for the next rebuild().
void InputStripPanel::setActiveInputs(int previewInput, int programInput)
{
    m_previewInput = previewInput;
    m_programInput = programInput;
    for (Card* card : m_cards) {
        if (card->inputNumber() == programInput)
            card->setTallyState(TallyState::Program);
        else
            card->setTallyState(card->inputNumber() == previewInput ? TallyState::Preview : TallyState::Idle);
    }
}

// A number without a card is ignored.
void InputStripPanel::setInputMuted(int inputNumber, bool muted)
{
    if (const auto card = std::ranges::find(m_cards, inputNumber, &Card::inputNumber); card != m_cards.end())
        (*card)->setAudioMuted(muted);
}

void InputStripPanel::refreshAudioStates()
{
    if (!m_audioEngine)
        return;
    for (int number = 1; const auto& input : sortedInputs()) {
        if (const auto channel = m_audioEngine->preMixer().findChannel(input->id()))
            setInputMuted(number, channel->mute);
        // Counts inputs without a channel too; otherwise the mutes after such an input would land
        // one card too early.
        ++number;
    }
}

// Cards count overlay channels from 1 and the compositor from 0, so channel 1 is compared with
// source 0. A null compositor leaves the inputs empty, and the size test then both clears every
// indicator and keeps the pointer from being used.
void InputStripPanel::updateOverlayIndicators(const SceneCompositor* compositor)
{
    const Inputs inputs = compositor ? sortedInputs() : Inputs();
    for (size_t i = 0; Card * card : m_cards) {
        for (int channel = 1; channel <= Card::kOverlayChannels; ++channel) {
            const bool active = i < inputs.size() && compositor->overlayChannelSource(channel - 1) == inputs[i]->id();
            card->setOverlayActive(channel, active);
        }
        ++i;
    }
}

// Spreads the work over several calls: with ten cards and four shares, share 1 handles indices 1,
// 5 and 9, and shares 0 to 3 in turn reach every card. A count of 0 shares is taken as 1, as a
// step of 0 would never end the loop.
void InputStripPanel::updateThumbnails(size_t share, size_t shares)
{
    showMadeThumbnails();
    const Inputs inputs = sortedInputs();
    // The container's position turns negative as the row is scrolled: at 300 pixels to the right
    // it is -300, so the visible part begins at x = 300 in the coordinates of the cards.
    const QRect inView = m_scrollArea->viewport()->rect().translated(-m_scrollArea->widget()->pos());
    for (size_t i = share; i < std::min(m_cards.size(), inputs.size()); i += std::max<size_t>(shares, 1)) {
        // Cards that are filtered out or scrolled away cost no frame and no scaling.
        if (!m_cards[i]->isVisible() || !m_cards[i]->geometry().intersects(inView))
            continue;
        if (FramePtr frame = inputs[i]->acquireFrame(); frame && m_cards[i]->wantsThumbnailOf(*frame))
            requestThumbnail(*m_cards[i], std::move(frame));
    }
}

void InputStripPanel::showMadeThumbnails()
{
    std::vector<MadeThumbnail> made;
    {
        const std::scoped_lock lock(m_madeMutex);
        // Swapping empties m_made in one short step, so the maker can go on adding while the
        // images are shown without the lock.
        made.swap(m_made);
    }
    // Every finished request counts, also one whose card has been deleted meanwhile.
    m_thumbnailsInFlight -= made.size();
    for (MadeThumbnail& each : made) {
        // The card may have gone while its picture was being made; its pointer is then null and
        // the image is dropped.
        if (each.card)
            each.card->showThumbnail(std::move(each.image), each.ticket);
    }
}

// The ticket goes with the frame to the maker and comes back with the image, so that the card can
// be given both together.
void InputStripPanel::requestThumbnail(Card& card, FramePtr frame)
{
    const uint64_t ticket = card.awaitThumbnailOf(*frame);
    // Counts requests handed over and not yet collected. With 7 in flight, a push that drops 2
    // leaves 8 - 2 = 6.
    ++m_thumbnailsInFlight;
    // Read now, because the frame is moved into the request in the next statement.
    const size_t bytes = frame->pictureBytes();
    if (const int dropped = m_thumbnailMaker.push({&card, ticket, std::move(frame)}, bytes); dropped > 0) {
        // The cards of the dropped requests would wait for ever; let all of them ask again.
        m_thumbnailsInFlight -= size_t(dropped);
        for (Card* each : m_cards)
            each->forgetAwaitedThumbnail();
    }
}

void InputStripPanel::onChipClicked(int chipIndex)
{
    if (chipIndex >= 0 && chipIndex < kChipCategories.size())
        selectCategory(chipIndex == 0 ? QString() : kChipCategories[chipIndex]);
}

// The box shows "All" where m_currentCategory is empty, so the name is translated here and back
// again in selectCategory().
void InputStripPanel::onCategoryFilterChanged(int)
{
    const QString text = m_categoryBox->currentText();
    selectCategory(text == kAllCategories ? QString() : text);
}

// Chips and box both end up here, which keeps them and the filter in step whichever one was used.
void InputStripPanel::selectCategory(const QString& category)
{
    m_currentCategory = category;
    // Without the blocker, setting the text would call onCategoryFilterChanged() and come back
    // into this method.
    const QSignalBlocker blocker(m_categoryBox);
    m_categoryBox->setCurrentText(category.isEmpty() ? kAllCategories : category);
    updateChipStates();
    applyFilter();
}

// An empty category, or one without a chip such as "Media", is not found, and the -1 becomes 0,
// the chip for all; "Verte" gives 2. Setting every chip also undoes the toggling that Qt does on a
// click, so clicking the active chip leaves it checked.
void InputStripPanel::updateChipStates()
{
    const qsizetype active = std::max<qsizetype>(kChipCategories.indexOf(m_currentCategory), 0);
    for (qsizetype index = 0; QPushButton * chip : m_chips)
        chip->setChecked(index++ == active);
}

// Lists the fixed categories first, then each further one found on an input, once, in the order of
// the inputs.
void InputStripPanel::rebuildCategories()
{
    QStringList categories = kFilterCategories;
    for (const auto& input : sortedInputs()) {
        if (const QString category = input->category(); !category.isEmpty() && !categories.contains(category))
            categories.append(category);
    }

    // Clearing and filling the box changes its index; unblocked, that would overwrite
    // m_currentCategory before it is checked below.
    const QSignalBlocker blocker(m_categoryBox);
    m_categoryBox->clear();
    m_categoryBox->addItems(categories);
    // A filter on a category that is gone would hide every card, with nothing to show why.
    selectCategory(categories.contains(m_currentCategory) ? m_currentCategory : QString());
}

// A card must match both the category and the search text. Placeholder cards have no input, so
// they show only while neither filter is set.
void InputStripPanel::applyFilter()
{
    const auto passes = [this](const ISource& input) {
        return (m_currentCategory.isEmpty() || input.category() == m_currentCategory) &&
               input.displayName().toLower().contains(m_searchText);
    };
    const bool showsAll = m_currentCategory.isEmpty() && m_searchText.isEmpty();
    const Inputs inputs = sortedInputs();
    std::vector<bool> shown(m_cards.size());
    for (size_t i = 0; i < m_cards.size(); ++i)
        shown[i] = showsAll || (i < inputs.size() && passes(*inputs[i]));

    // The row is made wide enough for the cards before they show: a row laid out narrower squeezes every card
    // together, and the scroll area's widening it afterwards moves each one back, so that all are painted again.
    const int count = int(std::ranges::count(shown, true));
    const QMargins margins = m_cardRow->contentsMargins();
    // Three visible cards need 4 + 4 for the margins, three card widths and two gaps of 4. With no
    // card visible, the max() keeps the gaps from counting as -1.
    m_scrollArea->widget()->setMinimumWidth(margins.left() + margins.right() + count * Card::kWidth +
                                            std::max(count - 1, 0) * m_cardRow->spacing());
    for (size_t i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setVisible(shown[i]);
}

void InputStripPanel::onSearchRequested()
{
    InputSearchDialog dialog(m_searchText, this);
    // Cancelling keeps the former search, while accepting an empty text ends it.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_searchText = dialog.searchText();
    updateSearchButton();
    applyFilter();
}

// The text is cut in the middle to at most 160 pixels, and 40 are added for the icon and the
// padding, which just reaches the maximum of 200; text 90 pixels wide gives 130. The tooltip
// carries the search in full.
void InputStripPanel::updateSearchButton()
{
    const QFontMetrics metrics = m_searchButton->fontMetrics();
    const QString shown = metrics.elidedText(m_searchText, Qt::ElideMiddle, 160);
    // A button would take an "&" in the search text as the mark of a shortcut key and not show it.
    m_searchButton->setText(escapeMnemonics(shown));
    if (m_searchText.isEmpty()) {
        m_searchButton->setMinimumWidth(kSearchMinimumWidth);
        m_searchButton->setToolTip("Rechercher une entrée");
    } else {
        m_searchButton->setMinimumWidth(std::min(metrics.horizontalAdvance(shown) + 40, kSearchMaximumWidth));
        m_searchButton->setToolTip(QString("Recherche active : %1\nCliquer pour modifier").arg(m_searchText));
    }
}

// Resolves the number to an input only now, and opens no menu when there is none, as on a
// placeholder.
void InputStripPanel::showInputContextMenu(int inputNumber, const QPoint& globalPosition)
{
    const auto input = m_registry ? m_registry->source(m_registry->idForInput(inputNumber)) : nullptr;
    if (!input)
        return;
    QMenu menu;
    menu.setStyleSheet(theme::styleSheet("input-menu"));
    if (const auto browser = std::dynamic_pointer_cast<BrowserSource>(input))
        addBrowserEntries(menu, browser, this);
    addCategoryMenu(menu, input);
    menu.exec(globalPosition);
}

// The actions hold the input by shared pointer, so it stays alive while the menu or the name
// prompt is open, even if it is removed from the registry meanwhile.
void InputStripPanel::addCategoryMenu(QMenu& menu, const std::shared_ptr<ISource>& input)
{
    QMenu* categories = menu.addMenu("Set Category");
    // Skips "All", which stands for no filter and is not a category to assign.
    for (const QString& category : kFilterCategories.mid(1)) {
        QAction* choice =
            categories->addAction(category, this, [this, input, category] { assignCategory(*input, category); });
        // Only the input's present category becomes checkable. This must come before setChecked(),
        // which has no effect on an action that is not checkable.
        choice->setCheckable(category == input->category());
        choice->setChecked(choice->isCheckable());
    }
    categories->addSeparator();
    categories->addAction("Custom...", this, [this, input] {
        const auto name = prompt::text(this, "Set Category", "Category name:", input->category());
        // A cancelled prompt and an empty name both leave the category as it is.
        if (name && !name->isEmpty())
            assignCategory(*input, *name);
    });
}

// Rebuilding the list offers a new name in the box at once and runs the filter again, so an input
// moved out of the category on show disappears. If that category now has no input and is not a
// fixed one, the filter goes back to all.
void InputStripPanel::assignCategory(ISource& input, const QString& category)
{
    input.setCategory(category);
    rebuildCategories();
}

} // namespace sorvane
