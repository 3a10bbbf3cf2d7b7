#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

/// Every standard dialog that the program opens. All are modal and show their texts as plain text; the event loop
/// keeps running inside them. GUI thread only.
namespace sorvane::prompt {

enum class Alpha { Opaque, Editable };
enum class FileMode { Open, OpenMany, Save, Directory };

struct Message {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

struct FileRequest {
    FileMode mode = FileMode::Open;
    QString title;
    QString start;
    QString filter;
};

/// Who answers the prompts: the operator through Qt's dialogs, unless a test installs its own.
class Responder {
public:
    virtual ~Responder() = default;

    virtual QMessageBox::StandardButton message(QWidget* parent, const Message& message) = 0;
    virtual QStringList files(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<QColor> color(QWidget* parent, const QString& title, const QColor& initial, Alpha alpha) = 0;
    virtual std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                                        const QString& initial) = 0;
};

/// Not owned. Null hands the prompts back to the operator.
void setResponder(Responder* responder);

void information(QWidget* parent, const QString& title, const QString& text);
void warning(QWidget* parent, const QString& title, const QString& text);
void critical(QWidget* parent, const QString& title, const QString& text);

/// Yes or No, with No as the default.
bool confirm(QWidget* parent, const QString& title, const QString& text);
QMessageBox::StandardButton ask(QWidget* parent, const Message& message);

// These return nothing, or an empty value, when the operator cancels.
QString openFile(QWidget* parent, const QString& title, const QString& start = {}, const QString& filter = {});
QStringList openFiles(QWidget* parent, const QString& title, const QString& start = {}, const QString& filter = {});
QString saveFile(QWidget* parent, const QString& title, const QString& start = {}, const QString& filter = {});
QString directory(QWidget* parent, const QString& title, const QString& start = {});
std::optional<QColor> color(QWidget* parent, const QString& title, const QColor& initial, Alpha alpha);
std::optional<QString> text(QWidget* parent, const QString& title, const QString& label, const QString& initial = {});

} // namespace sorvane::prompt
