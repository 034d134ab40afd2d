// The table of every picture of the image pack: item name, pixel size, format and painter.
#include "tools/artgen/Picture.h"

#include "catalog/GameCatalog.h"
#include "tools/artgen/ButtonArt.h"
#include "tools/artgen/CoverArt.h"
#include "tools/artgen/NewsArt.h"
#include "tools/artgen/PanelArt.h"
#include "tools/artgen/SceneArt.h"
#include "tools/artgen/Theme.h"

#include <QCoreApplication>

using Icons::Glyph;
using namespace ButtonArt;

QString caption(const char *source)
{
    return QCoreApplication::translate("PictureCaptions", source);
}

namespace {

constexpr auto Png = PictureFormat::Png;
constexpr auto Jpeg = PictureFormat::Jpeg;

std::vector<PictureItem> interfacePictures()
{
    auto menu = [](Glyph glyph, const char *text) {
        return [glyph, text](QPainter &p, const QRectF &r) { menuButton(p, r, glyph, caption(text)); };
    };
    auto action = [](Glyph glyph, const char *text, Tone (*tone)()) {
        return [glyph, text, tone](QPainter &p, const QRectF &r) { actionButton(p, r, glyph, caption(text), tone()); };
    };
    auto window = [](Glyph glyph, QColor accent) {
        return [glyph, accent](QPainter &p, const QRectF &r) { windowButton(p, r, glyph, accent); };
    };
    auto slot = [](QColor accent) {
        return [accent](QPainter &p, const QRectF &r) { PanelArt::slotFrame(p, r, accent); };
    };

    return {
        {QStringLiteral("ARROWDOWN"), {228, 129}, Png, [](QPainter &p, const QRectF &r) { arrowButton(p, r, Glyph::ChevronDown); }},
        {QStringLiteral("ARROWUP"), {228, 129}, Png, [](QPainter &p, const QRectF &r) { arrowButton(p, r, Glyph::ChevronUp); }},
        {QStringLiteral("BCKGBLUE"), {50, 50}, Png, PanelArt::loginBox},
        {QStringLiteral("BCKGBLUEFRAME"), {515, 164}, Png, slot(Theme::Cyan)},
        {QStringLiteral("BCKGORANGEFRAME"), {515, 164}, Png, slot(Theme::Orange)},
        // Shown in a square: painted pre-squeezed so the arrow's disc stays round.
        {QStringLiteral("BTNBACK"), {300, 228}, Png, [](QPainter &p, const QRectF &r) {
             p.save();
             roundButton(p, Theme::paintForShownAspect(p, r, 1.0), Glyph::BackArrow, Theme::Amber);
             p.restore();
         }},
        {QStringLiteral("BTNCLEAR"), {256, 256}, Png, [](QPainter &p, const QRectF &r) { roundButton(p, r, Glyph::Cross, Theme::Cyan); }},
        {QStringLiteral("BTNCLOSE"), {100, 90}, Png, window(Glyph::Cross, Theme::Danger.lighter(130))},
        {QStringLiteral("BTNHOME"), {500, 143}, Png, menu(Glyph::House, QT_TRANSLATE_NOOP("PictureCaptions", "Home")), true},
        {QStringLiteral("BTNLOGOUT"), {675, 225}, Png, action(Glyph::LogOut, QT_TRANSLATE_NOOP("PictureCaptions", "Log Out"), neutralTone), true},
        {QStringLiteral("BTNMINIMIZE"), {100, 90}, Png, window(Glyph::Minus, Theme::Cyan)},
        {QStringLiteral("BTNMYGAMES"), {500, 143}, Png, menu(Glyph::Gamepad, QT_TRANSLATE_NOOP("PictureCaptions", "My Games")), true},
        {QStringLiteral("BTNNEWS"), {500, 143}, Png, menu(Glyph::Newspaper, QT_TRANSLATE_NOOP("PictureCaptions", "News")), true},
        {QStringLiteral("BTNSETTINGS"), {100, 90}, Png, window(Glyph::Gear, Theme::Cyan)},
        {QStringLiteral("BTNSHOP"), {500, 143}, Png, menu(Glyph::Cart, QT_TRANSLATE_NOOP("PictureCaptions", "Shop")), true},
        {QStringLiteral("BTNSOCIAL"), {500, 143}, Png, menu(Glyph::People, QT_TRANSLATE_NOOP("PictureCaptions", "Social")), true},
        {QStringLiteral("BUTTONCANCEL"), {600, 120}, Png, action(Glyph::Cross, QT_TRANSLATE_NOOP("PictureCaptions", "Cancel"), neutralTone), true},
        {QStringLiteral("BUTTONDELETE"), {600, 120}, Png, action(Glyph::Trash, QT_TRANSLATE_NOOP("PictureCaptions", "Delete"), dangerTone), true},
        {QStringLiteral("BUTTONINSTALL"), {600, 120}, Png, action(Glyph::Download, QT_TRANSLATE_NOOP("PictureCaptions", "Install"), secondaryTone), true},
        {QStringLiteral("BUTTONPAUSE"), {600, 120}, Png, action(Glyph::Pause, QT_TRANSLATE_NOOP("PictureCaptions", "Pause"), neutralTone), true},
        {QStringLiteral("BUTTONPLAY"), {775, 155}, Png, action(Glyph::Play, QT_TRANSLATE_NOOP("PictureCaptions", "Play"), primaryTone), true},
        {QStringLiteral("BUTTONREPAIR"), {600, 120}, Png, action(Glyph::Wrench, QT_TRANSLATE_NOOP("PictureCaptions", "Repair"), warningTone), true},
        {QStringLiteral("BUTTONRESUME"), {600, 120}, Png, action(Glyph::Play, QT_TRANSLATE_NOOP("PictureCaptions", "Resume"), secondaryTone), true},
        {QStringLiteral("BUTTONUPDATE"), {600, 120}, Png, action(Glyph::Refresh, QT_TRANSLATE_NOOP("PictureCaptions", "Update"), warningTone), true},
        {QStringLiteral("BUTTONVERIFY"), {600, 120}, Png, action(Glyph::ShieldCheck, QT_TRANSLATE_NOOP("PictureCaptions", "Verify"), neutralTone), true},
        {QStringLiteral("CHATBCK"), {50, 50}, Png, PanelArt::chatPanel},
        {QStringLiteral("LOGINBCKG"), {1920, 1080}, Jpeg, SceneArt::loginBackground, true},
        {QStringLiteral("PAPER"), {800, 1085}, Png, PanelArt::paper},
        {QStringLiteral("PASSHIDE"), {79, 64}, Png, [](QPainter &p, const QRectF &r) { eyeButton(p, r, Glyph::EyeClosed); }},
        {QStringLiteral("PASSSHOW"), {79, 64}, Png, [](QPainter &p, const QRectF &r) { eyeButton(p, r, Glyph::EyeOpen); }},
        {QStringLiteral("SCROLL"), {300, 300}, Png, PanelArt::emptySlot, true},
        {QStringLiteral("UIBCKG1"), {272, 413}, Png, PanelArt::menuColumn},
        {QStringLiteral("UIBCKG2"), {1313, 180}, Png, PanelArt::statusBar},
        {QStringLiteral("UIBCKG3"), {2560, 1440}, Jpeg, SceneArt::mainBackground},
        {QStringLiteral("UIBCKG4"), {515, 164}, Png, PanelArt::dialogPanel},
        {QStringLiteral("WEBQUORVEL"), {1200, 630}, Jpeg, SceneArt::webBanner, true},
    };
}

} // namespace

std::vector<PictureItem> imagePackPictures(const TGameCatalog &catalog)
{
    std::vector<PictureItem> pictures = interfacePictures();

    for (const NewsArt::Story &story : NewsArt::stories())
        pictures.push_back({story.name, story.size, Jpeg,
                            [story](QPainter &p, const QRectF &r) { NewsArt::paint(p, r, story); }});

    // Covers: row 0 is the launcher's own game, a PNG with rounded corners; row 1 is never
    // offered in the shop and has no cover; every other row gets a JPEG. Their genre chip is
    // their only word a translation changes (the title and the developer are names).
    for (GameId id : GameId::All()) {
        if (id.Row() == 1)
            continue;
        const GameEntry game = catalog[id];
        const bool png = id.Row() == 0;
        pictures.push_back({QString::fromLatin1(game.ResourceName).toUpper(),
                            png ? QSize(760, 475) : QSize(1440, 900), png ? Png : Jpeg,
                            [game, png](QPainter &p, const QRectF &r) { CoverArt::cover(p, r, game, png); }, true,
                            [genre = game.Genre] { return GenreText(genre); }});
    }
    return pictures;
}
