/*
 * Holds the table of known effects and answers look-ups by id. The table is built once, on the
 * first call of instance, and is constant from then on, so the pointers that find returns stay
 * good without any copying or locking. The id is the key that ties the parts together: insert
 * slots store it, the chain card looks it up for name and colour, and the editor dialog matches it
 * against its own table of panels.
 */
#include "audio/plugins/VstPluginCatalog.h"

#include <algorithm>
#include <array>

namespace sorvane {

const QList<VstPluginInfo>& VstPluginCatalog::instance()
{
    // A local static is initialised exactly once, even when several threads make the first call
    // together. Each entry fills VstPluginInfo by position, so a field added or moved in the
    // struct must be followed in every row here. The ids must stay unique, since a search stops at
    // the first match, and changing one means changing it in the editor table too, or that effect
    // falls back to the placeholder panel.
    static const QList<VstPluginInfo> catalogue{
        {"cakewalk-ca-2a", "Cakewalk CA-2A", "Cakewalk", "T-Type leveling amplifier", VstCategory::LevelingAmp,
         "#c8a25a",
         "Faithful re-creation of the LA-2A vari-mu opto leveling amp. Smooth, transparent gain reduction — perfect for vocal anchors and sport commentary."},
        {"psp-fetpressor", "PSP FETpressor", "PSP Audioware", "FET-style compressor", VstCategory::Compressor,
         "#c8c8c8",
         "Aggressive FET-circuit compression with attack as fast as 0.1 ms. Use it on drums, hard-attack vocals or for broadcast-bus gluing."},
        {"waves-ssl-channel", "Waves SSL E-Channel", "Waves", "Console-style compressor + EQ", VstCategory::Compressor,
         "#5a8cff",
         "Channel strip emulation of the SSL 4000 E console — compressor, gate, 4-band parametric EQ. A workhorse for music and dialogue mixing."},
        {"fabfilter-pro-ds", "FabFilter Pro-DS", "FabFilter", "Intelligent de-esser", VstCategory::DeEsser, "#f5c63d",
         "Frequency-conscious de-esser with single-vocal and all-round modes. Tames sibilance on host mics without dulling the speech band."},
        {"fabfilter-pro-q3", "FabFilter Pro-Q 3", "FabFilter", "Surgical parametric EQ", VstCategory::Equaliser,
         "#f5c63d",
         "24-band parametric EQ with dynamic bands and natural phase modes. The reference EQ for both broadcast corrective work and creative shaping."},
        {"waves-q10", "Waves Q10", "Waves", "Paragraphic EQ", VstCategory::Equaliser, "#5a8cff",
         "10-band paragraphic equalizer with extensive filter shape options. A staple for speech tonal balance and music spectral correction."},
        {"fabfilter-pro-g", "FabFilter Pro-G", "FabFilter", "Gate / expander", VstCategory::Gate, "#f5c63d",
         "Modern gate with side-chain EQ and hold/range controls. Indispensable for shutting down hot mics between studio interventions."},
        {"waves-l2", "Waves L2 Ultramaximizer", "Waves", "Master peak limiter", VstCategory::Limiter, "#5a8cff",
         "ARC (Auto Release Control) brick-wall limiter. The industry standard for getting programme audio to broadcast loudness targets without artefacts."},
        {"fabfilter-pro-l2", "FabFilter Pro-L 2", "FabFilter", "Loudness-target limiter", VstCategory::Limiter,
         "#f5c63d",
         "True-peak limiter with eight algorithms and built-in EBU R128 / ATSC A/85 metering. Ideal for live broadcast loudness compliance."},
        {"valhalla-vintage-verb", "Valhalla Vintage Verb", "Valhalla DSP", "Vintage-style reverb", VstCategory::Reverb,
         "#7a3dff",
         "Lush vintage hall / plate / chamber reverbs in 70s, 80s and modern modes. Excellent for music guests and ambient atmospheres."},
        {"soundtoys-echoboy", "SoundToys EchoBoy", "SoundToys", "Multi-mode delay", VstCategory::Delay, "#ff7a3d",
         "Tape-delay emulation with rhythm presets and analog saturation. A creative tool for show idents and music transitions."},
        {"soundtoys-decapitator", "SoundToys Decapitator", "SoundToys", "Analog saturator", VstCategory::Saturation,
         "#ff7a3d",
         "Five-circuit analog modeling saturator. Adds warmth and presence to thin sources or glue to a programme bus."},
        {"steinberg-stereo-enhancer", "Steinberg Stereo Enhancer", "Steinberg", "Stereo width / imaging",
         VstCategory::StereoUtility, "#5a8cff",
         "Phase-coherent stereo widener with mono-down switch. Useful on the master bus to balance music vs. mono voice content."},
    };
    return catalogue;
}

// Walks the list from the front and compares whole ids, so a difference in case alone gives null.
// The result points into the shared list and must not be deleted.
const VstPluginInfo* VstPluginCatalog::find(const QString& id)
{
    const auto found = std::ranges::find(instance(), id, &VstPluginInfo::id);
    return found == instance().end() ? nullptr : &*found;
}

QString VstPluginCatalog::categoryName(VstCategory category)
{
    // Ordered like the enumerators of VstCategory, whose values are the indices: Compressor is 0,
    // Gate is 5 and gives "Gate / Expander". A category inserted in the middle of the enum needs
    // its name at the same place here, or the later ones all shift.
    static constexpr std::array kNames{"Compresseur", "Limiteur",         "Leveling Amp",  "Égaliseur",
                                       "De-Esser",    "Gate / Expander",  "Réverbération", "Délai",
                                       "Saturation",  "Utilitaire stéréo"};
    // A negative value turns into a huge one in size_t, so the single comparison below catches
    // both ends and answers "Autre". The same happens to a category added at the end of the enum
    // without a name here.
    const auto index = size_t(category);
    return index < kNames.size() ? kNames[index] : "Autre";
}

} // namespace sorvane
