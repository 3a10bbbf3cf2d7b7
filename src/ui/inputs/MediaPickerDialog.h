#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace sorvane {

/// Lets the operator tick some of the production's media files. GUI thread only.
class MediaPickerDialog : public QDialog {
public:
    /// A path without a name goes by its file name.
    MediaPickerDialog(const QStringList& paths, const QStringList& names, QWidget* parent = nullptr);

    QStringList checkedPaths() const;

private:
    void checkAll();

    QListWidget* m_media;
};

} // namespace sorvane
