/*
 * Shows the virtual sets found under the root folders as a grid of picture tiles and returns the
 * folder the user picks. The constructor scans the roots once; clicking a tile stores its path in
 * m_choice and closes the gallery. chooseSet() then returns that path, or goes on to a folder
 * picker when it is the browse marker. The picker also saves a root in the settings for later.
 */
#include "virtualsets/panels/VirtualSetBrowser.h"

#include "core/Logger.h"
#include "core/Painting.h"
#include "virtualsets/VirtualSetFolders.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QPainter>
#include <QSettings>

namespace sorvane {
namespace {

constexpr QSize kTileSize{248, 188};
constexpr QSize kPictureSize{240, 160};
constexpr int kTilesPerRow = 3;

QPixmap drawnPicture(const QColor& background, const QString& text, const QColor& colour, int pointSize)
{
    QPixmap picture(kPictureSize);
    picture.fill(background);
    QPainter painter(&picture);
    painter.setPen(colour);
    painter.setFont(QFont(installedFontFamily("Segoe UI"), pointSize));
    painter.drawText(picture.rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    return picture;
}

void logImageSupportOnce()
{
    static bool logged = false;
    // exchange() returns the old flag while setting it, so the first call logs and later ones
    // leave here.
    if (std::exchange(logged, true))
        return;
    QString formats;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        formats += QString::fromLatin1(format) + " ";
    Logger::get()->info("Qt supported image formats: {}", formats);
    Logger::get()->info("Qt library paths: {}", QCoreApplication::libraryPaths().join("; "));
}

QPixmap thumbnailOf(const QString& folder, const QString& name)
{
    QString path;
    // The PNG comes first and wins when both files exist.
    for (const char* file : {"/thumbnail.png", "/thumbnail.jpg"}) {
        if (QFileInfo::exists(folder + file)) {
            path = folder + file;
            break;
        }
    }
    const QPixmap placeholder = drawnPicture(QColor(40, 40, 50), name, Qt::white, 9);
    if (path.isEmpty())
        return placeholder;
    logImageSupportOnce();
    QFile file(path);
    // Stays null when the file cannot be opened as well as when its bytes cannot be decoded, so
    // one test below covers both.
    QImage image;
    if (file.open(QIODevice::ReadOnly))
        image.loadFromData(file.readAll());
    if (image.isNull()) {
        Logger::get()->warn("VirtualSet: loadFromData FAILED '{}'", path);
        return placeholder;
    }
    // Fits inside 240 x 160 without distortion: a 1920 x 1080 picture becomes 240 x 135, centred
    // by the tile's label.
    return QPixmap::fromImage(image.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

VirtualSetBrowser::VirtualSetBrowser(QWidget* parent) : QDialog(parent), m_roots(vset::virtualSetRoots())
{
    setWindowTitle("Virtual Set");
    resize(860, 560);
    setStyleSheet(theme::styleSheet("virtual-set-browser"));

    Logger::get()->info("VirtualSet browser: scanning {} root(s)", m_roots.size());
    for (const QString& root : m_roots)
        Logger::get()->info("  root: {}", root);

    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setContentsMargins(10, 10, 10, 10);
    const QStringList sets = vset::findVirtualSets(m_roots);
    // Counts the tiles placed so far, filling rows from the left: the fifth set, at count 4, goes
    // to row 1, column 1. After the loop it gives the next free cell, which the browse tile takes,
    // even when no set was found.
    int tiles = 0;
    for (const QString& set : sets) {
        const QString name = QFileInfo(set).fileName();
        grid->addWidget(makeTile(set, name, thumbnailOf(set, name)), tiles / kTilesPerRow, tiles % kTilesPerRow);
        ++tiles;
    }
    Logger::get()->info("VirtualSet browser: {} preset(s) loaded across {} root(s)", sets.size(), m_roots.size());
    grid->addWidget(
        makeTile(kBrowse, "Parcourir...", drawnPicture(QColor(35, 35, 45), "Parcourir...", QColor(120, 180, 255), 16)),
        tiles / kTilesPerRow, tiles % kTilesPerRow);

    auto* gallery = new QWidget;
    gallery->setLayout(grid);
    QScrollArea* scroll = scrollPage(gallery);
    QPushButton* ok = button("OK", this, &QDialog::accept);
    QPushButton* cancel = button("Annuler", this, &QDialog::reject);
    setLayout(column({grow(scroll), row({stretch(), ok, cancel})}));
}

QWidget* VirtualSetBrowser::makeTile(const QString& path, const QString& caption, const QPixmap& picture)
{
    auto* tile = new QWidget;
    tile->setObjectName("setTile");
    // A plain QWidget paints a style sheet background only with this attribute.
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setFixedSize(kTileSize);
    tile->setCursor(Qt::PointingHandCursor);

    QLabel* image = plainLabel();
    image->setObjectName("tilePicture");
    image->setFixedHeight(kPictureSize.height());
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(picture);
    QLabel* text = plainLabel(caption);
    text->setObjectName("tileCaption");
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    tile->setLayout(column({image, text}, {.spacing = 2, .margins = 2}));

    QPushButton* pick = button({}, this, [this, path] {
        // Stored before accept() ends exec(), as chooseSet() reads it right after.
        m_choice = path;
        accept();
    });
    pick->setObjectName("tileButton");
    pick->setFlat(true);
    pick->setToolTip(path == kBrowse ? QString() : path);
    // The button belongs to no layout, so it is sized by hand to the fixed tile and raised above
    // the labels; clicks on the picture or caption then reach it.
    pick->setParent(tile);
    pick->setGeometry(0, 0, kTileSize.width() - 1, kTileSize.height() - 1);
    pick->raise();
    return tile;
}

QString VirtualSetBrowser::chooseSet(QWidget* parent)
{
    VirtualSetBrowser browser(parent);
    // OK without a clicked tile accepts the dialog with an empty choice, which counts as nothing
    // chosen, like Cancel.
    if (browser.exec() != QDialog::Accepted || browser.choice().isEmpty())
        return {};
    if (browser.choice() != kBrowse)
        return browser.choice();
    return browse(parent, browser.roots());
}

QString VirtualSetBrowser::browse(QWidget* parent, const QStringList& roots)
{
    QSettings settings("Sorvane", "Sorvane");
    const QString customRoot = settings.value(vset::kCustomRootKey).toString();
    const QString start = !customRoot.isEmpty() ? customRoot : !roots.isEmpty() ? roots.first() : QDir::homePath();
    const QString chosen = prompt::directory(parent, "Sélectionner un dossier Virtual Set", start);
    if (chosen.isEmpty())
        return {};

    const QFileInfo folder(chosen);
    // A root is a folder that contains sets, so picking the set Sets/News saves Sets, while any
    // other folder is saved itself. The caller still gets the folder picked, not the root.
    const QString root =
        QDir::toNativeSeparators(vset::holdsVirtualSet(chosen) ? folder.absolutePath() : folder.absoluteFilePath());
    settings.setValue(vset::kCustomRootKey, root);
    Logger::get()->info("VirtualSet browser: custom root saved -> {}", root);
    return chosen;
}

} // namespace sorvane
