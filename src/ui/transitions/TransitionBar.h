#pragma once

#include "engine/transitions/TransitionType.h"

#include <QString>
#include <QWidget>

#include <array>
#include <map>
#include <vector>

class QPushButton;

namespace sorvane {

class TBarWidget;

/// The column of transition controls between the two monitors. It keeps the operator's choices and switches nothing
/// itself. GUI thread only.
class TransitionBar : public QWidget {
    Q_OBJECT

public:
    /// What the duration menu offers, shortest first: the span of every duration the operator can choose.
    static constexpr std::array kDurationsMs{250, 500, 750, 1000, 1500, 2000, 3000};

    explicit TransitionBar(QWidget* parent = nullptr);

    TransitionType currentType() const { return m_currentType; }
    QString stingerPath() const { return m_stingerPath; }
    float stingerSwapPoint() const { return m_stingerSwapPoint; }

    /// Requests the selected transition, as the button does.
    void quickPlay();

    /// Puts the handle back to 0 and lets go of it, without emitting anything.
    void resetTBar();

    /// Highlights quick input 0 to 7; any other index is ignored.
    void setSelectedInput(int index);

signals:
    void transitionRequested(sorvane::TransitionType type, int durationMs);
    void cutRequested();
    void ftbRequested();
    void inputSelected(int index);
    void tbarPositionChanged(float pos);
    void stingerConfigChanged(const QString& filePath, float swapPoint);

private:
    void buildUi();
    QPushButton* addTypeButton(TransitionType type);
    QLayout* buildQuickInputs();

    void onTypeButtonClicked(TransitionType type);
    void durationMenu(QPushButton* anchor);
    void updateTypeLabels();
    void updateInputButtons();

    void onStingerClicked();
    void onStingerContextMenu(const QPoint& pos);
    void loadStinger();
    void setStinger(const QString& path, float swapPoint);
    void updateStingerButton();

    TransitionType m_currentType = TransitionType::Fade;
    int m_selectedInput = 0;
    int m_durationMs = 500;
    QString m_stingerPath;
    float m_stingerSwapPoint = 0.5f;

    std::map<TransitionType, QPushButton*> m_typeButtons;
    std::vector<QPushButton*> m_inputButtons;
    TBarWidget* m_tbar = nullptr;
};

} // namespace sorvane
