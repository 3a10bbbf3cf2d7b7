#pragma once

#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace sorvane {

/// The page of InputSelectDialog on which a title preset is chosen and given its text. GUI thread only.
class TitlePage : public QWidget {
public:
    /// The entry that opens the designer instead of building a preset.
    static constexpr int kFullDesignerId = 99;

    struct Preset {
        int id = 0;
        QString name;
        QString description;
        QString placeholder;
        QString hint;
    };

    explicit TitlePage(QWidget* parent = nullptr);

    /// Appends @p presets to the list, set apart from those before them.
    void addPresetGroup(const std::vector<Preset>& presets);

    int templateId() const;
    QString text() const;

private:
    void onPresetChanged(int index);

    std::map<int, Preset> m_presets;
    QComboBox* m_presetList;
    QLabel* m_description;
    QLineEdit* m_text;
    QLabel* m_hint;
};

} // namespace sorvane
