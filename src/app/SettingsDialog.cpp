/*
 * Builds the tabbed settings dialog and writes its fields to QSettings on OK. While the pages are
 * built, each stored field leaves a small reader function in m_storedValues under its settings
 * key. onAccepted() runs these readers, so the values are taken at that moment and not when the
 * page was made. The output size is worked out by selectedOutputSize(), which both the stored
 * width and height and the resolutionChanged signal use. Cancel runs none of the readers and
 * leaves the settings as they were.
 */
#include "app/SettingsDialog.h"

#include "core/Painting.h"
#include "core/Secrets.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>

namespace sorvane {
namespace {

struct ResolutionPreset {
    const char* text;
    QSize size; ///< Null: the operator's own.
};

// The custom entry must be exactly 0 by 0, because QSize::isNull() is true for that size alone. A
// default QSize is -1 by -1 and would be taken for a real preset.
constexpr ResolutionPreset kResolutionPresets[] = {
    {"1920x1080 (16:9 HD)", {1920, 1080}},    {"1080x1920 (9:16 Vertical)", {1080, 1920}},
    {"1080x1080 (1:1 Square)", {1080, 1080}}, {"3840x2160 (4K UHD)", {3840, 2160}},
    {"1280x720 (720p HD)", {1280, 720}},      {"720x576 (SD PAL)", {720, 576}},
    {"720x480 (SD NTSC)", {720, 480}},        {"Custom...", {0, 0}},
};

struct KeyBinding {
    const char* action;
    const char* keys;
};

// Text for display only: the list on the Hotkeys page shows these pairs, and no shortcut is
// created from them here.
constexpr KeyBinding kDefaultBindings[] = {
    {"Cut to Preview", "F1"},
    {"Auto Transition", "F2"},
    {"Start / Stop Stream", "Ctrl+T"},
    {"Start / Stop Record", "Ctrl+R"},
    {"Add Scene", "Ctrl+N"},
    {"Add Source", "Ctrl+Shift+N"},
    {"Toggle Fullscreen", "F11"},
    {"Open Multiview", "Ctrl+M"},
    {"Undo", "Ctrl+Z"},
    {"Redo", "Ctrl+Y"},
};
// In characters. "Cut to Preview" has 14, so it gets 16 spaces of padding and two more as a gap,
// and its keys start after 32. A longer action name would not be cut off but would push its keys
// out of line.
constexpr int kActionColumnWidth = 30;

QFormLayout* pageForm(std::initializer_list<FormRow> rows)
{
    return form(rows, {.spacing = 10, .margins = 12});
}

QLabel* note(const QString& text, const char* role = "note")
{
    QLabel* label = hintLabel(text);
    label->setProperty("role", role);
    return label;
}

// A free function, unlike the other page builders, because nothing on this page is stored.
QWidget* buildHotkeysPage()
{
    auto* bindings = new QListWidget;
    bindings->setSelectionMode(QAbstractItemView::NoSelection);
    // The two columns are lined up with spaces.
    bindings->setFont(QFont(installedFontFamily("Consolas"), 9));
    for (const auto& [action, keys] : kDefaultBindings)
        bindings->addItem(QString(action).leftJustified(kActionColumnWidth) + "  " + keys);

    QLabel* notice = note("Hotkey customisation will be available in Milestone 13.\n"
                          "Default bindings are shown below for reference.",
                          "notice");
    return panel(column({notice, grow(bindings), plainLabel("Full hotkey editor coming in M13.")},
                        {.spacing = 8, .margins = 12}));
}

} // namespace

// Registers a reader for the control and returns the same pointer, so that a call can sit inside a
// form row. The reader keeps the bare pointer, so the control must live for as long as OK can be
// pressed. Using a key twice would replace the first reader.
template <typename Control>
Control* SettingsDialog::stored(const QString& key, Control* control)
{
    control->setObjectName(key);
    // A control's user property is its value: a list's text, a spin box's number, a check box's state.
    m_storedValues[key] = [control] { return control->metaObject()->userProperty().read(control); };
    return control;
}

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Settings — Sorvane");
    setMinimumSize(560, 460);
    resize(640, 520);
    setStyleSheet(theme::styleSheet("settings"));

    auto* tabs = new QTabWidget;
    tabs->addTab(buildGeneralPage(), "General");
    tabs->addTab(buildVideoPage(), "Video");
    tabs->addTab(buildAudioPage(), "Audio");
    tabs->addTab(buildStreamPage(), "Stream");
    tabs->addTab(buildRecordingPage(), "Recording");
    tabs->addTab(buildHotkeysPage(), "Hotkeys");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The button box only reports the click. The dialog closes when the slot calls accept() or
    // reject().
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::onAccepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::onRejected);
    setLayout(column({grow(tabs), buttons}, {.spacing = 8, .margins = 12}));
}

QWidget* SettingsDialog::buildGeneralPage()
{
    // Registering before setting the default is fine, since the value is read on OK.
    QCheckBox* darkTheme = stored("general/darkTheme", new QCheckBox("Use dark theme"));
    darkTheme->setChecked(true);

    QFormLayout* page = pageForm({
        {"Language:", stored("general/language", comboBox({"English", "Francais", "Deutsch", "Espanol", "中文"}))},
        {"Auto-save interval:",
         stored("general/autoSaveMin", spinBox({.max = 60, .value = 5, .suffix = " min (0 = disabled)"}))},
        {"Theme:", darkTheme},
    });
    page->setRowWrapPolicy(QFormLayout::WrapLongRows);
    return panel(page);
}

QWidget* SettingsDialog::buildVideoPage()
{
    // The combo box stores its label, such as "1280x720 (720p HD)". The plain numbers go under
    // outputWidth and outputHeight, so a reader of the settings need not parse the label.
    m_resolution = stored("video/resolution", new QComboBox);
    for (const auto& [text, size] : kResolutionPresets)
        m_resolution->addItem(text, size);
    // Connected only after the list is filled. Adding the first item to an empty combo box changes
    // its current index, and the slot would then use m_customSize, which does not exist yet.
    connect(m_resolution, &QComboBox::currentIndexChanged, this, &SettingsDialog::onResolutionPresetChanged);
    // These two readers use the custom spin boxes, which are created just below. That works
    // because they first run on OK.
    m_storedValues["video/outputWidth"] = [this] { return selectedOutputSize().width(); };
    m_storedValues["video/outputHeight"] = [this] { return selectedOutputSize().height(); };

    m_customWidth = spinBox({.min = 320, .max = 7680, .value = 1920, .suffix = " px W"});
    m_customHeight = spinBox({.min = 240, .max = 4320, .value = 1080, .suffix = " px H"});
    m_customSize =
        panel(row({m_customWidth, plainLabel("x"), m_customHeight, stretch()}, {.spacing = 6, .margins = 0}));
    // The list starts on its first entry, a fixed preset, and the slot has not run yet, so the
    // custom row is hidden by hand.
    m_customSize->hide();

    // indexOf() compares whole strings, so "60" is found at index 7 and "59.94" is no match.
    // Looking it up keeps the default right if rates are added before it.
    const QStringList frameRates{"23.976", "24", "25", "29.97", "30", "50", "59.94", "60"};
    return panel(pageForm({
        {"Output resolution:", m_resolution},
        {"Custom size:", m_customSize},
        {"Frame rate:", stored("video/framerate", comboBox(frameRates, int(frameRates.indexOf("60"))))},
        {"Colour space:", stored("video/colorspace", comboBox({"BT.601", "BT.709", "BT.2020"}, 1))},
        {{},
         note("Resolution changes apply immediately to the compositor output.\n"
              "Vertical (9:16) and Square (1:1) modes are fully supported.")},
    }));
}

// These lists are stored as their text, so the sample rate is saved as "48000 Hz" with its unit,
// and the buffer size as a string such as "256".
QWidget* SettingsDialog::buildAudioPage()
{
    const QStringList devices{"Default Output Device", "ASIO: Generic Low Latency ASIO Driver",
                              "WASAPI: Speakers (Realtek HD Audio)"};
    return panel(pageForm({
        {"Output device:", stored("audio/device", comboBox(devices))},
        {"Sample rate:", stored("audio/sampleRate", comboBox({"44100 Hz", "48000 Hz", "96000 Hz", "192000 Hz"}, 1))},
        {"Buffer size (samples):",
         stored("audio/bufferSize", comboBox({"64", "128", "256", "512", "1024", "2048"}, 2))},
    }));
}

QWidget* SettingsDialog::buildStreamPage()
{
    // Does not go through stored(), which would save the text as typed. The object name is
    // therefore set by hand, and it serves as the settings key as well.
    auto* url = new QLineEdit;
    url->setObjectName("stream/rtmpUrl");
    url->setPlaceholderText("rtmp://live.twitch.tv/app/stream_key");
    // The address ends in the stream key, which has no place in a plain file.
    m_storedValues[url->objectName()] = [url] { return maskSecrets(url->text()); };

    return panel(pageForm({
        {"RTMP URL:", url},
        {"Video codec:", stored("stream/codec", comboBox({"H.264 (x264)", "H.265 (x265)", "AV1 (libsvtav1)"}))},
        {"Video bitrate:",
         stored("stream/bitrate", spinBox({.min = 500, .max = 50000, .value = 6000, .step = 500, .suffix = " kbps"}))},
        {{}, note("Recommended: 6000 kbps for 1080p60 on Twitch / YouTube.")},
    }));
}

QWidget* SettingsDialog::buildRecordingPage()
{
    m_recordingPath =
        stored("record/path", new QLineEdit(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)));
    QPushButton* browse = button("Browse…", this, &SettingsDialog::onBrowseRecordingPath);
    browse->setFixedWidth(80);

    QSpinBox* bitrate = spinBox({.min = 1000, .max = 200000, .value = 40000, .step = 1000, .suffix = " kbps"});
    auto* segmented = new QCheckBox("Enable segmented recording");
    QSpinBox* segmentMinutes = spinBox({.min = 1, .max = 120, .value = 30, .suffix = " min per segment"});
    // toggled is emitted only on a change, so the starting state must be set to match the unticked
    // box. The duration is stored on OK even while it is disabled.
    segmentMinutes->setEnabled(false);
    connect(segmented, &QCheckBox::toggled, segmentMinutes, &QWidget::setEnabled);

    return panel(pageForm({
        {"Output folder:", row({grow(m_recordingPath), browse})},
        {"Container:", stored("record/container", comboBox({"MKV", "MP4", "MOV", "FLV", "TS"}))},
        {"Bitrate:", stored("record/bitrate", bitrate)},
        {{}, stored("record/segmented", segmented)},
        {"Segment duration:", stored("record/segmentMin", segmentMinutes)},
    }));
}

// The preset's size travels as item data. For "720x576 (SD PAL)" that is 720 by 576, while the
// custom entry's null size gives way to the two spin boxes, whose ranges bound the result.
QSize SettingsDialog::selectedOutputSize() const
{
    const QSize preset = m_resolution->currentData().toSize();
    return preset.isNull() ? QSize(m_customWidth->value(), m_customHeight->value()) : preset;
}

void SettingsDialog::onAccepted()
{
    QSettings settings("Sorvane", "Sorvane");
    for (const auto& [key, value] : m_storedValues)
        settings.setValue(key, value());
    // Writes the settings out now, so they are stored before anyone hears of the new size. The
    // dialog closes last.
    settings.sync();

    const QSize size = selectedOutputSize();
    emit resolutionChanged(size.width(), size.height());
    accept();
}

void SettingsDialog::onRejected()
{
    reject();
}

void SettingsDialog::onBrowseRecordingPath()
{
    const QString folder = prompt::directory(this, "Select Recording Folder", m_recordingPath->text());
    // An empty answer keeps the folder that was there.
    if (!folder.isEmpty())
        m_recordingPath->setText(folder);
}

void SettingsDialog::onResolutionPresetChanged(int index)
{
    // Index -1, when nothing is selected, yields a default QSize, which is not null, so the custom
    // row is hidden.
    m_customSize->setVisible(m_resolution->itemData(index).toSize().isNull());
}

} // namespace sorvane
