#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace sorvane {

/// The page of InputSelectDialog on which the files of a playlist are gathered. GUI thread only.
class PlaylistPage : public QWidget {
public:
    explicit PlaylistPage(QWidget* parent = nullptr);

    /// The files that may be taken over from the production's inputs.
    void setInputMedia(const QStringList& paths, const QStringList& names);

    /// Full paths, in playing order.
    QStringList files() const;

private:
    void pickFiles();
    void pickFromInputs();
    void append(const QStringList& paths);

    QStringList m_inputPaths;
    QStringList m_inputNames;
    QListWidget* m_files;
    QPushButton* m_fromInputs;
};

} // namespace sorvane
