#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

namespace sorvane {

/// The main window's gallery of the virtual sets found on disk, one tile with its thumbnail per set, and a tile to
/// browse for any other folder, which is then remembered as a place to look. GUI thread only.
class VirtualSetBrowser : public QDialog {
    Q_OBJECT

public:
    /// The value of the browse tile.
    static constexpr const char* kBrowse = "__BROWSE__";

    explicit VirtualSetBrowser(QWidget* parent = nullptr);

    /// Runs the gallery and, for the browse tile, the folder picker: the chosen set's folder, or nothing.
    static QString chooseSet(QWidget* parent);

    /// The tile clicked last, empty when none was.
    QString choice() const { return m_choice; }
    const QStringList& roots() const { return m_roots; }

private:
    QWidget* makeTile(const QString& path, const QString& caption, const QPixmap& picture);
    static QString browse(QWidget* parent, const QStringList& roots);

    QStringList m_roots;
    QString m_choice;
};

} // namespace sorvane
