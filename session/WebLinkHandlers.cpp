// Links to the service's web site, the advertisement column and the news pictures.
#include "app/MainFrm.h"

#include "app/ImageWidgets.h"
#include "platform/AdsView.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
void OpenInBrowser(const QString &path)
{
    QDesktopServices::openUrl(QUrl(ServiceConstants::ServiceOrigin() + path));
}
} // namespace

void TMainForm::BtnForgotPassClick()
{
    PlayClickSound();
    OpenInBrowser(QStringLiteral("/index.php?id=forgot-password"));
}

void TMainForm::BtnRegisterClick()
{
    PlayClickSound();
    OpenInBrowser(QStringLiteral("/index.php?id=register"));
}

void TMainForm::WebQuorvelClick()
{
    PlayClickSound();
    OpenInBrowser(QString());
}

void TMainForm::BtnDonateClick()
{
    PlayClickSound();
    OpenInBrowser(QStringLiteral("/index.php?id=donate"));
}

void TMainForm::BtnInviteClick()
{
    PlayClickSound();
    if (!LoggedIn) {
        PlayErrorSound();
        ConsoleWriteLine(QStringLiteral("You must Log In first!"));
        return;
    }
    OpenInBrowser(QStringLiteral("/index.php?id=invite-a-friend&user_email=")
                  + QString::fromLatin1(QUrl::toPercentEncoding(SessionEMail)));
}

void TMainForm::ADSTimerTimer()
{
    ++AdIndex;
    if (AdIndex > AdCount)
        AdIndex = 1;
    if (!ADSBrowser) // the web engine is heavy: created when the first advertisement shows
        ADSBrowser = CreateAdsView(ADS);
    ShowAdPage(ADSBrowser, QUrl(ServiceConstants::ServiceOrigin() + QStringLiteral("/ads/ad")
                                + QString::number(AdIndex) + QStringLiteral(".html")));
}

void TMainForm::NewsTimerTimer()
{
    ++NewsIndex;
    if (NewsIndex > NewsCount)
        NewsIndex = 1;
    const QPixmap picture = LoadPicture(QStringLiteral("News") + QString::number(NewsIndex));
    if (!picture.isNull()) // a count beyond the pack's pictures keeps the picture shown
        News->setPicture(picture);
}
