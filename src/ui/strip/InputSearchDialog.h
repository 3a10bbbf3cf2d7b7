#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace sorvane {

/// Asks for the text by which the input strip filters names. GUI thread only.
class InputSearchDialog : public QDialog {
public:
    explicit InputSearchDialog(const QString& currentText, QWidget* parent = nullptr);

    /// Trimmed and in lower case.
    QString searchText() const;

private:
    QLineEdit* m_text;
};

} // namespace sorvane
