// Opens one of the service's web pages in the desktop's browser.
#pragma once

#include "session/WebLinks.h"

void OpenWebLink(WebLink link);
