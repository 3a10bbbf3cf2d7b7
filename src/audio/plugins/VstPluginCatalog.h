#pragma once

#include <QList>
#include <QString>

namespace sorvane {

enum class VstCategory {
    Compressor,
    Limiter,
    LevelingAmp,
    Equaliser,
    DeEsser,
    Gate,
    Reverb,
    Delay,
    Saturation,
    StereoUtility,
};

struct VstPluginInfo {
    QString id;
    QString name;
    QString vendor;
    QString type;
    VstCategory category;
    QString colour; ///< "#rrggbb"
    QString description;
};

/// The fixed list of effects that an insert chain offers. Any thread may read it.
class VstPluginCatalog {
public:
    static const QList<VstPluginInfo>& instance();

    /// Null unless @p id matches exactly.
    static const VstPluginInfo* find(const QString& id);

    static QString categoryName(VstCategory category);
};

} // namespace sorvane
