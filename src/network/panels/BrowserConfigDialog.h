#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace sorvane {

class BrowserSource;

/// The form for web-page inputs: how many to add and with what settings, or the settings of one input.
/// Modal. GUI thread only.
class BrowserConfigDialog : public QDialog {
    Q_OBJECT

public:
    /// For adding inputs.
    explicit BrowserConfigDialog(QWidget* parent = nullptr);

    /// For editing @p source, which may be null; the count is hidden.
    BrowserConfigDialog(BrowserSource* source, QWidget* parent);

    void loadFrom(const BrowserSource* source);

    /// Writes the form back; navigates only when the address changed.
    void applyTo(BrowserSource* source) const;

    QString url() const { return m_urlEdit->text().trimmed(); }
    int frameWidth() const { return m_widthSpin->value(); }
    int frameHeight() const { return m_heightSpin->value(); }
    int fps() const { return m_fpsSpin->value(); }
    bool disableGpu() const { return m_disableGpuCheck->isChecked(); }
    QString customCss() const { return m_cssEdit->toPlainText(); }
    int engineVersion() const { return m_engineCombo->currentData().toInt(); }
    int instanceCount() const { return m_countSpin->value(); }

public slots:
    void onClear();

private:
    void buildUi();

    QLineEdit* m_urlEdit;
    QSpinBox* m_widthSpin;
    QSpinBox* m_heightSpin;
    QComboBox* m_engineCombo;
    QSpinBox* m_fpsSpin;
    QCheckBox* m_disableGpuCheck;
    QPlainTextEdit* m_cssEdit;
    QSpinBox* m_countSpin;
    QPushButton* m_clearButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

} // namespace sorvane
