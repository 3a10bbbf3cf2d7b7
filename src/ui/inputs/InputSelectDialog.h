#pragma once

#include "ui/inputs/InputType.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

namespace sorvane {

class ColorButton;
class FileField;
class PlaylistPage;
class TitlePage;
class VirtualSetPage;

/// Asks which inputs to add. It creates nothing and checks nothing: the caller reads the values of the chosen type
/// once it is accepted. GUI thread only.
class InputSelectDialog : public QDialog {
    Q_OBJECT

public:
    explicit InputSelectDialog(QWidget* parent = nullptr);

    /// The production's media files, which a playlist may take over. @p names may be shorter than @p paths.
    void setInputMedia(const QStringList& paths, const QStringList& names);

    /// The folders in which the Virtual Set page looks for sets.
    static QStringList virtualSetRoots();

    InputType selectedType() const { return m_selectedType; }
    int quantity() const;

    /// The picture for InputType::Image, otherwise the video.
    QString filePath() const;
    QString deviceName() const;
    QColor color() const;
    QString titleText() const;
    int templateId() const;
    bool wantsFullDesigner() const;
    QString virtualSetFolder() const;
    QString browserUrl() const;
    QString sessionName() const;
    QStringList playlistFiles() const;

private:
    void buildUi();
    QWidget* buildTypeList();
    QLayout* buildBottomRow();
    QWidget* buildPage(InputType type);
    void onCategoryChanged(int row);

    InputType m_selectedType = InputType::Video;

    QStackedWidget* m_pages;
    QSpinBox* m_quantity;
    FileField* m_videoFile;
    FileField* m_imageFile;
    QComboBox* m_cameras;
    QComboBox* m_audioDevices;
    ColorButton* m_color;
    QLineEdit* m_browserUrl;
    QLineEdit* m_sessionName;
    TitlePage* m_titlePage;
    VirtualSetPage* m_virtualSetPage;
    PlaylistPage* m_playlistPage;
};

} // namespace sorvane
