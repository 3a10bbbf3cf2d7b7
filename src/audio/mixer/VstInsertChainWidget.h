#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QVBoxLayout;

namespace sorvane {

struct VstPluginInfo;

struct InsertSlot {
    QString pluginId;
    bool bypassed = false;
};

/// The card that lists the effects of one insert chain. It shows a list that belongs to its user and reports what the
/// operator asks for; each index is a position in that list. GUI thread only.
class VstInsertChainWidget : public QFrame {
    Q_OBJECT

public:
    explicit VstInsertChainWidget(const QString& title, QWidget* parent = nullptr);

    void attachPlugins(const QList<InsertSlot>* plugins);

    /// Rebuilds the rows from the attached list. An effect that is not in the catalogue gets no row.
    void setPlugins();

signals:
    void addRequested();
    void bypassToggled(int index, bool bypassed);
    void removeRequested(int index);
    void editRequested(int index);

private:
    QWidget* createRow(int index, const VstPluginInfo& plugin, bool bypassed);

    const QList<InsertSlot>* m_plugins = nullptr;
    QVBoxLayout* m_rows;
};

} // namespace sorvane
