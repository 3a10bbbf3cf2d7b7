#pragma once

#include "output/streaming/StreamChannelSettings.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sorvane {

/// Where the operator sets up the five streaming channels. It stores the settings and asks for starts and stops;
/// whoever performs them reports back through setChannelLive(). GUI thread only.
class StreamingSettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit StreamingSettingsDialog(StreamKeyStore& keys, QWidget* parent = nullptr);

    void setChannelLive(int channel, bool live);
    bool isChannelLive(int channel) const;

    /// As of the last save or change of channel.
    StreamChannelSettings channelConfig(int channel) const;

signals:
    void startAllRequested();
    void stopAllRequested();
    void startChannelRequested(int channel);
    void stopChannelRequested(int channel);
    void saveRequested();

private:
    QLayout* buildProfileRow();
    QLayout* buildChannelRow();
    QLayout* buildForm();
    QLayout* buildActionRow();

    void loadChannel(int channel);
    void showChannel();
    void storeForm();
    void saveChannel();
    void selectChannel(int channel);
    void refreshChannelButtons();
    void refreshStartButtons();
    bool isAnyChannelLive() const;

    void onAddProfile();
    void onRemoveProfile();
    void onStartAllClicked();
    void onStartChannelClicked();
    void onSaveAndClose();

    StreamKeyStore& m_keys;
    std::array<StreamChannelSettings, kStreamChannelCount> m_channels;
    std::array<bool, kStreamChannelCount> m_live{};
    int m_current = 0;
    bool m_keysSaved = true;

    QComboBox* m_profiles = nullptr;
    QButtonGroup* m_channelButtons = nullptr;
    QComboBox* m_destination = nullptr;
    QLineEdit* m_url = nullptr;
    QLineEdit* m_streamKey = nullptr;
    QComboBox* m_quality = nullptr;
    QComboBox* m_application = nullptr;
    QCheckBox* m_hwEncoder = nullptr;
    QLabel* m_keyringNotice = nullptr;
    QPushButton* m_startAll = nullptr;
    QPushButton* m_startChannel = nullptr;
};

} // namespace sorvane
