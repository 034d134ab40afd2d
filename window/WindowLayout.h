// Proportional geometry of the main window, the game-details panel and the chat panel.
// Everything is a fraction of the screen, the window or the containing panel, so the
// launcher looks the same on every screen size. Rectangles are relative to the parent.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <array>

// Font and size units derived from the window width (whole-pixel integer division).
struct TextUnits {
    float U50 = 0;
    float U70 = 0;
    float U80 = 0;
};

TextUnits ComputeTextUnits(int windowWidth);

// The window is 90 % of the screen width with a 16:9 shape, truncated to whole pixels.
QSize MainWindowSize(int screenWidth);

// A control with a fixed rectangle and, when it shows text, its font size in pixels.
struct Placed {
    QRectF rect;
    double fontSize = 0;
};

// A text control sized by its own text: where its anchor lies and how big its font is.
// The widget measures itself and places its centre (or its left edge) on the anchor.
struct AnchoredText {
    QPointF anchor;
    double fontSize = 0;
    bool anchorIsLeftEdge = false; // anchor.x is the left edge, anchor.y the vertical centre
};

// Centre-placed rectangle: the convention of almost every control.
QRectF CentredRect(double centreX, double centreY, double width, double height);

struct ListSlotGeometry {
    QRectF frame, cover, text;
};

struct MainWindowGeometry {
    QSize window;
    TextUnits units;

    // Top-level panels, relative to the window.
    QRectF statusPanel, logInForm, panelInfo, contentPanel, ads;

    // Status bar, relative to StatusPanel.
    AnchoredText quorvelTxt;
    Placed btnUpdate;
    AnchoredText eMailText;
    double eMailTextHeight = 0;
    QRectF btnSettings, btnMinimize, btnExit, logOutBtn;

    // Menu column, relative to PanelInfo: Home, My Games, Shop, News, Social.
    std::array<QRectF, 5> menuButtons;
    Placed btnDonate;
    AnchoredText lpText2;

    // The two list panels (shop, my games) share one grid; relative to the panel.
    std::array<ListSlotGeometry, 2> listSlots;
    QRectF arrowUp, arrowDown;
    double shopSlotFont = 0, myGamesSlotFont = 0;

    // Login box, relative to LogInForm.
    QRectF frameBckg;
    AnchoredText textUser, textPass;
    Placed eMailEdit, passwordEdit, checkBoxSave, okBtn, btnForgotPass, btnRegister;
    QRectF showPass;

    // Content panels' own controls, relative to their panel.
    QRectF homeText1, news, plText1, pmText1, btnClearSearch, newsText1, newsPaperBckg,
        socialText1, webQuorvel, qrCode;
    Placed searchEdit, newsMemo, btnInvite;
    Placed shopText1;          // height is its own: rect.height() is 0, rect.center().y() the centre
    double newsMemoPadding = 0; // the four inner paddings of the release notes
};

MainWindowGeometry LayoutWindowGeometry(int screenWidth);

struct GameDetailsGeometry {
    QRectF panelGames;                 // relative to the window
    QRectF btnBack, btnPlay, btnInstall, btnDelete; // relative to PanelGames
    QRectF btnVerify; // and Repair in its place: left of Play, in its row
    // Relative to PanelGames: the plate of the game's facts (sizes, versions and what later
    // lines add), right of the buttons and above the cover's title.
    QRectF gameFacts;
    double factsFont = 0;
    // Relative to the window: the bar lies over the cover's top band, right of Back, where the
    // cover draws no text and no button sits.
    QRectF dlInfo;
    // Relative to DLInfo. The status line's rectangle is the one beside Cancel.
    Placed labelGlobalSpeed;
    double dlTextHeight = 0;
    QRectF progressBar;
    double labelPercFont = 0;
    std::array<Placed, 3> dlTexts;
    QRectF aniInd; // relative to the bar: 0.2 of the details panel each way, centred
    // Relative to the bar: Pause (or Resume) and Cancel side by side, the pair centred in its
    // top row.
    QRectF btnPause, btnCancel;
    double labelGlobalSpeedWidth = 0; // the status line ends before Pause
    double labelGlobalSpeedFullWidth = 0; // when Cancel is hidden it runs to the bar's end
};

GameDetailsGeometry LayoutGameDetailsGeometry(QSize window, TextUnits units);

struct ChatPanelGeometry {
    QRectF chatPanel;  // relative to the window's client area
    QRectF chatAll, chatEdit; // relative to ChatPanel
    double fontSize = 0;
};

ChatPanelGeometry LayoutChatPanelGeometry(QSize client, TextUnits units);
