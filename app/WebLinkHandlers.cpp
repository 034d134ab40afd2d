// Links to the service's web site, the advertisement column and the news pictures.
#include "app/MainFrm.h"

#include "catalog/ServiceConstants.h"
#include "chat/ui/ChatPanel.h"
#include "platform/ui/AdsView.h"
#include "session/Rotation.h"
#include "session/SessionTexts.h"
#include "session/WebLinks.h"
#include "widgets/ImageWidgets.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
void OpenLink(WebLink link)
{
    QDesktopServices::openUrl(WebLinkUrl(link, ServiceConstants::ServiceOrigin()));
}

} // namespace

void TMainForm::BtnForgotPassClick()
{
    PlayClickSound();
    OpenLink(WebLink::ForgotPassword);
}

void TMainForm::BtnRegisterClick()
{
    PlayClickSound();
    OpenLink(WebLink::Register);
}

void TMainForm::WebQuorvelClick()
{
    PlayClickSound();
    OpenLink(WebLink::HomePage);
}

void TMainForm::BtnDonateClick()
{
    PlayClickSound();
    OpenLink(WebLink::Donate);
}

void TMainForm::BtnInviteClick()
{
    PlayClickSound();
    const std::optional<QUrl> invite = InviteUrl(ServiceConstants::ServiceOrigin(), LoggedIn, SessionEMail);
    if (!invite) {
        PlayErrorSound();
        Chat->ConsoleWriteLine(QString(MustLogInFirstText));
        return;
    }
    QDesktopServices::openUrl(*invite);
}

void TMainForm::ShowAdPage()
{
    // The web engine is heavy (150-400 MB): it is created when the first advertisement shows.
    if (!ADSBrowser)
        ADSBrowser = CreateAdsView(ADS); // trusts what the program's own clients trust
    if (ADSBrowser)
        ::ShowAdPage(ADSBrowser, AdPageUrl(ServiceConstants::ServiceOrigin(), AdIndex));
}

void TMainForm::ADSTimerTimer()
{
    AdIndex = NextAdIndex(AdIndex, Status.AdCount);
    ShowAdPage();
}

void TMainForm::NewsTimerTimer()
{
    NewsIndex = NextNewsIndex(NewsIndex, Status.NewsCount);
    // An index beyond the pack's pictures keeps the picture shown.
    if (const std::optional<QString> name = NewsPictureName(NewsIndex))
        News->setPicture(LoadPicture(*name));
}
