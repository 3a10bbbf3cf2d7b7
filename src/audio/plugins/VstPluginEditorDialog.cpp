/*
 * Opens a modal window with the panel that belongs to a plug-in id and, where the panel can show
 * levels, feeds it from the engine. The constructor picks a row of the editor table, creates the
 * panel through the function stored there and asks the result whether it is a PluginAudioReceiver.
 * Only then, and only with an engine, does the timer run and onTickAudio pass on peaks, of the
 * master or of one channel.
 */
#include "audio/plugins/VstPluginEditorDialog.h"

#include "audio/AudioEngine.h"
#include "audio/plugins/PluginAudioReceiver.h"
#include "audio/plugins/VstPluginCatalog.h"
#include "audio/plugins/panels/CA2AEditorWidget.h"
#include "audio/plugins/panels/ChannelPanels.h"
#include "audio/plugins/panels/EffectPanels.h"
#include "audio/plugins/panels/FabFilterPanels.h"
#include "widgets/Layout.h"
#include "widgets/Naming.h"
#include "widgets/Theme.h"

#include <QLabel>

#include <chrono>

namespace sorvane {
namespace {

// About 30 updates a second.
constexpr std::chrono::milliseconds kLevelInterval{33};

// Takes an id it does not need, so that panels and the placeholder share one function type in the
// table.
template <typename Panel>
QWidget* create(const QString&)
{
    return new Panel;
}

// An id the catalogue does not know stands in as its own name, with an empty type line. It may be
// any text, hence the escaping before it enters the markup.
QWidget* createPlaceholder(const QString& id)
{
    const VstPluginInfo* listed = VstPluginCatalog::find(id);
    const VstPluginInfo plugin = listed ? *listed : VstPluginInfo{.name = id, .colour = "#7aa2ff"};
    auto* label =
        new QLabel(QString("<div style='text-align:center; padding:40px;'><h2 style='color:%1;'>%2</h2>"
                           "<p style='color:#aab1c2;'>%3</p>"
                           "<p style='color:#7aa2ff; font-size:9pt;'>Reproduction officielle UI — à venir</p></div>")
                       .arg(plugin.colour, plugin.name.toHtmlEscaped(), plugin.type.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);

    QWidget* placeholder = named("placeholder", panel(column({label})));
    placeholder->setStyleSheet(theme::styleSheet("vst-placeholder"));
    return placeholder;
}

// The minimum size goes to the panel, the window size to the dialog around it.
struct Editor {
    const char* pluginId;
    QWidget* (*createPanel)(const QString& pluginId);
    QSize minimumSize;
    QSize windowSize;
};

// The ids repeat those of the catalogue by hand. One that matches no row here is not an error; it
// opens the placeholder.
constexpr Editor kEditors[] = {
    {"cakewalk-ca-2a", create<CA2AEditorWidget>, CA2AEditorWidget::kSize, CA2AEditorWidget::kSize},
    {"psp-fetpressor", create<FETpressorEditorWidget>, {780, 220}, {800, 240}},
    {"fabfilter-pro-ds", create<ProDsEditorWidget>, {780, 360}, {800, 380}},
    {"fabfilter-pro-q3", create<ProQ3EditorWidget>, {820, 360}, {820, 360}},
    {"fabfilter-pro-g", create<ProGEditorWidget>, {820, 360}, {820, 360}},
    {"fabfilter-pro-l2", create<ProL2EditorWidget>, {820, 360}, {820, 380}},
    {"waves-ssl-channel", create<SSLEChannelEditorWidget>, {280, 720}, {280, 720}},
    {"waves-q10", create<Q10EditorWidget>, {880, 380}, {880, 400}},
    {"waves-l2", create<L2EditorWidget>, {700, 320}, {720, 320}},
    {"valhalla-vintage-verb", create<ValhallaVintageVerbEditor>, {820, 320}, {820, 320}},
    {"soundtoys-echoboy", create<EchoBoyEditorWidget>, {820, 320}, {820, 320}},
    {"soundtoys-decapitator", create<DecapitatorEditorWidget>, {780, 280}, {780, 280}},
    {"steinberg-stereo-enhancer", create<StereoEnhancerEditorWidget>, {560, 240}, {560, 240}},
};

// Kept apart from the table because its null id is not meant to be compared; editorFor returns it
// when the loop finds nothing.
constexpr Editor kPlaceholder{nullptr, createPlaceholder, {600, 240}, {640, 260}};

const Editor& editorFor(const QString& pluginId)
{
    for (const Editor& editor : kEditors) {
        if (pluginId == editor.pluginId)
            return editor;
    }
    return kPlaceholder;
}

} // namespace

VstPluginEditorDialog::VstPluginEditorDialog(const QString& pluginId, AudioEngine* engine, int channel, QWidget* parent)
    : QDialog(parent), m_engine(engine), m_channel(channel)
{
    const VstPluginInfo* plugin = VstPluginCatalog::find(pluginId);
    setWindowTitle(plugin ? plugin->name : "VST Editor");
    setModal(true);

    const Editor& editor = editorFor(pluginId);
    // Created without a parent; setLayout below makes it a child of the dialog, which then deletes
    // it.
    QWidget* face = editor.createPanel(pluginId);
    face->setMinimumSize(editor.minimumSize);
    setLayout(column({face}, {.spacing = 0, .margins = 0}));
    resize(editor.windowSize);

    // A cast across to an interface that QWidget knows nothing of. It gives null for a panel that
    // does not implement it, and the timer is then never started.
    m_receiver = dynamic_cast<PluginAudioReceiver*>(face);
    if (m_receiver && m_engine) {
        connect(&m_levelTimer, &QTimer::timeout, this, &VstPluginEditorDialog::onTickAudio);
        m_levelTimer.start(kLevelInterval);
    }
}

// While the engine is stopped the tick does nothing, so the panel keeps the last levels it was
// given; the timer goes on, and updates resume when the engine runs again.
void VstPluginEditorDialog::onTickAudio()
{
    if (!m_engine || !m_receiver || !m_engine->isRunning())
        return;
    const AudioCallback& mixer = m_engine->callback();
    // A negative channel stands for the master; 0 and above is taken as a source id.
    if (m_channel < 0)
        m_receiver->onAudioLevels(mixer.masterPeakLeft(), mixer.masterPeakRight());
    else
        m_receiver->onAudioLevels(mixer.peakLeft(SourceId(m_channel)), mixer.peakRight(SourceId(m_channel)));
}

} // namespace sorvane
