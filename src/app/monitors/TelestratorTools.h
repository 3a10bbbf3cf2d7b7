#pragma once

#include <QWidget>

namespace sorvane {

class TelestratorWidget;

/// The telestrator's small tool window. The operator can draw for as long as it is open. GUI thread only.
class TelestratorTools : public QWidget {
    Q_OBJECT

public:
    /// @p layer must be there whenever this window is shown, used or closed.
    explicit TelestratorTools(TelestratorWidget& layer, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TelestratorWidget& m_layer;
};

} // namespace sorvane
