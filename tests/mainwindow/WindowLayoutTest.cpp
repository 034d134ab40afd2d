#include "dialogs/DialogLayout.h"
#include "window/WindowLayout.h"

#include <gtest/gtest.h>

namespace {
// Allows 0.01 on each side because the expected values are products of fractions and may differ in
// the last bits. A wrong side does not hide the others, and the label tells which rectangle
// failed.
void ExpectRect(const QRectF &actual, double x, double y, double w, double h, const char *what)
{
    EXPECT_NEAR(actual.x(), x, 0.01) << what;
    EXPECT_NEAR(actual.y(), y, 0.01) << what;
    EXPECT_NEAR(actual.width(), w, 0.01) << what;
    EXPECT_NEAR(actual.height(), h, 0.01) << what;
}
} // namespace

TEST(WindowLayout, WindowAndTextUnitsFollowTheScreenWidth)
{
    struct Case {
        int screen, width, height;
        float u50, u70, u80;
    };
    // The window takes nine tenths of the screen width and the units are that width divided by 50,
    // 70 and 80, fractions dropped each time: 1366 gives 1229.4, so 1229, and 1229 / 70 = 17.56
    // gives 17.
    for (const Case &c : {Case{1920, 1728, 972, 34, 24, 21}, Case{1366, 1229, 691, 24, 17, 15},
                          Case{2560, 2304, 1296, 46, 32, 28}}) {
        const MainWindowGeometry g = LayoutWindowGeometry(c.screen);
        EXPECT_EQ(g.window, QSize(c.width, c.height)) << c.screen;
        EXPECT_EQ(g.units.U50, c.u50) << c.screen;
        EXPECT_EQ(g.units.U70, c.u70) << c.screen;
        EXPECT_EQ(g.units.U80, c.u80) << c.screen;
    }
}

TEST(WindowLayout, PanelsAtTheirFractionsOf1728x972)
{
    const MainWindowGeometry g = LayoutWindowGeometry(1920);
    const double W = 1728, H = 972;
    ExpectRect(g.statusPanel, 0, 0, W, H * 0.08, "StatusPanel");
    // From here the subtracted term is half the panel's size, so each position is a centre: the
    // form's middle lies at 0.54 of the height. For PanelInfo the centre and the half width are
    // both 0.085, which puts it flush with the left edge.
    ExpectRect(g.logInForm, 0, H * 0.54 - H * 0.921 / 2, W, H * 0.921, "LogInForm");
    ExpectRect(g.panelInfo, W * 0.085 - W * 0.085, H * 0.54 - H * 0.4605, W * 0.17, H * 0.921, "PanelInfo");
    ExpectRect(g.contentPanel, W * 0.516 - W * 0.33, H * 0.54 - H * 0.435, W * 0.66, H * 0.87, "content");
    ExpectRect(g.ads, W * 0.927 - W * 0.065, H * 0.54 - H * 0.45, W * 0.13, H * 0.9, "ADS");

    // Menu buttons: 0.7 of the column wide, width / 3.5 high, tops at 0.1 .. 0.4 of its height.
    const double PW = W * 0.17, PH = H * 0.921;
    const double tops[5] = {0.1, 0.175, 0.25, 0.325, 0.4};
    for (int i = 0; i < 5; ++i)
        ExpectRect(g.menuButtons[i], PW * 0.15, PH * tops[i], PW * 0.7, PW * 0.2, "menu");

    // Status bar icons centred at 0.90, 0.93, 0.96 of its width.
    const double SW = W, SH = H * 0.08, icon = SW * 0.016;
    ExpectRect(g.btnExit, SW * 0.96 - icon / 2, SH / 2 - icon * 0.45, icon, icon * 0.9, "BtnExit");
    // The button is placed by its centre and sized from U50, which is 34 here: 3 x 34 = 102 wide
    // and 34 high.
    ExpectRect(g.logOutBtn, SW * 0.56 - 51, SH * 0.56 - 17, 102, 34, "LogOutBtn");
    EXPECT_EQ(g.quorvelTxt.fontSize, 34);
    EXPECT_TRUE(g.quorvelTxt.anchorIsLeftEdge);
    EXPECT_NEAR(g.quorvelTxt.anchor.x(), SW * 0.024, 0.01);
    EXPECT_NEAR(g.btnUpdate.rect.width(), 240, 0.01); // U70 x 10
}

TEST(WindowLayout, LoginBoxAndContentControls)
{
    const MainWindowGeometry g = LayoutWindowGeometry(1920);
    const double LW = 1728, LH = 972 * 0.921;
    // Height is a fraction of the form's width, not of its height: 1728 x 0.022 = 38.016. Only the
    // vertical centre uses LH.
    ExpectRect(g.eMailEdit.rect, LW * 0.8 - LW * 0.1, LH * 0.24 - LW * 0.011, LW * 0.2, LW * 0.022, "EMailEdit");
    EXPECT_EQ(g.eMailEdit.fontSize, 21);
    ExpectRect(g.okBtn.rect, LW * 0.8 - LW * 0.045, LH * 0.52 - LW * 0.018, LW * 0.09, LW * 0.036, "OKBtn");
    EXPECT_EQ(g.okBtn.fontSize, 34);
    ExpectRect(g.btnRegister.rect, LW * 0.8 - 192, LH * 0.85 - 19.2, 384, 38.4, "BtnRegister");
    ExpectRect(g.frameBckg, LW * 0.8 - LW * 0.135, LH * 0.5 - LW * 0.225, LW * 0.27, LW * 0.45, "FrameBckg");

    const double PW = 1728 * 0.66, PH = 972 * 0.87;
    // Covers are centred on their slot and keep a height of 0.66 of their width: about 364.95 by
    // 240.87 for this panel.
    ExpectRect(g.listSlots[1].cover, PW * 0.3 - PW * 0.16, PH * 0.75 - PW * 0.32 * 0.33, PW * 0.32, PW * 0.32 * 0.66,
               "cover 2");
    ExpectRect(g.arrowDown, PW * 0.5 - 51 * 1.77 / 2, PH * 0.97 - 25.5, 51 * 1.77, 51, "arrow down");
    ExpectRect(g.searchEdit.rect, PW * 0.07, PH * 0.09 - PW * 0.39 * 0.045, PW * 0.39, PW * 0.39 * 0.09, "SearchEdit");
    // Position follows the content panel but size follows the whole window, so the two must not be
    // scaled by the same width.
    ExpectRect(g.homeText1, PW * 0.54 - 1728 * 0.085, PH * 0.1 - 1728 * 0.17 / 7, 1728 * 0.17, 1728 * 0.17 / 3.5,
               "HomeText1");
    ExpectRect(g.btnInvite.rect, PW * 0.25, PH * 0.9 - 34 * 0.8, PW * 0.5, 34 * 1.6, "BtnInvite");
}

TEST(WindowLayout, GameDetailsAndDownloadBar)
{
    const GameDetailsGeometry g = LayoutGameDetailsGeometry({1728, 972}, ComputeTextUnits(1728));
    const double W = 1728, H = 972, PW = W * 0.66, PH = H * 0.82;
    const double left = W * 0.516 - PW / 2, top = H * 0.54 - PH / 2;
    ExpectRect(g.panelGames, left, top, PW, PH, "PanelGames");
    ExpectRect(g.btnBack, PW * 0.1 - 68, PH * 0.1 - 68, 136, 136, "BtnBack");
    ExpectRect(g.btnPlay, PW * 0.5 - 204, PH * 0.3 - 408 / 5.11 / 2, 408, 408 / 5.11, "BtnPlay");
    // The bar: beside Back, from Back's top, up to the panel's right margin.
    const double margin = PW * 0.015, barLeft = PW * 0.1 + 68 + margin;
    EXPECT_NEAR(g.dlInfo.left(), left + barLeft, 0.01);
    EXPECT_NEAR(g.dlInfo.top(), top + PH * 0.1 - 68, 0.01);
    EXPECT_NEAR(g.dlInfo.right(), left + PW - margin, 0.01);
    EXPECT_NEAR(g.labelGlobalSpeed.fontSize, 34 * 0.7, 0.001);
    EXPECT_NEAR(g.progressBar.height(), 34 * 1.1, 0.001);
    // Pause and Cancel, of one size side by side, and the spinner are centred across the bar.
    EXPECT_NEAR(g.btnCancel.width(), 34 * 6.5, 0.001);
    EXPECT_EQ(g.btnPause.size(), g.btnCancel.size());
    EXPECT_LT(g.btnPause.right(), g.btnCancel.left());
    EXPECT_NEAR((g.btnPause.left() + g.btnCancel.right()) / 2, g.dlInfo.width() / 2, 0.01);
    ExpectRect(g.aniInd, g.dlInfo.width() / 2 - PW * 0.1, g.dlInfo.height() / 2 - PH * 0.1, PW * 0.2, PH * 0.2,
               "AniInd");
}

// At every screen size the bar's parts stay inside it and never overlap one another; the bar
// lies above the buttons, the facts plate beside them, and neither reaches the band where the
// cover draws the game's title and developer (from 0.72 of its height, less the genre chip).
TEST(WindowLayout, DownloadBarAndFactsLeaveEachOtherAndTheTitleFree)
{
    for (const int screenWidth : {1366, 1920, 2560, 3840}) {
        SCOPED_TRACE(screenWidth);
        const QSize window = MainWindowSize(screenWidth);
        const GameDetailsGeometry g = LayoutGameDetailsGeometry(window, ComputeTextUnits(window.width()));
        const QRectF bar({0, 0}, g.dlInfo.size());
        const QRectF status = g.labelGlobalSpeed.rect;
        const std::pair<const char *, QRectF> parts[] = {{"status line", status},     {"Cancel", g.btnCancel},
                                                         {"Pause", g.btnPause},
                                                         {"progress bar", g.progressBar}, {"size", g.dlTexts[0].rect},
                                                         {"speed", g.dlTexts[1].rect}, {"time left", g.dlTexts[2].rect}};
        for (const auto &[name, rect] : parts) {
            EXPECT_TRUE(bar.contains(rect)) << name << " lies outside the bar";
            for (const auto &[other, otherRect] : parts)
                if (name != other) {
                    EXPECT_FALSE(rect.intersects(otherRect)) << name << " overlaps " << other;
                }
        }
        EXPECT_GE(g.labelGlobalSpeedFullWidth, status.width());
        EXPECT_LE(status.left() + g.labelGlobalSpeedFullWidth, bar.width());

        const QRectF panel({0, 0}, g.panelGames.size());
        const QRectF barInPanel = g.dlInfo.translated(-g.panelGames.topLeft());
        const double titleBand = panel.height() * (0.72 - 62.0 / 900);
        EXPECT_TRUE(panel.contains(barInPanel));
        for (const auto &[name, rect] : {std::pair{"bar", barInPanel}, std::pair{"facts", g.gameFacts}}) {
            EXPECT_LT(rect.bottom(), titleBand) << name << " reaches the cover's title";
            for (const QRectF &button : {g.btnBack, g.btnPlay, g.btnInstall, g.btnDelete, g.btnVerify})
                EXPECT_FALSE(rect.intersects(button)) << name << " covers a button";
        }
        EXPECT_FALSE(barInPanel.intersects(g.gameFacts));
        for (const QRectF &button : {g.btnPlay, g.btnInstall, g.btnDelete, g.btnBack})
            EXPECT_FALSE(g.btnVerify.intersects(button)) << "Verify covers another button";
        EXPECT_LT(g.btnVerify.bottom(), titleBand);
    }
}

TEST(WindowLayout, ChatPanelSitsBottomLeft)
{
    const ChatPanelGeometry g = LayoutChatPanelGeometry({1728, 972}, ComputeTextUnits(1728));
    // The panel is 691.2 by 460.8 and hangs from its bottom edge at 0.99 of the window's height.
    // The edit line takes 24 x 1.8 = 43.2 at the bottom and ChatAll the 417.6 above it.
    const double w = 1728 * 0.4, h = w / 1.5;
    ExpectRect(g.chatPanel, 1728 * 0.005, 972 * 0.99 - h, w, h, "ChatPanel");
    ExpectRect(g.chatEdit, 0, h - 24 * 1.8, w, 24 * 1.8, "ChatEdit");
    ExpectRect(g.chatAll, 0, 0, w, h - 24 * 1.8, "ChatAll");
    EXPECT_NEAR(g.fontSize, 24 * 0.92, 0.001);
}

TEST(DialogLayout, SizedFromTheMainWindowAndCentredOnTheScreen)
{
    const TextUnits units = ComputeTextUnits(1728);
    const ConfigDialogGeometry config = LayoutConfigDialog(1728, {1920, 1080}, units);
    // Centred on the screen, not on the window: (1920 - 1036) / 2 = 442 and (1080 - 362) / 2 =
    // 359.
    EXPECT_EQ(config.dialog, QRect(442, 359, 1036, 362)); // 1728 x 0.6, x 0.35, truncated
    ExpectRect(config.btnOK.rect, 1036 * 0.33 - 62.16, 362 * 0.87 - 18.648, 124.32, 37.296, "BtnOK");
    EXPECT_EQ(config.checkBoxSounds.fontSize, 24);

    const CreditsDialogGeometry credits = LayoutCreditsDialog(CreditsDialogKind::Credits, 1728, {1920, 1080}, units);
    EXPECT_EQ(credits.dialog.size(), QSize(1036, 435));
    const CreditsDialogGeometry message = LayoutCreditsDialog(CreditsDialogKind::Message, 1728, {1920, 1080}, units);
    EXPECT_EQ(message.dialog.size(), QSize(1036, 362));
    // The text's height is taken from the dialog's width, and the factor depends on the kind: 0.65
    // for credits, 0.6 for a message.
    EXPECT_NEAR(credits.creditsTxt.rect.height(), 1036 * 0.8 * 0.65, 0.01);
    EXPECT_NEAR(message.creditsTxt.rect.height(), 1036 * 0.8 * 0.6, 0.01);
    EXPECT_NEAR(message.okAboutBtn.rect.center().y(), 362 * 0.87, 0.01);
}
