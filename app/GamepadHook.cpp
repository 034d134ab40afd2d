// The game controller's actions in the window: steps and presses as the keys they stand for,
// B as Back on the details screen, the shoulders turning the shop's and My Games' pages, Start
// opening the chat line.
#include "app/MainFrm.h"

#include "app/EngineLoop.h"

#include "chat/ui/ChatPanel.h"
#include "library/ui/CardPager.h"
#include "library/ui/GameDetailsView.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "platform/ui/GamepadKeys.h"
#include "session/ui/LoginBox.h"
#include "widgets/ImageWidgets.h"

void TMainForm::ConnectGamepad()
{
    Gamepad = new GamepadInput(this);
    connect(Gamepad, &GamepadInput::action, this, &TMainForm::GamepadAction);
}

void TMainForm::GamepadAction(GamepadInput::Action action)
{
    // A dialog in front takes the keys; the window's own actions wait until it is closed.
    const bool windowInFront = isActiveWindow();
    switch (action) {
    case GamepadInput::Action::Next:
        SendGamepadKey(Qt::Key_Tab);
        break;
    case GamepadInput::Action::Previous:
        SendGamepadKey(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case GamepadInput::Action::Confirm:
        SendGamepadKey(Qt::Key_Return);
        break;
    case GamepadInput::Action::Back:
        if (windowInFront && ScreenState == 10 && Chat->ChatPanelTag() == 0 && Details->BtnBack->isVisible())
            Details->BtnBack->click();
        else
            SendGamepadKey(Qt::Key_Escape);
        break;
    case GamepadInput::Action::PageBack:
    case GamepadInput::Action::PageForward: {
        TCardPager *pages = ScreenState == 3 ? Shop->Cards : ScreenState == 2 ? MyGames->Cards : nullptr;
        if (windowInFront && pages)
            pages->Turn(action == GamepadInput::Action::PageForward ? 1 : -1);
        break;
    }
    case GamepadInput::Action::OpenChat:
        if (windowInFront && Login->LogInForm->isHidden() && Engine->ChatAllowed && Chat->ChatPanelTag() == 0)
            Chat->OpenChatInput();
        break;
    }
}
