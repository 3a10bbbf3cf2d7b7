/*
 * Edits all streaming channels through one form. Each channel's settings live in m_channels, and
 * the form shows the one at m_current: showChannel() copies from the array to the widgets,
 * storeForm() copies back. So storeForm() has to run before m_current changes or the array is
 * saved. A start or stop click saves first and then emits a request, while the live flags, from
 * which the button captions follow, change only in setChannelLive().
 */
#include "output/panels/StreamingSettingsDialog.h"

#include "output/streaming/StreamKeyStore.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>

#include <algorithm>

namespace sorvane {
namespace {

constexpr const char* kProfilesKey = "streaming/profiles";
constexpr const char* kKeyringNotice =
    "Le trousseau de clés est absent ou verrouillé. Les clés de flux saisies ici ne sont gardées que jusqu'à la "
    "fermeture de Sorvane.";

QStringList destinationPresets()
{
    return {"Custom RTMP Server", "Twitch", "YouTube Live", "Kick", "Facebook Live", "SRT (Caller)", "SRT (Listener)"};
}

QStringList qualityPresets()
{
    return {
        "H264 720p 1,5mbps AAC 96kbps",  "H264 720p 3mbps AAC 128kbps",    "H264 720p 4,5mbps AAC 128kbps",
        "H264 1080p 3mbps AAC 128kbps",  "H264 1080p 4,5mbps AAC 128kbps", "H264 1080p 6mbps AAC 192kbps",
        "H264 1080p 10mbps AAC 192kbps", "H265 1080p 4,5mbps AAC 128kbps", "H265 1080p 6mbps AAC 192kbps",
        "H265 4K 15mbps AAC 192kbps",    "AV1 1080p 4mbps Opus 128kbps",
    };
}

// Guards the public calls, whose number comes from outside. The arrays are indexed by size_t,
// where -1 would become a huge index.
bool isChannel(int channel)
{
    return channel >= 0 && channel < kStreamChannelCount;
}

// Hands the widget back as its own type, so it can be named inside the expression that creates it.
// Style sheets can select by this name.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// Sets caption and style together so they cannot disagree: with subject "2", stops gives "⏹ Stop
// 2" and otherwise "Start 2".
void showAction(QPushButton* button, bool stops, const QString& subject)
{
    button->setText((stops ? "⏹ Stop " : "Start ") + subject);
    theme::setStyleState(button, "action", stops ? "stop" : "start");
}

} // namespace

StreamingSettingsDialog::StreamingSettingsDialog(StreamKeyStore& keys, QWidget* parent) : QDialog(parent), m_keys(keys)
{
    setWindowTitle("Streaming Settings");
    setStyleSheet(theme::styleSheet("streaming-settings"));
    setMinimumSize(720, 520);
    resize(860, 560);

    m_keyringNotice = named(hintLabel(kKeyringNotice), "keyringNotice");
    // The build functions create the widgets that the rest of the constructor fills, so the layout
    // comes before any loading or showing.
    setLayout(column({buildProfileRow(), gap(4), buildChannelRow(), gap(4), buildForm(), stretch(), m_keyringNotice,
                      buildActionRow()},
                     {.spacing = 10, .margins = Margins(16, 12, 16, 12)}));

    // With nothing stored yet, the list starts with the single entry "Default".
    m_profiles->addItems(QSettings("Sorvane", "Sorvane").value(kProfilesKey, QStringList{"Default"}).toStringList());
    // A save writes all five, so all five are loaded.
    for (int channel = 0; channel < kStreamChannelCount; ++channel)
        loadChannel(channel);
    m_keyringNotice->setVisible(!m_keys.isReachable());
    showChannel();
    refreshChannelButtons();
}

// A number out of range or a repeated report changes nothing. Both refreshes are needed: one
// channel going live alters its own mark, and also "Start All" even when another channel is
// selected.
void StreamingSettingsDialog::setChannelLive(int channel, bool live)
{
    if (!isChannel(channel) || isChannelLive(channel) == live)
        return;
    m_live[size_t(channel)] = live;
    refreshChannelButtons();
    refreshStartButtons();
}

bool StreamingSettingsDialog::isChannelLive(int channel) const
{
    return isChannel(channel) && m_live[size_t(channel)];
}

// A number out of range gets default settings instead of an error.
StreamChannelSettings StreamingSettingsDialog::channelConfig(int channel) const
{
    return isChannel(channel) ? m_channels[size_t(channel)] : StreamChannelSettings();
}

QLayout* StreamingSettingsDialog::buildProfileRow()
{
    m_profiles = named(comboBox({}), "profiles");
    m_profiles->setMinimumWidth(380);
    return row({plainLabel("Profil"), grow(m_profiles), button("Ajouter", this, &StreamingSettingsDialog::onAddProfile),
                button("Effacer", this, &StreamingSettingsDialog::onRemoveProfile)});
}

QLayout* StreamingSettingsDialog::buildChannelRow()
{
    m_channelButtons = new QButtonGroup(this);
    QHBoxLayout* layout = row({stretch()});
    for (int channel = 0; channel < kStreamChannelCount; ++channel) {
        QPushButton* channelButton = named(button({}), "channel");
        channelButton->setCheckable(true);
        // idClicked answers to clicks, not to setChecked(), so this does not call selectChannel(),
        // which needs a form that is not built yet.
        channelButton->setChecked(channel == m_current);
        channelButton->setFixedSize(52, 32);
        // The id is the channel's index from 0, so idClicked passes selectChannel() the channel
        // itself, and button(channel) finds the button again.
        m_channelButtons->addButton(channelButton, channel);
        layout->addWidget(channelButton);
    }
    layout->addStretch(1);
    connect(m_channelButtons, &QButtonGroup::idClicked, this, &StreamingSettingsDialog::selectChannel);
    return layout;
}

QLayout* StreamingSettingsDialog::buildForm()
{
    m_destination = named(comboBox(destinationPresets()), "destination");
    m_url = named(new QLineEdit, "url");
    m_url->setPlaceholderText("rtmp://live.twitch.tv/app/");
    m_streamKey = named(new QLineEdit, "streamKey");
    m_streamKey->setPlaceholderText("stream_key");
    // Masks the display only; text() still gives storeForm() the key as typed.
    m_streamKey->setEchoMode(QLineEdit::Password);
    QPushButton* advanced = button("Avancé");
    advanced->setFixedWidth(160);

    m_quality = named(comboBox(qualityPresets()), "quality");
    QPushButton* customQuality = named(button("⚙"), "gear");
    customQuality->setFixedSize(28, 28);
    customQuality->setToolTip("Paramètres qualité personnalisés");
    m_application = comboBox({"FFMPEG", "GStreamer"});
    m_application->setFixedWidth(140);
    m_hwEncoder = new QCheckBox("Encoder utilisation du matériel");

    QFormLayout* layout = form(
        {
            {"Destination", m_destination},
            {"URL", m_url},
            {"Nom du flux ou de la clé", m_streamKey},
            {{}, row({stretch(), advanced})},
            {"Qualité", row({grow(m_quality), customQuality})},
            {"Application", row({m_application, stretch(), m_hwEncoder})},
        },
        {.spacing = 10});
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return layout;
}

QLayout* StreamingSettingsDialog::buildActionRow()
{
    // These captions fit the starting state, channel 0 selected and nothing live. The constructor
    // does not refresh them.
    m_startAll = button("Start All", this, &StreamingSettingsDialog::onStartAllClicked);
    m_startChannel = button("Start 1", this, &StreamingSettingsDialog::onStartChannelClicked);
    for (QPushButton* start : {m_startAll, m_startChannel})
        start->setMinimumWidth(110);
    return row({m_startAll, m_startChannel, button("Afficher l'état"), stretch(),
                primary(button("Enregistrer et fermer", this, &StreamingSettingsDialog::onSaveAndClose))});
}

void StreamingSettingsDialog::loadChannel(int channel)
{
    m_channels[size_t(channel)] = loadStreamChannel(channel, m_keys);
}

void StreamingSettingsDialog::showChannel()
{
    const StreamChannelSettings& settings = m_channels[size_t(m_current)];
    m_destination->setCurrentText(settings.destination);
    m_url->setText(settings.url);
    m_streamKey->setText(settings.streamKey);
    m_quality->setCurrentText(settings.quality);
    m_application->setCurrentText(settings.application);
    m_hwEncoder->setChecked(settings.hwEncoder);
}

// Replaces the whole entry in memory and writes nothing to disk. Whether a channel is enabled is
// derived from its URL: any text enables it, and clearing the field disables it at the next store.
void StreamingSettingsDialog::storeForm()
{
    m_channels[size_t(m_current)] = {
        .enabled = !m_url->text().isEmpty(),
        .destination = m_destination->currentText(),
        .url = m_url->text(),
        .streamKey = m_streamKey->text(),
        .quality = m_quality->currentText(),
        .application = m_application->currentText(),
        .hwEncoder = m_hwEncoder->isChecked(),
    };
}

void StreamingSettingsDialog::saveChannel()
{
    // The loop below writes from the array, so without this the edits still in the form would be
    // lost.
    storeForm();
    m_keysSaved = true;
    // &= calls the save for every channel and remembers a failure: true, false, true ends as
    // false. A short-circuiting && would leave the channels after the first failure unsaved.
    for (int channel = 0; channel < kStreamChannelCount; ++channel)
        m_keysSaved &= saveStreamChannel(channel, m_channels[size_t(channel)], m_keys);
    // Set anew on each save, so the notice goes away once the keys are stored and the keyring can
    // be reached.
    m_keyringNotice->setVisible(!m_keysSaved || !m_keys.isReachable());

    // Profiles added or removed live only in the combo box until this writes the whole list in its
    // order.
    QStringList profiles;
    for (int i = 0; i < m_profiles->count(); ++i)
        profiles.append(m_profiles->itemText(i));
    QSettings store("Sorvane", "Sorvane");
    store.setValue(kProfilesKey, profiles);
    store.sync();
}

void StreamingSettingsDialog::selectChannel(int channel)
{
    // Must come while m_current still names the old channel. Going from 0 to 2 with m_current set
    // first would write channel 0's fields over channel 2.
    storeForm();
    m_current = channel;
    showChannel();
    refreshStartButtons();
}

void StreamingSettingsDialog::refreshChannelButtons()
{
    for (int channel = 0; channel < kStreamChannelCount; ++channel) {
        QAbstractButton* channelButton = m_channelButtons->button(channel);
        // Shown counting from 1: channel 0 reads "1", or "● 1" while live.
        channelButton->setText(QString(isChannelLive(channel) ? "● %1" : "%1").arg(channel + 1));
        theme::setStyleState(channelButton, "live", isChannelLive(channel));
    }
}

// The single button follows the selected channel, the other all of them: with only channel 0 live
// and channel 2 selected, they read "Start 3" and "⏹ Stop All".
void StreamingSettingsDialog::refreshStartButtons()
{
    showAction(m_startChannel, isChannelLive(m_current), QString::number(m_current + 1));
    showAction(m_startAll, isAnyChannelLive(), "All");
}

bool StreamingSettingsDialog::isAnyChannelLive() const
{
    return std::ranges::any_of(m_live, std::identity());
}

void StreamingSettingsDialog::onAddProfile()
{
    // No answer and an empty one both end here without a new entry.
    const QString name = prompt::text(this, "Nouveau profil", "Nom du profil:").value_or(QString());
    if (name.isEmpty())
        return;
    m_profiles->addItem(name);
    m_profiles->setCurrentIndex(m_profiles->count() - 1);
}

void StreamingSettingsDialog::onRemoveProfile()
{
    // The last entry stays, so removing never empties the list.
    if (m_profiles->count() > 1)
        m_profiles->removeItem(m_profiles->currentIndex());
}

void StreamingSettingsDialog::onStartAllClicked()
{
    // Saved before the request, so a listener that calls channelConfig() gets what the form shows.
    // The choice below uses the same test as the caption.
    saveChannel();
    if (isAnyChannelLive())
        emit stopAllRequested();
    else
        emit startAllRequested();
}

void StreamingSettingsDialog::onStartChannelClicked()
{
    saveChannel();
    if (isChannelLive(m_current))
        emit stopChannelRequested(m_current);
    else
        emit startChannelRequested(m_current);
}

void StreamingSettingsDialog::onSaveAndClose()
{
    saveChannel();
    // Warns while the dialog is still open, then closes it all the same; a failed key save does
    // not hold back saveRequested().
    if (!m_keysSaved)
        prompt::warning(this, windowTitle(), kKeyringNotice);
    emit saveRequested();
    accept();
}

} // namespace sorvane
