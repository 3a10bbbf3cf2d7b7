/*
 * Sends each question through one Responder: the one given to setResponder(), or else real modal
 * dialogs. The message helpers go through ask(), and the file helpers share files(), told apart by
 * their mode. With the dialogs, a call returns only once the user has answered, and events are
 * handled meanwhile.
 */
#include "widgets/Prompts.h"

#include "widgets/Layout.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>

namespace sorvane::prompt {
namespace {

class DialogResponder final : public Responder {
public:
    QMessageBox::StandardButton message(QWidget* parent, const Message& message) override
    {
        // The text is left empty here and set only after the plain text format, so that it is not
        // taken for markup.
        QMessageBox box(message.icon, message.title, {}, message.buttons, parent);
        box.setTextFormat(Qt::PlainText);
        box.setText(message.text);
        box.setDefaultButton(message.defaultButton);
        for (const auto& [role, label] : {std::pair(QMessageBox::Yes, "Oui"), std::pair(QMessageBox::No, "Non")}) {
            // button() returns null for a button that the message did not ask for.
            if (QAbstractButton* button = box.button(role))
                button->setText(label);
        }
        return QMessageBox::StandardButton(box.exec());
    }

    // On cancel, the single-choice modes return a list holding one empty string, while OpenMany
    // returns an empty list.
    QStringList files(QWidget* parent, const FileRequest& request) override
    {
        const auto& [mode, title, start, filter] = request;
        switch (mode) {
        case FileMode::Open:
            return {QFileDialog::getOpenFileName(parent, title, start, filter)};
        case FileMode::OpenMany:
            return QFileDialog::getOpenFileNames(parent, title, start, filter);
        case FileMode::Save:
            return {QFileDialog::getSaveFileName(parent, title, start, filter)};
        case FileMode::Directory:
            return {QFileDialog::getExistingDirectory(parent, title, start)};
        }
        return {};
    }

    std::optional<QColor> color(QWidget* parent, const QString& title, const QColor& initial, Alpha alpha) override
    {
        QColorDialog::ColorDialogOptions options;
        options.setFlag(QColorDialog::ShowAlphaChannel, alpha == Alpha::Editable);
        const QColor picked = QColorDialog::getColor(initial, parent, title, options);
        // QColorDialog reports a cancel as an invalid colour.
        return picked.isValid() ? std::optional(picked) : std::nullopt;
    }

    std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                                const QString& initial) override
    {
        QInputDialog box(parent);
        box.setWindowTitle(title);
        box.setLabelText(label);
        box.setTextValue(initial);
        // Comes after the title, label and value, since it measures the title and the size hint.
        makeRoomForTitle(box);
        // An empty text that was accepted is still a value; only a cancel gives nullopt.
        return box.exec() == QDialog::Accepted ? std::optional(box.textValue()) : std::nullopt;
    }
};

// Not owned: the installed responder must outlive its use here, or be replaced first. Null means
// the dialogs.
Responder* installedResponder = nullptr;

// Looked up again for each question, so a change of responder applies from the next one on. The
// dialog responder is created on the first call.
Responder& responder()
{
    static DialogResponder dialogs;
    return installedResponder ? *installedResponder : dialogs;
}

} // namespace

void setResponder(Responder* responder)
{
    installedResponder = responder;
}

void information(QWidget* parent, const QString& title, const QString& text)
{
    ask(parent, {QMessageBox::Information, title, text});
}

void warning(QWidget* parent, const QString& title, const QString& text)
{
    ask(parent, {QMessageBox::Warning, title, text});
}

void critical(QWidget* parent, const QString& title, const QString& text)
{
    ask(parent, {QMessageBox::Critical, title, text});
}

// No is the default button, so a hasty Return does not confirm, and any answer other than Yes
// counts as a refusal.
bool confirm(QWidget* parent, const QString& title, const QString& text)
{
    const Message question{QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    return ask(parent, question) == QMessageBox::Yes;
}

QMessageBox::StandardButton ask(QWidget* parent, const Message& message)
{
    return responder().message(parent, message);
}

QString openFile(QWidget* parent, const QString& title, const QString& start, const QString& filter)
{
    // value(0) gives an empty string for an empty list too, so a caller has only that one case to
    // test for a cancel.
    return responder().files(parent, {FileMode::Open, title, start, filter}).value(0);
}

QStringList openFiles(QWidget* parent, const QString& title, const QString& start, const QString& filter)
{
    return responder().files(parent, {FileMode::OpenMany, title, start, filter});
}

QString saveFile(QWidget* parent, const QString& title, const QString& start, const QString& filter)
{
    return responder().files(parent, {FileMode::Save, title, start, filter}).value(0);
}

QString directory(QWidget* parent, const QString& title, const QString& start)
{
    // No filter is passed, as the Directory mode does not use one.
    return responder().files(parent, {FileMode::Directory, title, start}).value(0);
}

std::optional<QColor> color(QWidget* parent, const QString& title, const QColor& initial, Alpha alpha)
{
    return responder().color(parent, title, initial, alpha);
}

std::optional<QString> text(QWidget* parent, const QString& title, const QString& label, const QString& initial)
{
    return responder().text(parent, title, label, initial);
}

} // namespace sorvane::prompt
