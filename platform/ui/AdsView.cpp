#include "platform/ui/AdsView.h"

#include "platform/ui/AdsViewPlugin.h"
#include "platform/TlsTrust.h"
#include "widgets/AccessibleWidgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace {
AdsViewFactory *LoadFactory()
{
    // The static is set once, so a failed load is neither retried nor warned about again.
    static AdsViewFactory *const factory = [] {
        QPluginLoader loader(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quorvel_adsview")));
        auto *loaded = qobject_cast<AdsViewFactory *>(loader.instance());
        if (!loaded)
            qWarning("advertisements are off: %s", qPrintable(loader.errorString()));
        return loaded; // the loader's instance lives until the program ends
    }();
    return factory;
}
} // namespace

QWidget *CreateAdsView(QWidget *column)
{
    AdsViewFactory *factory = LoadFactory();
    QWidget *view = factory ? factory->createView(column, &TlsTrust::ChainVerifiesWithProgramTrust) : nullptr;
    if (view)
        ReadAsOnePicture(view);
    return view;
}

void ShowAdPage(QWidget *view, const QUrl &url)
{
    if (AdsViewFactory *factory = LoadFactory(); factory && view)
        factory->showPage(view, url);
}
