/*
 * Shows the input types in a list beside a stack with one page for each type, and gives access to
 * what was entered. A list row, its page index and the value of its InputType are the same number,
 * so changing the row needs just a cast and a page switch. The constructor creates the widgets
 * that the accessors read, and buildPage() then places them on their pages. The accessors read
 * those widgets directly, even when their page is not the visible one. Among them, filePath() and
 * deviceName() also depend on the selected type.
 */
#include "ui/inputs/InputSelectDialog.h"

#include "core/Logger.h"
#include "designer/catalogue/TitlePresets.h"
#include "ui/inputs/FileField.h"
#include "ui/inputs/PageParts.h"
#include "ui/inputs/PlaylistPage.h"
#include "ui/inputs/TitlePage.h"
#include "ui/inputs/VirtualSetPage.h"
#include "virtualsets/VirtualSetFolders.h"
#include "widgets/ColorButton.h"
#include "widgets/Controls.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>

#include <iterator>

namespace sorvane {
namespace {

struct TypeEntry {
    const char* symbol;
    const char* label;
};

/// In the order of InputType.
constexpr TypeEntry kTypes[] = {
    {"▶", "Vidéo"},          {"🎥", "Caméra"},         {"🖥", "Capture NDI / OMT / Bureau"},
    {"🌐", "Flux / SRT"},     {"R", "Instant Replay"}, {"🖼", "Séquence d'images / Stinger"},
    {"🖼", "Image"},       {"🖼", "Photos"},      {"■", "Couleur"},
    {"🎤", "Entrée audio"},   {"T", "Titre"},          {"🏛", "Virtual Set"},
    {"🌍", "Navigateur Web"}, {"📹", "Appel vidéo"},    {"☰", "Liste"},
};
constexpr int kTypeCount = int(std::size(kTypes));
// Catches a type added to the enum or to the table but not to both: Playlist is 14, so the table
// needs 15 entries. It compares only the count, so the order still has to be kept by hand.
static_assert(kTypeCount == int(InputType::Playlist) + 1);

// The width is also used as the fixed width of the whole list in buildTypeList().
constexpr QSize kTypeEntrySize{230, 38};

// The picker copies the texts, because it runs long after this call has returned. @p dialog is
// merely stored here and becomes the parent of the prompt, not of the field, so passing it from
// the constructor's initialisers is fine. The current path is ignored. Qt separates filters with
// ";;", so an "Images (…)" filter yields two choices, the images and all files.
FileField* openFileField(QWidget* dialog, const QString& placeholder, const QString& title, const QString& filter)
{
    return new FileField(placeholder, [=](const QString&) {
        return prompt::openFile(dialog, title, {}, filter + ";;Tous les fichiers (*)");
    });
}

// The closing stretch keeps the items at the top when the page is taller than they are.
QWidget* page(std::initializer_list<LayoutItem> items)
{
    QVBoxLayout* layout = pageColumn(items);
    layout->addStretch();
    return panel(layout);
}

} // namespace

// The widgets are created before buildUi() runs, because the pages and the bottom row are
// assembled from them. They start without a parent and get one when they enter a layout or the
// stack.
InputSelectDialog::InputSelectDialog(QWidget* parent)
    : QDialog(parent),
      m_pages(new QStackedWidget),
      m_quantity(spinBox({.min = 1, .max = 10, .value = 1})),
      m_videoFile(openFileField(this, "Sélectionner un fichier vidéo…", "Ouvrir une vidéo",
                                "Fichiers vidéo (*.mp4 *.mkv *.avi *.mov *.webm)")),
      m_imageFile(openFileField(this, "Sélectionner un fichier image…", "Ouvrir une image",
                                "Images (*.png *.jpg *.jpeg *.bmp *.gif)")),
      m_cameras(comboBox({"(détection des caméras…)"})),
      m_audioDevices(comboBox({"Audio système"})),
      m_color(new ColorButton(Qt::red, "Choisir une couleur", prompt::Alpha::Opaque)),
      m_browserUrl(textField("https://example.com/tableau-de-bord", "https://duckduckgo.com")),
      m_sessionName(textField("plateau, duplex-lyon…", "guest")),
      m_titlePage(new TitlePage),
      m_virtualSetPage(new VirtualSetPage),
      m_playlistPage(new PlaylistPage)
{
    setWindowTitle("Sélection d'entrée");
    setMinimumSize(820, 580);
    resize(900, 620);
    buildUi();
}

void InputSelectDialog::buildUi()
{
    setStyleSheet(theme::styleSheet("input-select"));
    m_color->setFixedSize(72, 40);
    // Double-clicking a set closes the dialog as accepted, just as the Ajouter button does.
    connect(m_virtualSetPage, &VirtualSetPage::setConfirmed, this, &QDialog::accept);
    // Pages are added in ascending order of InputType, so that the page index equals the value:
    // InputType::Image is 6 and its page has index 6.
    for (int type = 0; type < kTypeCount; ++type)
        m_pages->addWidget(buildPage(InputType(type)));

    QWidget* typeList = buildTypeList();
    QWidget* details =
        panel(column({grow(m_pages), buildBottomRow()}, {.spacing = 14, .margins = Margins(24, 24, 24, 16)}));
    details->setObjectName("typeDetails");
    setLayout(row({typeList, grow(details)}, {.spacing = 0, .margins = 0}));
}

QWidget* InputSelectDialog::buildTypeList()
{
    auto* list = new QListWidget;
    list->setObjectName("categoryList");
    list->setFixedWidth(kTypeEntrySize.width());
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An item constructed with a list appends itself and belongs to that list. The symbol is
    // turned into a QString first, since two C strings cannot be joined with "+".
    for (const auto& [symbol, label] : kTypes)
        (new QListWidgetItem(QString(symbol) + "   " + label, list))->setSizeHint(kTypeEntrySize);
    // The row is set before the signal is connected, so onCategoryChanged() does not run for it.
    // That works because the stack starts on its first page and the initial type, Video, is 0.
    // Another initial type would need its page selected as well.
    list->setCurrentRow(int(m_selectedType));
    connect(list, &QListWidget::currentRowChanged, this, &InputSelectDialog::onCategoryChanged);
    return list;
}

QLayout* InputSelectDialog::buildBottomRow()
{
    m_quantity->setFixedWidth(72);

    QPushButton* cancel = button("Annuler", this, [this] {
        Logger::get()->info("[InputSelectDialog] Annuler::clicked -> reject()");
        reject();
    });
    cancel->setMinimumWidth(120);
    cancel->setCursor(Qt::PointingHandCursor);

    // Accepts whatever the fields contain; the values are read through the accessors after the
    // dialog closes.
    QPushButton* add = primary(button("Ajouter", this, [this] {
        Logger::get()->info("[InputSelectDialog] Ajouter::clicked -> accept() type={} qty={}", int(m_selectedType),
                            quantity());
        accept();
    }));
    add->setMinimumWidth(140);
    add->setCursor(Qt::PointingHandCursor);
    add->setAutoDefault(true);
    // As the default button it also answers Enter pressed in a text field.
    add->setDefault(true);

    return row({plainLabel("Nombre :"), m_quantity, stretch(), cancel, add}, {.spacing = 10});
}

// Meant to run once for each type. The member widgets can sit in one place only, so a second call
// would pull them out of the page built first. The title, virtual set and playlist pages are
// complete widgets and go into the stack without page().
QWidget* InputSelectDialog::buildPage(InputType type)
{
    switch (type) {
    case InputType::Video:
        return page(
            {plainLabel("Nom du fichier :"), m_videoFile, hintLabel("Formats supportés : MP4, MKV, AVI, MOV, WebM.")});
    case InputType::Camera:
        return page(
            {plainLabel("Caméra :"), m_cameras, hintLabel("Périphériques de capture vidéo détectés sur le système.")});
    case InputType::Desktop:
        return page({plainLabel("Capturer le bureau ou une fenêtre spécifique."),
                     hintLabel("Inclut aussi les flux NDI et OMT découverts sur le réseau.")});
    case InputType::Stream:
        return page({plainLabel("URL du flux :"), textField("srt://…  ou  rtsp://…"),
                     hintLabel("Protocoles supportés : SRT, RTSP, RTMP, HLS.")});
    case InputType::InstantReplay:
        return page({plainLabel("Ajouter une source Instant Replay."),
                     hintLabel("Permet de relire des séquences enregistrées à la volée.")});
    case InputType::ImageSequence:
        return page({plainLabel("Sélectionner un dossier de séquence d'images."),
                     hintLabel("Utilisé pour les stingers ou animations image par image.")});
    case InputType::Image:
        return page({plainLabel("Fichier image :"), m_imageFile});
    case InputType::Photos:
        return page({plainLabel("Sélectionner un dossier de photos pour le diaporama.")});
    case InputType::Color:
        return page({row({plainLabel("Couleur :"), m_color, stretch()}, {.spacing = 10}),
                     hintLabel("Utilisé comme fond uni, cache, ou source de test.")});
    case InputType::AudioInput:
        return page(
            {plainLabel("Périphérique audio :"), m_audioDevices, gap(8), new QCheckBox("Silence dans les écouteurs")});
    case InputType::Title:
        return m_titlePage;
    case InputType::VirtualSet:
        return m_virtualSetPage;
    case InputType::Browser:
        return page(
            {plainLabel("URL :"), m_browserUrl,
             hintLabel("Charge une page web comme source vidéo live. Utilise CDP (Chrome DevTools Protocol) ou "
                       "Qt WebEngine selon le build. Supports pages avec alpha (CSS background:transparent).")});
    case InputType::VideoCall:
        return page({plainLabel("Nom de la session / Salle :"), m_sessionName,
                     hintLabel("Crée une source qui reçoit les frames JPEG d'un invité distant via WebSocket "
                               "(CallSessionManager, port 8090 ou suivant si occupé). L'invité ouvre l'URL de la salle "
                               "dans son navigateur.")});
    case InputType::Playlist:
        return m_playlistPage;
    }
    // Every enumerator returns above, and without a default case the compiler can warn about a new
    // one left unhandled. Reaching this line is undefined behaviour, so @p type must be a real
    // InputType.
    Q_UNREACHABLE();
}

void InputSelectDialog::onCategoryChanged(int row)
{
    // QListWidget reports row -1 when no entry is current. The previous type and page then stay as
    // they are.
    if (row < 0 || row >= kTypeCount)
        return;
    // The type and the page change together, so the accessors that depend on the type match the
    // page on screen.
    m_selectedType = InputType(row);
    m_pages->setCurrentIndex(row);
}

// Can be called again: the playlist page replaces its earlier lists, and empty @p paths hide its
// button for taking over inputs.
void InputSelectDialog::setInputMedia(const QStringList& paths, const QStringList& names)
{
    m_playlistPage->setInputMedia(paths, names);
}

int InputSelectDialog::quantity() const
{
    return m_quantity->value();
}

QString InputSelectDialog::filePath() const
{
    // Every type except Image gets the video field, so the result has meaning only for the types
    // that use a file.
    return (m_selectedType == InputType::Image ? m_imageFile : m_videoFile)->path();
}

QString InputSelectDialog::deviceName() const
{
    if (m_selectedType == InputType::Camera)
        return m_cameras->currentText();
    // Types other than Camera and AudioInput get an empty string.
    return m_selectedType == InputType::AudioInput ? m_audioDevices->currentText() : QString();
}

QColor InputSelectDialog::color() const
{
    return m_color->color();
}

QString InputSelectDialog::titleText() const
{
    return m_titlePage->text();
}

int InputSelectDialog::templateId() const
{
    return m_titlePage->templateId();
}

bool InputSelectDialog::wantsFullDesigner() const
{
    // Does not look at the selected type, so it should be asked only when that type is Title.
    return templateId() == TitlePresets::kFullDesignerId;
}

QStringList InputSelectDialog::virtualSetRoots()
{
    return vset::virtualSetRoots();
}

QString InputSelectDialog::virtualSetFolder() const
{
    return m_virtualSetPage->folder();
}

QString InputSelectDialog::browserUrl() const
{
    return m_browserUrl->text().trimmed();
}

QString InputSelectDialog::sessionName() const
{
    // Surrounding blanks are dropped: "  guest " gives "guest", and a field of blanks gives an
    // empty string.
    return m_sessionName->text().trimmed();
}

QStringList InputSelectDialog::playlistFiles() const
{
    return m_playlistPage->files();
}

} // namespace sorvane
