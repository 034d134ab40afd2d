#include "session/ui/WebLinkOpener.h"

#include "catalog/ServiceConstants.h"

#include <QDesktopServices>
#include <QUrl>

void OpenWebLink(WebLink link)
{
    QDesktopServices::openUrl(WebLinkUrl(link, ServiceConstants::ServiceOrigin()));
}
