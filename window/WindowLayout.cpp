#include "window/WindowLayout.h"

#include <algorithm>
#include <cmath>

TextUnits ComputeTextUnits(int windowWidth)
{
    // The division happens on integers before the cast, so a 1728 pixel window gives 34, 24 and
    // 21. A width under 50 gives 0 for all three, and every font built on them is then 0 too.
    return {float(windowWidth / 50), float(windowWidth / 70), float(windowWidth / 80)};
}

QSize MainWindowSize(int screenWidth)
{
    const int width = int(std::trunc(screenWidth * 0.9));
    // The divisor sits a hair below 16/9, so an exact quotient lands just above the whole number
    // and survives truncation: screen 1920 gives width 1728 and height 972. A divisor slightly
    // above 16/9 would give 971.
    const int height = int(std::trunc(width / 1.7777777777777));
    return {width, height};
}

QRectF CentredRect(double centreX, double centreY, double width, double height)
{
    return {centreX - width / 2, centreY - height / 2, width, height};
}

namespace {

// A rectangle of a given size centred at fractions of its parent.
QRectF At(QSizeF parent, double fx, double fy, double width, double height)
{
    // Only the centre is a fraction; width and height are already in pixels. A parent 1000 wide
    // with fx 0.5 and width 200 gives a left edge of 400.
    return CentredRect(parent.width() * fx, parent.height() * fy, width, height);
}

void LayoutStatusBar(MainWindowGeometry &g)
{
    const QSizeF s = g.statusPanel.size();
    const TextUnits &u = g.units;
    g.quorvelTxt = {{s.width() * 0.024, s.height() * 0.5}, u.U50, true};
    const double updateFont = u.U70 * 1.2;
    const double updateHeight = 1.4 * updateFont;
    // The x fraction is the button's left edge, not its centre, so only the vertical position
    // subtracts half the size.
    g.btnUpdate = {{s.width() * 0.33, s.height() * 0.5 - updateHeight / 2, u.U70 * 10.0, updateHeight},
                   updateFont};
    g.eMailText = {{s.width() * 0.6, s.height() * 0.5}, u.U70, true};
    g.eMailTextHeight = u.U50 * 1.1;
    const double iconWidth = s.width() * 0.016;
    const double iconHeight = iconWidth * 0.9;
    g.btnSettings = At(s, 0.90, 0.5, iconWidth, iconHeight);
    g.btnMinimize = At(s, 0.93, 0.5, iconWidth, iconHeight);
    g.btnExit = At(s, 0.96, 0.5, iconWidth, iconHeight);
    g.logOutBtn = At(s, 0.56, 0.56, u.U50 * 3.0, u.U50);
}

void LayoutMenu(MainWindowGeometry &g)
{
    const QSizeF s = g.panelInfo.size();
    const double width = s.width() * 0.7;
    const double height = width / 3.5;
    // These are top edges, 0.075 of the panel height apart, while button height follows the panel
    // width. In a 1728 by 972 window the step is about 67 pixels and a button about 59, which
    // leaves a gap of 8.
    const double tops[5] = {0.1, 0.175, 0.25, 0.325, 0.4};
    for (int i = 0; i < 5; ++i)
        g.menuButtons[i] = {s.width() * 0.5 - width / 2, s.height() * tops[i], width, height};
    const double donateWidth = s.width() * 0.8;
    g.btnDonate = {{s.width() * 0.5 - donateWidth / 2, s.height() * 0.94, donateWidth, g.units.U70 * 1.6},
                   g.units.U70};
    g.lpText2 = {{s.width() * 0.5, s.height() * 0.02}, g.units.U80, false};
}

void LayoutListPanels(MainWindowGeometry &g)
{
    const QSizeF s = g.contentPanel.size();
    const double slotY[2] = {0.4, 0.75};
    for (int i = 0; i < 2; ++i) {
        const double frameWidth = s.width() * 0.85;
        const double coverWidth = s.width() * 0.32;
        const double textWidth = s.width() * 0.35;
        // Frame, cover and text are siblings placed on the panel, not nested. Across the panel the
        // frame spans 0.075 to 0.925, the cover 0.14 to 0.46 and the text 0.525 to 0.875, so
        // widening one means checking the others.
        g.listSlots[i].frame = At(s, 0.5, slotY[i], frameWidth, frameWidth * 0.29);
        g.listSlots[i].cover = At(s, 0.3, slotY[i], coverWidth, coverWidth * 0.66);
        g.listSlots[i].text = At(s, 0.7, slotY[i], textWidth, textWidth * 0.6);
    }
    const double arrowHeight = g.units.U50 * 1.5;
    g.arrowUp = At(s, 0.5, 0.18, arrowHeight * 1.77, arrowHeight);
    g.arrowDown = At(s, 0.5, 0.97, arrowHeight * 1.77, arrowHeight);
    g.shopSlotFont = g.units.U70;
    g.myGamesSlotFont = g.units.U50;
}

void LayoutLoginBox(MainWindowGeometry &g)
{
    const QSizeF s = g.logInForm.size();
    const double lw = s.width();
    const TextUnits &u = g.units;
    g.frameBckg = At(s, 0.8, 0.5, lw * 0.27, lw * 0.45);
    g.textUser = {{lw * 0.74, s.height() * 0.2}, u.U70, false};
    g.eMailEdit = {At(s, 0.8, 0.24, lw * 0.2, lw * 0.2 * 0.11), u.U80};
    g.textPass = {{lw * 0.74, s.height() * 0.3}, u.U70, false};
    g.passwordEdit = {At(s, 0.8, 0.34, lw * 0.2, lw * 0.2 * 0.11), u.U80};
    // The password field ends at 0.9 of the form width and this button starts at 0.9025, so the
    // two sit side by side without touching.
    g.showPass = At(s, 0.915, 0.34, lw * 0.025, lw * 0.025 * 0.8);
    g.checkBoxSave = {At(s, 0.8, 0.4, lw * 0.15, lw * 0.15 * 0.12), u.U80};
    g.okBtn = {At(s, 0.8, 0.52, lw * 0.09, lw * 0.09 * 0.4), u.U50};
    const double linkHeight = u.U70 * 1.6;
    g.btnForgotPass = {At(s, 0.8, 0.79, linkHeight * 10, linkHeight), u.U70};
    g.btnRegister = {At(s, 0.8, 0.85, linkHeight * 10, linkHeight), u.U70};
}

void LayoutContentPanels(MainWindowGeometry &g)
{
    const QSizeF p = g.contentPanel.size();
    const double w = g.window.width();
    const TextUnits &u = g.units;
    // Titles scale with the window width, not the panel's, although their positions are fractions
    // of the panel.
    const double titleWidth = w * 0.17;
    const double titleHeight = titleWidth / 3.5;
    g.homeText1 = At(p, 0.54, 0.1, titleWidth, titleHeight);
    g.news = At(p, 0.5, 0.57, p.width() * 0.85, p.width() * 0.85 / 1.5);
    g.plText1 = At(p, 0.5, 0.1, titleWidth, titleHeight);
    g.pmText1 = At(p, 0.85, 0.1, titleWidth, titleHeight);
    const double searchWidth = p.width() * 0.39;
    const double searchHeight = searchWidth * 0.09;
    g.searchEdit = {{p.width() * 0.07, p.height() * 0.09 - searchHeight / 2, searchWidth, searchHeight}, u.U70};
    // The search field ends at 0.46 of the panel width; this button, about 0.033 wide there,
    // starts near 0.468.
    g.btnClearSearch = At(p, 0.485, 0.09, w * 0.022, w * 0.022);
    g.shopText1 = {{p.width() * 0.07, p.height() * 0.16, p.width() * 0.5, 0}, u.U70};
    g.newsText1 = At(p, 0.54, 0.09, titleWidth, titleHeight);
    g.newsPaperBckg = At(p, 0.5, 0.56, p.width() * 0.9, p.width() * 0.9 * 0.68);
    g.newsMemo = {At(p, 0.5, 0.56, p.width() * 0.9, p.height() * 0.83), u.U80};
    g.newsMemoPadding = p.width() * 0.08;
    g.socialText1 = At(p, 0.54, 0.1, titleWidth, titleHeight);
    g.webQuorvel = At(p, 0.5, 0.32, p.width() * 0.35, p.width() * 0.35 / 1.77);
    g.qrCode = At(p, 0.5, 0.65, p.width() * 0.22, p.width() * 0.22);
    g.btnInvite = {At(p, 0.5, 0.9, p.width() * 0.5, u.U50 * 1.6), u.U50};
}

} // namespace

MainWindowGeometry LayoutWindowGeometry(int screenWidth)
{
    MainWindowGeometry g;
    g.window = MainWindowSize(screenWidth);
    g.units = ComputeTextUnits(g.window.width());
    const QSizeF w = g.window;
    // Panels must be set before the helpers run, because each helper reads its panel's size and
    // would otherwise work from an empty rectangle. The helpers don't read each other's results,
    // so their own order is free.
    g.statusPanel = {0, 0, w.width(), w.height() * 0.08};
    g.logInForm = At(w, 0.5, 0.54, w.width(), w.height() * 0.921);
    g.panelInfo = At(w, 0.085, 0.54, w.width() * 0.17, w.height() * 0.921);
    g.contentPanel = At(w, 0.516, 0.54, w.width() * 0.66, w.height() * 0.87);
    g.ads = At(w, 0.927, 0.54, w.width() * 0.13, w.height() * 0.9);
    LayoutStatusBar(g);
    LayoutMenu(g);
    LayoutListPanels(g);
    LayoutLoginBox(g);
    LayoutContentPanels(g);
    return g;
}

GameDetailsGeometry LayoutGameDetailsGeometry(QSize window, TextUnits units)
{
    GameDetailsGeometry g;
    const QSizeF w = window;
    g.panelGames = At(w, 0.516, 0.54, w.width() * 0.66, w.height() * 0.82);
    const QSizeF p = g.panelGames.size();
    const double u50 = units.U50;
    g.btnBack = At(p, 0.1, 0.1, u50 * 4, u50 * 4);
    g.btnPlay = At(p, 0.5, 0.3, u50 * 12, u50 * 12 / 5.11);
    g.btnInstall = At(p, 0.5, 0.5, u50 * 12, u50 * 12 / 5.11);
    g.btnDelete = At(p, 0.5, 0.675, u50 * 8, u50 * 8 / 5.11);
    g.btnVerify = At(p, 0.17, 0.3, u50 * 8, u50 * 8 / 5.11);

    // Beside Back, in the cover's top band: the cover's title and developer line are drawn in
    // its lower third and the buttons sit in its middle, so the bar covers neither.
    const double margin = p.width() * 0.015;
    const double barLeft = g.btnBack.right() + margin;
    const double barWidth = p.width() - margin - barLeft;
    // Three rows: the status line beside Cancel (on more lines where one is too short) with
    // the time left on Cancel's other side, the progress bar with its percentage, then the size
    // and the speed.
    // The top row holds three lines of the status line (a long title at the smallest size
    // needs them beside Cancel); the band between Back's top and Play's has room for that.
    const double pad = u50 * 0.07;
    const double topRow = u50 * 2.5, barRow = u50 * 1.1, textRow = u50 * 1.05;
    const double barHeight = std::min(4 * pad + topRow + barRow + textRow, g.btnPlay.top() - margin - g.btnBack.top());
    g.dlInfo = {g.panelGames.left() + barLeft, g.panelGames.top() + g.btnBack.top(), barWidth, barHeight};
    g.factsFont = u50 * 0.7;
    const double factsLeft = g.btnPlay.right() + margin;
    g.gameFacts = {factsLeft, g.btnPlay.top(), p.width() - margin - factsLeft, p.height() * 0.63 - g.btnPlay.top()};

    const QSizeF d = g.dlInfo.size();
    const double textFont = u50 * 0.7;
    const double inset = d.width() * 0.008, gap = d.width() * 0.006;
    const double buttonWidth = u50 * 6.5;
    const double buttonHeight = buttonWidth / 5.11;
    const double topCentre = pad + topRow / 2;
    g.btnPause = CentredRect(d.width() * 0.5 - (buttonWidth + gap) / 2, topCentre, buttonWidth, buttonHeight);
    g.btnCancel = CentredRect(d.width() * 0.5 + (buttonWidth + gap) / 2, topCentre, buttonWidth, buttonHeight);
    g.labelGlobalSpeed = {{inset, pad, g.btnPause.left() - gap - inset, topRow}, textFont};
    g.labelGlobalSpeedWidth = g.labelGlobalSpeed.rect.width();
    g.labelGlobalSpeedFullWidth = d.width() - 2 * inset;
    g.dlTextHeight = textFont * 1.5;
    const double barTop = 2 * pad + topRow;
    g.progressBar = {inset, barTop, d.width() - 2 * inset, barRow};
    g.labelPercFont = u50 * 0.9;
    const double textTop = barTop + barRow + pad;
    const double half = d.width() * 0.595;
    g.dlTexts[0] = {{inset, textTop, half - gap - inset, textRow}, textFont};                    // size
    g.dlTexts[1] = {{half, textTop, d.width() - inset - half, textRow}, textFont};             // speed
    g.dlTexts[2] = {{g.btnCancel.right() + gap, topCentre - textRow / 2,                        // time left
                     d.width() - inset - g.btnCancel.right() - gap, textRow},
                    textFont};
    // The spinner is a fifth of the details panel each way, centred on the bar, drawn faint
    // behind the bar's texts.
    g.aniInd = At(d, 0.5, 0.5, p.width() * 0.2, p.height() * 0.2);
    return g;
}

ChatPanelGeometry LayoutChatPanelGeometry(QSize client, TextUnits units)
{
    ChatPanelGeometry g;
    const double width = client.width() * 0.4;
    const double height = width / 1.5;
    // Subtracting the height from 0.99 pins the panel's bottom edge, so a taller panel grows
    // upwards.
    g.chatPanel = {client.width() * 0.005, client.height() * 0.99 - height, width, height};
    const double editHeight = units.U70 * 1.8;
    g.chatEdit = {0, height - editHeight, width, editHeight};
    // The history takes what the edit line leaves, so the two always fill the panel exactly.
    g.chatAll = {0, 0, width, height - editHeight};
    g.fontSize = units.U70 * 0.92;
    return g;
}
