#include "ui/transitions/TransitionBar.h"

#include "ui/transitions/TBarWidget.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>

#include <cmath>

namespace sorvane {
namespace {

struct TimedType {
    TransitionType type;
    const char* name;
};

constexpr TimedType kTimedTypes[] = {
    {TransitionType::Fade, "Fade"},
    {TransitionType::Merge, "Merge"},
    {TransitionType::Wipe, "Wipe"},
    {TransitionType::CubeZoom, "CubeZoom"},
};
constexpr float kSwapPoints[] = {0.25f, 0.5f, 0.75f};
constexpr int kQuickInputs = 8;
constexpr int kQuickInputsPerRow = 4;
constexpr int kTypeButtonHeight = 32;
constexpr int kLeastButtonHeight = 22;
constexpr qsizetype kLongestStingerName = 12;

/// A button of @p height that gives way on a small screen, where the window would otherwise not fit.
LayoutItem barItem(QPushButton* button, const char* role, int height)
{
    button->setProperty("role", role);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->setMinimumHeight(kLeastButtonHeight);
    button->setMaximumHeight(height);
    return grow(button, height);
}

QString percent(float fraction)
{
    return QString::number(int(fraction * 100)) + '%';
}

} // namespace

TransitionBar::TransitionBar(QWidget* parent) : QWidget(parent)
{
    buildUi();
    onTypeButtonClicked(m_currentType);
    updateTypeLabels();
    updateStingerButton();
    updateInputButtons();
}

void TransitionBar::buildUi()
{
    setFixedWidth(130);
    setStyleSheet(theme::styleSheet("transition-bar"));

    QPushButton* play = button("Quick Play", this, &TransitionBar::quickPlay);
    QPushButton* cut = button("Couper", this, &TransitionBar::cutRequested);
    QPushButton* fadeToBlack = button("FTB", this, &TransitionBar::ftbRequested);
    fadeToBlack->setToolTip("Fade to Black");

    const auto timed = [this](TransitionType type) {
        QPushButton* typeButton = addTypeButton(type);
        connect(typeButton, &QPushButton::clicked, this, [this, type] { onTypeButtonClicked(type); });
        connect(typeButton, &QWidget::customContextMenuRequested, this,
                [this, typeButton] { durationMenu(typeButton); });
        return barItem(typeButton, "type", kTypeButtonHeight);
    };
    QPushButton* stinger = addTypeButton(TransitionType::Stinger);
    connect(stinger, &QPushButton::clicked, this, &TransitionBar::onStingerClicked);
    connect(stinger, &QWidget::customContextMenuRequested, this, &TransitionBar::onStingerContextMenu);

    QLabel* caption = plainLabel("T-BAR");
    caption->setObjectName("tbarCaption");
    caption->setAlignment(Qt::AlignCenter);
    m_tbar = new TBarWidget;
    m_tbar->setMinimumHeight(48);
    m_tbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_tbar, &TBarWidget::positionChanged, this, &TransitionBar::tbarPositionChanged);

    setLayout(column(
        {
            barItem(play, "play", 34), barItem(cut, "cut", 30), gap(4), timed(TransitionType::Fade),
            timed(TransitionType::Merge), timed(TransitionType::Wipe), timed(TransitionType::CubeZoom),
            barItem(stinger, "type", kTypeButtonHeight), barItem(fadeToBlack, "fadeToBlack", 30), gap(6),
            buildQuickInputs(), gap(10), caption, gap(2), m_tbar,
            stretch(0), // only what the buttons leave over
        },
        {.spacing = 2, .margins = Margins(4, 6, 4, 6)}));
}

QPushButton* TransitionBar::addTypeButton(TransitionType type)
{
    QPushButton* typeButton = button({});
    typeButton->setContextMenuPolicy(Qt::CustomContextMenu);
    m_typeButtons.emplace(type, typeButton);
    return typeButton;
}

QLayout* TransitionBar::buildQuickInputs()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setSpacing(3);
    for (int index = 0; index < kQuickInputs; ++index) {
        QPushButton* input = button(QString::number(index + 1), this, [this, index] { emit inputSelected(index); });
        input->setProperty("role", "quickInput");
        input->setFixedHeight(22);
        input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        input->setCursor(Qt::PointingHandCursor);
        input->setToolTip(QString("Envoyer l'entrée %1 au Preview").arg(index + 1));
        grid->addWidget(input, index / kQuickInputsPerRow, index % kQuickInputsPerRow);
        m_inputButtons.push_back(input);
    }
    return grid;
}

void TransitionBar::quickPlay()
{
    emit transitionRequested(m_currentType, m_durationMs);
}

void TransitionBar::resetTBar()
{
    // The pointer is still at the far end: its next move would run a whole new transition.
    m_tbar->endDrag();
    m_tbar->setPosition(0.0f);
}

void TransitionBar::setSelectedInput(int index)
{
    if (index < 0 || index >= kQuickInputs)
        return;
    m_selectedInput = index;
    updateInputButtons();
}

void TransitionBar::updateInputButtons()
{
    for (int index = 0; QPushButton * input : m_inputButtons)
        theme::setStyleState(input, "selected", index++ == m_selectedInput);
}

void TransitionBar::onTypeButtonClicked(TransitionType type)
{
    m_currentType = type;
    for (const auto& [buttonType, typeButton] : m_typeButtons)
        theme::setStyleState(typeButton, "selected", buttonType == type);
}

void TransitionBar::updateTypeLabels()
{
    for (const auto& [type, name] : kTimedTypes)
        m_typeButtons.at(type)->setText(QString("%1 %2").arg(name).arg(m_durationMs));
}

void TransitionBar::durationMenu(QPushButton* anchor)
{
    QMenu menu(this);
    for (const int duration : TransitionBar::kDurationsMs) {
        const QString text = QString("%1 ms%2").arg(duration).arg(duration == m_durationMs ? "  ✓" : "");
        menu.addAction(text, this, [this, duration] {
            m_durationMs = duration;
            updateTypeLabels();
        });
    }
    menu.exec(anchor->mapToGlobal(QPoint(anchor->width(), 0)));
}

void TransitionBar::onStingerClicked()
{
    if (m_stingerPath.isEmpty())
        onStingerContextMenu({0, m_typeButtons.at(TransitionType::Stinger)->height()});
    else
        onTypeButtonClicked(TransitionType::Stinger);
}

void TransitionBar::onStingerContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    menu.addAction("Load Stinger...", this, &TransitionBar::loadStinger);
    menu.addSeparator();

    QMenu* swapMenu = menu.addMenu("Swap Point");
    auto* choices = new QActionGroup(swapMenu);
    for (const float point : kSwapPoints) {
        QAction* choice =
            swapMenu->addAction(percent(point), this, [this, point] { setStinger(m_stingerPath, point); });
        choice->setCheckable(true);
        choice->setChecked(std::abs(point - m_stingerSwapPoint) < 0.01f);
        choices->addAction(choice);
    }
    menu.addSeparator();

    QAction* preview = menu.addAction("Preview Stinger", this,
                                      [this] { emit transitionRequested(TransitionType::Stinger, m_durationMs); });
    preview->setEnabled(!m_stingerPath.isEmpty());
    menu.exec(m_typeButtons.at(TransitionType::Stinger)->mapToGlobal(pos));
}

void TransitionBar::loadStinger()
{
    const QString path = prompt::openFile(this, "Select Stinger Animation", {},
                                          "Video Files (*.mov *.mp4 *.webm *.avi *.mkv);;All Files (*)");
    if (path.isEmpty())
        return;
    setStinger(path, m_stingerSwapPoint);
    onTypeButtonClicked(TransitionType::Stinger);
}

void TransitionBar::setStinger(const QString& path, float swapPoint)
{
    m_stingerPath = path;
    m_stingerSwapPoint = swapPoint;
    updateStingerButton();
    emit stingerConfigChanged(m_stingerPath, m_stingerSwapPoint);
}

void TransitionBar::updateStingerButton()
{
    QPushButton* stinger = m_typeButtons.at(TransitionType::Stinger);
    if (m_stingerPath.isEmpty()) {
        stinger->setText("Stinger");
        stinger->setToolTip("Left-click: select Stinger transition\nRight-click: load stinger file, set swap point");
        return;
    }
    QString name = QFileInfo(m_stingerPath).fileName();
    if (name.size() > kLongestStingerName)
        name = name.left(kLongestStingerName - 1) + "…";
    stinger->setText("Stinger ✓ " + escapeMnemonics(name));
    stinger->setToolTip("Stinger: " + m_stingerPath + "\nSwap Point: " + percent(m_stingerSwapPoint));
}

} // namespace sorvane
