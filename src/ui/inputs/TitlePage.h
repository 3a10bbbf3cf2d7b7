#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace sorvane {

/// The page of InputSelectDialog on which a title preset is chosen and given its text. GUI thread only.
class TitlePage : public QWidget {
public:
    explicit TitlePage(QWidget* parent = nullptr);

    int templateId() const;
    QString text() const;

private:
    void listPresets();
    void onPresetChanged(int index);

    QComboBox* m_presetList;
    QLabel* m_description;
    QLineEdit* m_text;
    QLabel* m_hint;
};

} // namespace sorvane
