#pragma once

#include <QByteArray>
#include <QString>

/// Templates on disk. The error texts are meant for the operator.
namespace sorvane::designer {

class DesignerTemplate;

inline constexpr char kTemplateFileSuffix[] = "svtmpl";

/// For the open and save dialogs.
QString templateFileFilter();

QByteArray templateToDocument(const DesignerTemplate& document);

/// A failure may leave @p document empty, so read into a new template.
[[nodiscard]] bool templateFromDocument(const QByteArray& bytes, DesignerTemplate& document);

/// Creates missing folders. A failure leaves an existing file as it was.
[[nodiscard]] bool saveTemplateFile(const DesignerTemplate& document, const QString& path, QString* error = nullptr);

/// A failure may leave @p document empty, so read into a new template.
[[nodiscard]] bool loadTemplateFile(DesignerTemplate& document, const QString& path, QString* error = nullptr);

} // namespace sorvane::designer
