/*
 * Builds the card's title bar, picture and two rows of buttons, and turns clicks and menu choices
 * into signals that carry the card's input number. State flows the other way through the setters,
 * which store a value and pass it on as a style property, text or tooltip. A lock disables the
 * buttons that were registered for it while the card was built. Pictures arrive either directly or
 * by a ticket: the caller asks whether a frame is wanted, takes a ticket for it and hands that
 * back with the finished image, so that a late one can be told apart and dropped.
 */
#include "ui/strip/InputThumbnailWidget.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <utility>

namespace sorvane {
namespace {

constexpr int kBarHeight = 22;
constexpr int kButtonSide = 20;
constexpr qsizetype kLongestName = 16;

// An aggregate, so that callers may name just the fields they need: without a text the button
// starts blank, and without a width it is a square of 20.
struct ButtonLook {
    const char* role;
    QString text;
    QString toolTip;
    int width = kButtonSide;
};

QPushButton* cardButton(const ButtonLook& look)
{
    QPushButton* result = button(look.text);
    result->setProperty("role", look.role);
    result->setToolTip(look.toolTip);
    result->setFixedSize(look.width, kButtonSide);
    return result;
}

QWidget* bar(const char* name, QLayout* layout)
{
    QWidget* result = panel(layout);
    result->setObjectName(name);
    result->setFixedHeight(kBarHeight);
    return result;
}

QWidget* buttonRow(const char* name, std::initializer_list<LayoutItem> buttons)
{
    return bar(name, row(buttons, {.spacing = 2, .margins = Margins(2, 0, 2, 0)}));
}

// Guards the arrays, which are indexed by channel - 1: channel 1 is slot 0 and channel 8 is slot
// 7.
bool isOverlayChannel(int channel)
{
    return channel >= 1 && channel <= InputThumbnailWidget::kOverlayChannels;
}

} // namespace

InputThumbnailWidget::InputThumbnailWidget(int inputNumber, const QString& name, QWidget* parent)
    : QWidget(parent), m_inputNumber(inputNumber)
{
    setObjectName("inputCard");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::styleSheet("input-card"));
    setFixedWidth(kWidth);
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    // The picture must exist before setLayout() below places it.
    m_picture = new QLabel;
    m_picture->setObjectName("cardPicture");
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setScaledContents(true);
    // Keeps the size of the pixmap out of the layout, so that a new thumbnail cannot resize the
    // card; the label takes the room left over and stretches its content to it.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    setLayout(column({buildHeader(), grow(m_picture), buildUpperRow(), buildLowerRow()}, {.spacing = 0, .margins = 0}));
    // These setters write to widgets that the build functions create, so they must follow
    // setLayout(). They apply the default state once, so that texts and styles agree with the
    // fields from the start.
    setTitle(name);
    setTallyState(m_tallyState);
    setLocked(m_locked);
    setAudioMuted(m_muted);
}

QWidget* InputThumbnailWidget::buildHeader()
{
    m_title = plainLabel();
    m_title->setObjectName("cardTitle");

    // Not guarded: a lock that disabled its own button could not be undone from it.
    m_lockButton = cardButton({.role = "lock", .toolTip = "Lock input (blocks GO/Cut/Close)"});
    connect(m_lockButton, &QPushButton::clicked, this, [this] {
        // Flips the state before emitting, so that the signal carries the new one: a click on an
        // unlocked card reports true.
        setLocked(!m_locked);
        emit lockToggled(m_inputNumber, m_locked);
    });
    QPushButton* remove =
        reporting(cardButton({"remove", "×", "Supprimer cette entrée"}), &InputThumbnailWidget::closeClicked);

    m_header = bar("cardHeader",
                   row({grow(m_title), m_lockButton, guarded(remove)}, {.spacing = 3, .margins = Margins(3, 0, 2, 0)}));
    return m_header;
}

QWidget* InputThumbnailWidget::buildUpperRow()
{
    m_loopButton = cardButton({"loop", "↺", "Loop"});
    connect(m_loopButton, &QPushButton::clicked, this, [this] {
        setLooping(!m_looping);
        emit loopToggled(m_inputNumber, m_looping);
    });
    QPushButton* go = cardButton({.role = "go", .text = "GO", .width = 34});
    QPushButton* cut = cardButton({.role = "cut", .text = "Cut", .width = 34});
    QPushButton* play =
        cardButton({"play", "▶", "Lecture/Pause du média de cette entrée\n(n'affecte ni l'aperçu ni le programme)"});

    // Loop and play are left out of guarded() and so stay usable on a locked card, unlike the
    // overlay channels, GO and Cut.
    return buttonRow("upperButtons", {overlayButton(1), overlayButton(2), overlayButton(3), overlayButton(4),
                                      guarded(reporting(go, &InputThumbnailWidget::goClicked)),
                                      guarded(reporting(cut, &InputThumbnailWidget::cutClicked)), m_loopButton,
                                      reporting(play, &InputThumbnailWidget::playClicked), stretch()});
}

QWidget* InputThumbnailWidget::buildLowerRow()
{
    m_audioButton = reporting(cardButton({.role = "audio", .width = 40}), &InputThumbnailWidget::audioClicked);
    QPushButton* monitor = reporting(cardButton({"monitor", "▢", "Monitor"}), &InputThumbnailWidget::monitorClicked);
    QPushButton* settings = reporting(cardButton({"settings", "⚙", "Settings"}), &InputThumbnailWidget::gearClicked);

    return buttonRow("lowerButtons", {overlayButton(5), overlayButton(6), overlayButton(7), overlayButton(8),
                                      m_audioButton, monitor, settings, stretch()});
}

// Forwards a click as the given signal and returns the same button, so that calls can be nested
// inside a layout list.
QPushButton* InputThumbnailWidget::reporting(QPushButton* button, void (InputThumbnailWidget::*signal)(int))
{
    connect(button, &QPushButton::clicked, this, [this, signal] { emit(this->*signal)(m_inputNumber); });
    return button;
}

// Only registers the button; its enabled state changes at the next setLocked(). The constructor
// calls that after all rows are built, which covers every button registered there.
QPushButton* InputThumbnailWidget::guarded(QPushButton* button)
{
    m_guardedButtons.push_back(button);
    return button;
}

// Expects a channel from 1 to 8 and does not check it. Each channel is built once, as its slot
// holds a single button for setOverlayActive() to restyle.
QPushButton* InputThumbnailWidget::overlayButton(int channel)
{
    const QString toolTip = QString("Overlay PiP canal %1 (ce n'est PAS un sélecteur d'entrée)\n"
                                    "Clic gauche : activer/désactiver l'incrustation sur le programme\n"
                                    "Clic droit : ajuster position et taille")
                                .arg(channel);
    QPushButton* result = cardButton({"overlay", QString::number(channel), toolTip});
    // Makes a right click on the button emit its own signal instead of opening the card's menu.
    result->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(result, &QPushButton::clicked, this, [this, channel] { emit overlayClicked(m_inputNumber, channel); });
    connect(result, &QWidget::customContextMenuRequested, this,
            [this, channel] { emit overlayContextMenuRequested(m_inputNumber, channel); });
    m_overlayButtons[size_t(channel - 1)] = result;
    return guarded(result);
}

// A name of 16 characters is shown whole; one of 17 becomes its first 14 and two dots, so the
// shown name never exceeds 16. The input number comes on top of that.
void InputThumbnailWidget::setTitle(const QString& name)
{
    const QString shown = name.size() > kLongestName ? name.left(kLongestName - 2) + ".." : name;
    m_title->setText(QString::number(m_inputNumber) + ' ' + shown);
}

void InputThumbnailWidget::setTallyState(TallyState state)
{
    m_tallyState = state;
    theme::setStyleState(m_header, "tally", int(state));
}

void InputThumbnailWidget::setLooping(bool looping)
{
    m_looping = looping;
    theme::setStyleState(m_loopButton, "on", looping);
}

void InputThumbnailWidget::setLocked(bool locked)
{
    m_locked = locked;
    m_lockButton->setText(locked ? "🔒" : "🔓");
    theme::setStyleState(m_lockButton, "on", locked);
    for (QPushButton* button : m_guardedButtons)
        button->setEnabled(!locked);
}

void InputThumbnailWidget::setAudioMuted(bool muted)
{
    m_muted = muted;
    m_audioButton->setText(muted ? "Mut" : "Audio");
    m_audioButton->setToolTip(muted ? "Audio muté — cliquer pour réactiver" : "Audio en lecture — cliquer pour muter");
    theme::setStyleState(m_audioButton, "muted", muted);
}

bool InputThumbnailWidget::isOverlayActive(int channel) const
{
    return isOverlayChannel(channel) && m_overlayActive[size_t(channel - 1)];
}

void InputThumbnailWidget::setOverlayActive(int channel, bool active)
{
    // The range check has to come first: for channel 9, isOverlayActive() returns false, so a
    // request to activate it would pass the second test and write past the array. An unchanged
    // state returns early and spares the restyling.
    if (!isOverlayChannel(channel) || isOverlayActive(channel) == active)
        return;
    m_overlayActive[size_t(channel - 1)] = active;
    theme::setStyleState(m_overlayButtons[size_t(channel - 1)], "on", active);
}

void InputThumbnailWidget::setThumbnail(const QImage& image)
{
    // Retires the ticket of a thumbnail still being made, which would otherwise replace this image
    // when it arrives.
    forgetAwaitedThumbnail();
    m_shown = {};
    m_picture->setPixmap(QPixmap::fromImage(image));
}

// Refusing while one is awaited limits the card to a single thumbnail in the making, however often
// it is asked.
bool InputThumbnailWidget::wantsThumbnailOf(const AVFrameBundle& frame) const
{
    return frame.hasPicture() && !m_awaitsThumbnail && !m_shown.matches(frame);
}

// Each call makes earlier tickets stale. From 0 it returns 1; if setThumbnail() then raises the
// count to 2, showThumbnail() with ticket 1 does nothing.
uint64_t InputThumbnailWidget::awaitThumbnailOf(const AVFrameBundle& frame)
{
    m_awaited = AwaitedPicture(frame);
    m_awaitsThumbnail = true;
    return ++m_thumbnailTicket;
}

void InputThumbnailWidget::showThumbnail(QImage image, uint64_t ticket)
{
    // The flag covers the count left by forgetAwaitedThumbnail(), which was never handed out as a
    // ticket.
    if (ticket != m_thumbnailTicket || !m_awaitsThumbnail)
        return;
    m_picture->setPixmap(QPixmap::fromImage(std::move(image)));
    // A buffer that went back meanwhile held a picture that the input has replaced; the next round asks again.
    m_shown = m_awaited.held();
    // Must come after m_shown is taken, because it clears m_awaited.
    forgetAwaitedThumbnail();
}

void InputThumbnailWidget::forgetAwaitedThumbnail()
{
    m_awaited = {};
    m_awaitsThumbnail = false;
    ++m_thumbnailTicket;
}

void InputThumbnailWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // On the heap and not run with exec(): the strip may replace this card while its menu is open.
    auto* menu = new QMenu(this);
    // Frees the menu once it closes; if the card goes first, it takes the menu along as its child.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const QString& text, const QString& action) {
        // The inner lambda copies the action name, since it runs after this function has returned
        // and its locals are gone.
        return menu->addAction(text, this, [this, action] { emit contextActionRequested(m_inputNumber, action); });
    };
    add("Renommer…", "rename");
    add("📐 Position de l'overlay…", "position");
    menu->addSeparator();
    // Text and action follow the lock as it is when the menu opens. Unlike the lock button,
    // choosing this only emits the request and leaves m_locked as it is.
    add(m_locked ? "🔓 Déverrouiller" : "🔒 Verrouiller", m_locked ? "unlock" : "lock");
    add("Catégorie…", "category");
    add("Couleur de tally…", "color");
    menu->addSeparator();
    add("Dupliquer", "duplicate");
    add("Propriétés…", "properties");
    menu->addSeparator();
    add("❌ Supprimer cette entrée", "remove")->setShortcut(QKeySequence::Delete);
    // Returns at once, and the choice arrives later through the event loop.
    menu->popup(event->globalPos());
}

} // namespace sorvane
