// The advertisement web view, made by the plugin of platform/ui/AdsViewPlugin.h. The plugin is
// loaded from the program's folder at the first call; without it the column stays empty.
#pragma once

class QUrl;
class QWidget;

// A web view filling the column, trusting what the program's own TLS clients trust;
// nullptr when the plugin can't be loaded (said once in the log).
QWidget *CreateAdsView(QWidget *column);
// Loads a page into a view made by CreateAdsView.
void ShowAdPage(QWidget *view, const QUrl &url);
