#pragma once

#include "engine/effects/ChromaKeySettings.h"
#include "ui/properties/InputContext.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QSlider;

namespace sorvane {

class ChromaKeyEffect;
class ChromaKeyPreviewWidget;

/// A slider that stands for one parameter of a key: its position is the value times @p scale, truncated.
struct ChromaSlider {
    enum class Place { Main, Advanced };

    const char* label;
    float ChromaKeySettings::*field;
    int min;
    int max;
    float scale;
    const char* unit;
    Place place = Place::Advanced;
    const char* tip = nullptr;
};

/// Edits the input's chroma key live, with a preview keyed on the processor. Opening it makes sure that the key
/// exists, but only the operator's first edit puts it on the layers that show the input: reading an input's
/// properties never changes the program. A key that is already on air stays as it is. GUI thread only.
class ChromaKeyPage : public QWidget {
public:
    explicit ChromaKeyPage(const InputContext& context);

    /// Every slider of the page but the three of the key colour.
    static const std::vector<ChromaSlider>& sliders();

    ChromaKeyPreviewWidget* preview() const { return m_preview; }

private:
    struct SliderControl {
        const ChromaSlider* kind;
        QSlider* slider;
        QLabel* value;
    };
    struct CheckControl {
        bool ChromaKeySettings::*field;
        QCheckBox* box;
    };

    /// How many layers show the input, and how many of those already carry its key.
    struct LayerCount {
        int showing = 0;
        int keyed = 0;
    };
    static LayerCount countLayers(const SceneList& scenes, SourceId id);

    ChromaKeyEffect* effect() const;
    /// The key, put on air first if this is the operator's first edit; null once the key is gone.
    ChromaKeyEffect* edited();
    void putOnAir();
    void showStatus(const LayerCount& layers);

    QLayout* topRow();
    QLayout* leftColumn();
    QLayout* rightColumn();
    QLayout* keyBiteRow();
    QLayout* keyInputRow();
    QWidget* advancedGroup();
    QLayout* sliderRow(const ChromaSlider& kind, int labelWidth);
    QLayout* colorRow(int channel);
    QCheckBox* checkBox(const char* text, bool ChromaKeySettings::*field);

    void writeKeyColor();
    void chooseColor();
    void apply(void (ChromaKeySettings::*preset)());

    /// Positions every control from the key without writing anything back.
    void refresh();
    void showSwatch(const ChromaKeySettings& settings);

    const InputContext& m_context;
    std::vector<SliderControl> m_sliders;
    std::vector<CheckControl> m_checks;
    QSlider* m_color[3] = {};
    QLabel* m_colorValue[3] = {};
    QFrame* m_swatch = nullptr;
    QComboBox* m_mode = nullptr;
    QComboBox* m_quality = nullptr;
    ChromaKeyPreviewWidget* m_preview = nullptr;
    QLabel* m_status = nullptr;
    bool m_onAir = false;
};

} // namespace sorvane
