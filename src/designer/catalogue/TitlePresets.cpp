#include "designer/catalogue/TitlePresets.h"

#include "designer/catalogue/presets/PresetBuilders.h"
#include "designer/catalogue/presets/PresetParts.h"

#include <algorithm>

namespace sorvane::TitlePresets {
namespace {

struct Preset {
    int id;
    const char* name;
    const char* category;
    const char* description = "";
    const char* placeholder = "";
    const char* hint = "";
    TemplatePtr (*build)(const QString& typed) = nullptr;
};

constexpr Preset kPresets[] = {
    {
        .id = 0,
        .name = "Lower Third",
        .category = "Général",
        .description = "Bandeau titre + sous-titre avec barre d'accent rouge. Tapez \"Titre | Sous-titre\" pour "
                       "renseigner les deux lignes.",
        .placeholder = "Ex : Hélène Marchais | Président de la République",
        .hint = "Astuce : séparez le titre et le sous-titre avec un caractère « | ». Exemple : \"Nom Prénom | "
                "Fonction\".",
        .build = buildLowerThird,
    },
    {
        .id = 1,
        .name = "Bandeau défilant (News Ticker)",
        .category = "Général",
        .description = "Bandeau défilant plein largeur avec étiquette « EN DIRECT ». Utilisez « • » comme "
                       "séparateur.",
        .placeholder = "Ex : Actu 1 • Actu 2 • Actu 3 • Actu 4",
        .hint = "Astuce : séparez les entrées défilantes avec « • » (point médian). L'étiquette « EN DIRECT » "
                "rouge est ajoutée automatiquement à gauche.",
        .build = buildNewsTicker,
    },
    {
        .id = 2,
        .name = "Titre plein écran",
        .category = "Général",
        .description = "Titre centré plein écran avec effet Zoom+Fade cinématographique.",
        .placeholder = "Ex : Finale : Ouganda vs Côte d'Ivoire",
        .hint = "Astuce : saisissez une seule ligne de texte. L'effet Zoom + Fade cinématographique est "
                "appliqué à la mise en direct.",
        .build = buildTitleCard,
    },
    {
        .id = 3,
        .name = "Breaking News",
        .category = "Général",
        .description = "Bannière rouge « BREAKING NEWS » + titre + ticker de mise à jour.",
        .placeholder = "Ex : Guerre en Ukraine — point de situation",
        .hint = "Astuce : saisissez le titre principal. Le bandeau rouge « BREAKING NEWS » et le ticker de "
                "mise à jour sont ajoutés automatiquement.",
        .build = buildBreakingNews,
    },
    {
        .id = 4,
        .name = "Modèle vide",
        .category = "Général",
        .description = "Template vide à composer intégralement dans le Designer.",
        .placeholder = "Titre du modèle (éditable ensuite dans le Designer)",
        .hint = "Astuce : le modèle est créé vide. Double-cliquez sur la tuile après création pour composer "
                "votre titre dans le Designer.",
    },
    {
        .id = 10,
        .name = "Bulletin météo 7 jours",
        .category = "News",
        .description = "Prévision météo sur 7 jours, fond bleu, icônes météo + min/max par jour. Saisissez le "
                       "titre principal pour le remplacer.",
        .placeholder = "Ex : 7 DAY FORECAST",
        .hint = "Astuce : seul le titre principal est éditable depuis ce panneau. Les 7 colonnes (jour, icône, "
                "min/max) se modifient ensuite dans le Designer.",
        .build = buildWeatherForecast,
    },
    {
        .id = 11,
        .name = "Lower Third Pro — News",
        .category = "News",
        .description = "Lower Third premium 3 lignes : titre + sous-titre + bandeau journaliste. Format : "
                       "\"Titre | Sous-titre | Reporter / Lieu\".",
        .placeholder = "Ex : CHINESE MARKET GROWS | Sudden growth of Chinese market | Reportage · Pékin",
        .hint = "Astuce : 3 segments séparés par « | » : 1) titre majuscule, 2) sous-titre, 3) bandeau "
                "journaliste (défilant en bas).",
        .build = buildNewsLowerThirdPro,
    },
    {
        .id = 12,
        .name = "« EN UNE » — plein écran",
        .category = "News",
        .description = "Carte plein écran « EN UNE » avec stripe rouge et titre 96pt au centre.",
        .placeholder = "Ex : L'événement majeur de la journée",
        .hint = "Astuce : une seule ligne de titre. Le label rouge « • EN UNE • » et la stripe sont automatiques.",
        .build = buildNewsHeadline,
    },
    {
        .id = 20,
        .name = "Sport — Score en haut",
        .category = "Sport",
        .description = "Score en haut d'écran : équipe A vs équipe B + score. Format : \"CIV | UGA | 2 - 1\".",
        .placeholder = "Ex : CIV | UGA | 2 - 1",
        .hint = "Astuce : 3 segments séparés par « | » : 1) code équipe A, 2) code équipe B, 3) score. Modèles "
                "courts (3 lettres) recommandés.",
        .build = buildSportScoreBar,
    },
    {
        .id = 21,
        .name = "Sport — Composition départ",
        .category = "Sport",
        .description = "Composition de départ 11 joueurs sur fond vert, entête jaune. Saisissez le titre du bandeau.",
        .placeholder = "Ex : COMPOSITION DE DÉPART",
        .hint = "Astuce : saisissez le titre du bandeau (ex. « COMPOSITION DE DÉPART »). Les 11 lignes de "
                "joueurs sont éditables ensuite dans le Designer.",
        .build = buildSportLineup,
    },
    {
        .id = 22,
        .name = "Sport — Stats joueur",
        .category = "Sport",
        .description = "Lower Third joueur : numéro jaune géant + nom + stats. Format : \"9 | KOUADIO | Buts : "
                       "3 • Passes : 1\".",
        .placeholder = "Ex : 9 | KOUADIO | Buts : 3 • Passes décisives : 1",
        .hint = "Astuce : 3 segments séparés par « | » : 1) numéro maillot, 2) nom de famille, 3) ligne de stats.",
        .build = buildSportPlayerStats,
    },
    {
        .id = 30,
        .name = "Église — Verset du jour",
        .category = "Église",
        .description = "Verset du jour sur fond bleu royal, croix dorée, verset en italique + référence. Format "
                       ": \"Verset | Référence\".",
        .placeholder = "Ex : Car Dieu a tant aimé le monde… | Jean 3:16",
        .hint = "Astuce : 2 segments séparés par « | » : 1) texte du verset, 2) référence biblique. Saisissez "
                "plusieurs lignes avec Maj+Entrée si besoin.",
        .build = buildVerseOfTheDay,
    },
    {
        .id = 31,
        .name = "Église — Titre de sermon",
        .category = "Église",
        .description = "Titre de sermon élégant violet + or, format : \"Titre | Prédicateur | Date / Heure\".",
        .placeholder = "Ex : La grâce qui sauve | Pasteur Samuel Derval | Dimanche · 10h00",
        .hint = "Astuce : 3 segments séparés par « | » : 1) titre du sermon, 2) prédicateur, 3) date / heure.",
        .build = buildSermonTitle,
    },
    {
        .id = 40,
        .name = "Cinéma — Titre épique",
        .category = "Cinéma",
        .description = "Titre cinéma épique en lettres dorées Impact 140pt, fond noir, effet Zoom + Fade dramatique.",
        .placeholder = "Ex : STAR AWARDS",
        .hint = "Astuce : un seul titre, en lettres majuscules de préférence. L'effet Zoom + Fade "
                "scaleFrom=1.4 est appliqué automatiquement.",
        .build = buildMovieTitle,
    },
    {
        .id = 41,
        .name = "Cinéma — Générique de fin",
        .category = "Cinéma",
        .description = "Générique de fin défilant verticalement. Saisissez les crédits avec sauts de ligne.",
        .placeholder = "Ex : DIRECTED BY — … (utilisez des sauts de ligne)",
        .hint = "Astuce : saisissez les crédits avec sauts de ligne (Maj+Entrée). Le texte défilera de bas en "
                "haut en continu.",
        .build = buildEndCredits,
    },
    {
        .id = 50,
        .name = "Dynamique — Hype Intro (welcome)",
        .category = "Dynamique",
        .description = "Hype intro show : panel doré reveal, titre Impact 180pt ZoomFade x2.5 + Back easing, "
                       "sous-titre bounce. Format : \"TITRE | sous-titre | tag\".",
        .placeholder = "Ex : WELCOME | LIVE • SHOW • NOW | S01 · EP 04",
        .hint = "Astuce : 3 segments « | » : titre principal + sous-titre defile + tag épisode. L'animation "
                "enchaine reveal, ZoomFade Back, bounce.",
        .build = buildHypeIntro,
    },
    {
        .id = 51,
        .name = "Dynamique — Goal Flash (BUT !)",
        .category = "Dynamique",
        .description = "Flash sport « BUT ! » : flood rouge, ribbon doré qui reveal, headline noir 220pt qui "
                       "rotate 540° + zoom.",
        .placeholder = "Ex : BUT !",
        .hint = "Astuce : un seul mot ou expression courte (ex. \"BUT !\", \"GOAL!\", \"3 POINTS\"). L'effet "
                "rotate 540° + zoom dramatique est joué sur la TransitionIn.",
        .build = buildGoalFlash,
    },
    {
        .id = 52,
        .name = "Dynamique — Alerte URGENT",
        .category = "Dynamique",
        .description = "Alerte info plein écran : banner rouge fly-in droite, pill « URGENT » bounce, headline "
                       "reveal type machine à écrire. Format : \"PILL | TITRE | sous-ligne\".",
        .placeholder = "Ex : URGENT | ALERTE EN COURS | Restez avec nous…",
        .hint = "Astuce : 3 segments « | » : libellé du badge (ex. URGENT/BREAKING), titre principal de "
                "l'alerte, ligne secondaire descriptive.",
        .build = buildUrgentAlert,
    },
    {
        .id = 53,
        .name = "Dynamique — Titre Néon",
        .category = "Dynamique",
        .description = "Titre néon cyan + ombre magenta sur fond violet, frame reveal, ZoomFade. Format : "
                       "\"NEON CITY | sous | tag\".",
        .placeholder = "Ex : NEON CITY | by night ◆ live | # club • # synthwave",
        .hint = "Astuce : 3 segments « | » : titre néon (court), sous-titre italique, ligne tag/hashtags. "
                "Effet de double-côté cyan/magenta.",
        .build = buildNeonTitle,
    },
    {
        .id = 54,
        .name = "Dynamique — Révélation cinéma",
        .category = "Dynamique",
        .description = "Révélation cinéma split : 2 mots qui s'écartent verticalement via Reveal, barre dorée "
                       "centrale. Format : \"MOT 1 | MOT 2 | tag\".",
        .placeholder = "Ex : THE FINAL | CHAPTER | Coming this fall",
        .hint = "Astuce : 3 segments « | » : 1er mot (haut, blanc), 2e mot (bas, doré), tagline (italique). "
                "Révélation verticale via Reveal direction N/S.",
        .build = buildDramaticReveal,
    },
    {
        .id = 55,
        .name = "Dynamique — Annonce Louange",
        .category = "Dynamique",
        .description = "Annonce louange moderne : ring doré reveal, croix ZoomFade, titre Georgia + référence + "
                       "horaire. Format : \"TITRE | référence | horaire\".",
        .placeholder = "Ex : LOUEZ L'ÉTERNEL | Psaume 100 | 10h00 • Salle principale",
        .hint = "Astuce : 3 segments « | » : titre louange, référence biblique ou événement, horaire/lieu. "
                "Croix dorée + ZoomFade Back en cascade.",
        .build = buildPraiseAnnouncement,
    },
    {
        .id = kFullDesignerId,
        .name = "Ouvrir le Designer complet…",
        .category = "Designer",
        .description = "Ouvre l'éditeur Designer complet pour construire un titre sur mesure avec toutes les "
                       "options.",
        .placeholder = "Non utilisé — le Designer s'ouvre directement",
        .hint = "Astuce : le champ Texte est ignoré pour cette option. Le Designer s'ouvre directement sur un "
                "canvas vide pour construire un titre sur mesure.",
    },
};

Preset presetOf(int id)
{
    const auto preset = std::ranges::find(kPresets, id, &Preset::id);
    return preset != std::end(kPresets) ? *preset : Preset{id, kPresets[0].name, kPresets[0].category};
}

} // namespace

std::vector<int> ids()
{
    std::vector<int> all;
    for (const Preset& preset : kPresets)
        all.push_back(preset.id);
    return all;
}

QString displayName(int id)
{
    return presetOf(id).name;
}

QString categoryName(int id)
{
    return presetOf(id).category;
}

QString description(int id)
{
    return presetOf(id).description;
}

QString placeholder(int id)
{
    return presetOf(id).placeholder;
}

QString hint(int id)
{
    return presetOf(id).hint;
}

TemplatePtr build(int id, const QString& text)
{
    const Preset preset = presetOf(id);
    return preset.build ? preset.build(text) : buildBlank();
}

TemplatePtr buildBlank()
{
    return newPreset("Blank Template");
}

} // namespace sorvane::TitlePresets
