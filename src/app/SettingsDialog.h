#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace sorvane {

/// The general settings. It always opens with its defaults and stores every field on OK, but only the output size
/// takes effect. GUI thread only.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget* parent = nullptr);

signals:
    /// On every OK, whether or not the size differs from the current one.
    void resolutionChanged(int width, int height);

private:
    QWidget* buildGeneralPage();
    QWidget* buildVideoPage();
    QWidget* buildAudioPage();
    QWidget* buildStreamPage();
    QWidget* buildRecordingPage();

    /// Returns @p control, whose value will be stored under @p key.
    template <typename Control>
    Control* stored(const QString& key, Control* control);

    QSize selectedOutputSize() const;

    void onAccepted();
    void onRejected();
    void onBrowseRecordingPath();
    void onResolutionPresetChanged(int index);

    std::map<QString, std::function<QVariant()>> m_storedValues; ///< By settings key.
    QComboBox* m_resolution = nullptr;
    QWidget* m_customSize = nullptr;
    QSpinBox* m_customWidth = nullptr;
    QSpinBox* m_customHeight = nullptr;
    QLineEdit* m_recordingPath = nullptr;
};

} // namespace sorvane
