#pragma once

#include "sources/AVFrameBundle.h"

#include <QWidget>

namespace sorvane {

class WaveformWidget;

/// The scope under the buttons that choose its kind. GUI thread only.
class ScopePanel : public QWidget {
    Q_OBJECT

public:
    explicit ScopePanel(QWidget* parent = nullptr);

    /// Costs nothing while the panel is out of sight.
    void showFrame(const AVFrameBundle& frame);

    QSize sizeHint() const override { return {520, 340}; }

private:
    WaveformWidget* m_scope;
};

} // namespace sorvane
