#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace sorvane {

/// A path that the operator types, or picks with the button beside it. GUI thread only.
class FileField : public QWidget {
public:
    /// Asks for a path, given the current one. An empty answer leaves the field as it is.
    using Picker = std::function<QString(const QString& currentPath)>;

    FileField(const QString& placeholder, Picker picker, QWidget* parent = nullptr);

    QString path() const;
    void setPath(const QString& path);

private:
    QLineEdit* m_path;
};

} // namespace sorvane
