/*
 * Draws a page's HTML into an image with Qt's rich text engine, and tells which addresses name a
 * local file. renderPage hands the HTML to a PageDocument, which decides whether the files it
 * names are read, then scales the laid-out document to the frame. Without HTML it draws only the
 * address.
 */
#include "network/PageRenderer.h"

#include "core/Painting.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace sorvane {
namespace {

/// Qt's rich text reads the files that a page names; this one reads only what it is allowed to.
class PageDocument : public QTextDocument {
public:
    explicit PageDocument(PageResources resources) : m_resources(resources) {}

    void setPage(const QString& html)
    {
        // setHtml comes first: it clears the document along with its resources, and blankImages
        // needs the parsed text to find the images.
        setHtml(html);
        if (m_resources == PageResources::None)
            blankImages();
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (m_resources == PageResources::None)
            return {};
        return QTextDocument::loadResource(type, name);
    }

private:
    /// An image that the resources do not give is read straight from the path it names, so each one is given.
    void blankImages()
    {
        QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        // Visits every fragment of every block and registers the blank under the name that the
        // page itself uses, since that is the key the lookup goes by.
        for (QTextBlock block = begin(); block != end(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                if (format.isImageFormat())
                    addResource(ImageResource, QUrl(format.toImageFormat().name()), blank);
            }
        }
    }

    PageResources m_resources;
};

void drawAddress(QPainter& painter, const QString& url, QSize size)
{
    painter.setPen(QColor(0x88, 0x88, 0x88));
    QFont font(installedFontFamily("Segoe UI"));
    font.setPointSize(24);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString("Browser Source\n%1").arg(url));
}

} // namespace

QImage renderPage(const QString& html, const QString& url, QSize size, PageResources resources,
                  const QString& pageFolder)
{
    QImage image = makeCanvas(size);
    image.fill(QColor(0x11, 0x11, 0x11));
    QPainter painter(&image);
    if (html.isEmpty()) {
        drawAddress(painter, url, size);
        return image;
    }

    PageDocument document(resources);
    // Set before the HTML is parsed, as style sheets are loaded during parsing. The closing slash
    // matters: without it "a.png" would resolve beside the folder, not inside it.
    if (resources == PageResources::NextToFile && !pageFolder.isEmpty())
        document.setBaseUrl(QUrl::fromLocalFile(pageFolder + "/"));
    document.setPage(html);
    document.setPageSize(size);
    const double height = document.size().height();
    // Only ever shrinks: a document 2160 high on a 1080 frame gets 0.5, one 540 high stays at 1.0.
    // The width shrinks by the same factor.
    const double scale = height > 0 ? std::min(size.height() / height, 1.0) : 1.0;
    painter.scale(scale, scale);

    QAbstractTextDocumentLayout::PaintContext context;
    // No text cursor is drawn. The palette's white reaches only text to which the page gives no
    // colour.
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, Qt::white);
    document.documentLayout()->draw(&painter, context);
    return image;
}

std::optional<QString> localPagePath(const QString& url)
{
    if (url.startsWith("file:///")) {
        const QString rest = url.mid(8);
        const bool driveLetter = rest.size() >= 2 && rest[0].isLetter() && rest[1] == ':';
        return driveLetter ? rest : url.mid(7);
    }
    if (url.startsWith("file://"))
        return url.mid(7);
    if (!url.isEmpty() && QFileInfo::exists(url))
        return url;
    return std::nullopt;
}

} // namespace sorvane
