#include "widgets/AccessibleWidgets.h"

#include "widgets/ImageWidgets.h"

#include <QAccessibleWidget>
#include <QDialog>

namespace {
// A picture's role follows what it is on the screen: clickable, a heading (a screen's title
// drawn in a picture), a panel of other controls, or a picture with a name of its own. A
// picture without a name, children or a click is decoration and stays out of the reader's way.
class AccessiblePicture : public QAccessibleWidget {
public:
    explicit AccessiblePicture(TImage *picture) : QAccessibleWidget(picture) {}

    QAccessible::Role role() const override
    {
        const auto *picture = static_cast<const TImage *>(object());
        if (picture->isClickable())
            return QAccessible::Button;
        if (picture->isHeading())
            return QAccessible::Heading;
        if (childCount() > 0)
            return QAccessible::Pane;
        return QAccessible::Graphic;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto *picture = static_cast<const TImage *>(object());
        if (!picture->isClickable() && childCount() == 0 && picture->accessibleName().isEmpty())
            state.invisible = true;
        return state;
    }
    QStringList actionNames() const override
    {
        if (static_cast<const TImage *>(object())->isClickable())
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        auto *picture = static_cast<TImage *>(object());
        if (action == pressAction() && picture->isClickable() && picture->isEnabled())
            emit picture->clicked();
        else
            QAccessibleWidget::doAction(action);
    }
};

class AccessibleProgressBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleProgressBar(TProgressBar *bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QStringLiteral("%1%").arg(bar()->max() > 0 ? int(100.0 * bar()->value() / bar()->max()) : 0);
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return double(bar()->value()); }
    void setCurrentValue(const QVariant &) override {} // shown, never set by the player
    QVariant maximumValue() const override { return double(bar()->max()); }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    const TProgressBar *bar() const { return static_cast<const TProgressBar *>(object()); }
};

// A label passed over reads as nothing: no name, not showing.
class AccessibleReadableLabel : public QAccessibleWidget {
public:
    explicit AccessibleReadableLabel(TReadableLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *label = static_cast<const TReadableLabel *>(object());
        if (t == QAccessible::Name && !label->readAloud())
            return {};
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!static_cast<const TReadableLabel *>(object())->readAloud())
            state.invisible = true;
        return state;
    }
};

constexpr const char *OnePictureProperty = "quorvelReadAsOnePicture";

// The advertisement's web view, read as one picture by its name: the engine's own tree would
// put a web document beside the player's screen that says it has the focus whatever holds the
// keyboard, and a screen reader would follow it there.
class AccessibleAdvertisement : public QAccessibleWidget {
public:
    explicit AccessibleAdvertisement(QWidget *view)
        : QAccessibleWidget(view, QAccessible::Graphic)
    {
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        state.focused = false;
        return state;
    }
};

QAccessibleInterface *LauncherWidgetFactory(const QString &className, QObject *object)
{
    // Matched by name: the web engine is a plugin the widgets do not link.
    if (className == QLatin1String("QWebEngineView") && object->property(OnePictureProperty).toBool())
        return new AccessibleAdvertisement(static_cast<QWidget *>(object));
    if (className == QLatin1String("TImage"))
        return new AccessiblePicture(static_cast<TImage *>(object));
    if (className == QLatin1String("TProgressBar"))
        return new AccessibleProgressBar(static_cast<TProgressBar *>(object));
    if (className == QLatin1String("TReadableLabel"))
        return new AccessibleReadableLabel(static_cast<TReadableLabel *>(object));
    // A top-level window of our own that is not a dialog (the main window, a plain QWidget to
    // Qt, which would call it a filler).
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->isWindow() && !qobject_cast<QDialog *>(widget) && !className.startsWith(QLatin1Char('Q'))
        && widget->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}
} // namespace

void InstallAccessibleWidgets()
{
    static const bool installed = [] {
        QAccessible::installFactory(LauncherWidgetFactory);
        return true;
    }();
    (void)installed;
}

void ReadAsOnePicture(QWidget *webView)
{
    webView->setProperty(OnePictureProperty, true);
    // The factory installed last is asked first: put the launcher's after the engine's.
    QAccessible::removeFactory(LauncherWidgetFactory);
    QAccessible::installFactory(LauncherWidgetFactory);
    // The engine's interface for the view may be made already: made again, it is ours.
    if (QAccessible::isActive())
        if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(webView))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
