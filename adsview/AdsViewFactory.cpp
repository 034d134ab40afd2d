// The plugin with the advertisement web view (see platform/ui/AdsViewPlugin.h).
#include "platform/ui/AdsViewPlugin.h"

#include <QCoreApplication>
#include <QObject>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Exported by Qt Gui; what Qt::AA_ShareOpenGLContexts sets up when given before the application.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {
// The engine reads Qt's shared OpenGL context when it starts. A program linking the engine
// gets one at start through Qt::AA_ShareOpenGLContexts; the launcher loads the engine late,
// so the context is made here, at the first advertisement.
void EnsureGlobalShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create(); // without OpenGL it stays invalid, and the engine composes in software
    qt_gl_set_global_share_context(context);
}
} // namespace

class QuorvelAdsViewFactory : public QObject, public AdsViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuorvelAdsViewFactory_iid)
    Q_INTERFACES(AdsViewFactory)
public:
    QWidget *createView(QWidget *column, CertificateCheck check) override
    {
        // The view's scene is drawn in software, which keeps the main window a plain raster
        // window (no switch to OpenGL while it is shown).
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        EnsureGlobalShareContext();

        auto *profile = new QWebEngineProfile(column); // off the record: nothing kept on disk
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        auto *view = new QWebEngineView(column);
        view->setObjectName(QStringLiteral("ADSBrowser"));
        // A screen reader reads the view as one picture by this name (widgets/AccessibleWidgets.cpp).
        view->setAccessibleName(QCoreApplication::translate("AdsView", "Advertisement"));
        auto *page = new QWebEnginePage(profile, view);
        profile->setParent(page); // the page goes first, then its profile
        page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        QObject::connect(page, &QWebEnginePage::certificateError, page, [check](QWebEngineCertificateError error) {
            if (check && check(error.certificateChain(), error.url().host()))
                error.acceptCertificate();
            else
                error.rejectCertificate();
        });
        view->setPage(page);
        view->setFocusPolicy(Qt::NoFocus);
        // The page draws in a child of the view that takes the focus by itself when a page
        // loads: an advertisement must never take the keyboard (or a screen reader) from the
        // player's screen.
        QObject::connect(page, &QWebEnginePage::loadStarted, view, [view] {
            if (QWidget *content = view->focusProxy())
                content->setFocusPolicy(Qt::NoFocus);
        });
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        return view;
    }

    void showPage(QWidget *view, const QUrl &url) override
    {
        if (auto *webView = qobject_cast<QWebEngineView *>(view))
            webView->setUrl(url);
    }
};

#include "AdsViewFactory.moc"
