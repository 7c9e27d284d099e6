// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

class QCoreApplication;

// The tool's own texts and Qt's (the file dialogs, the command line's help) in the user's
// language, where a translation exists.
namespace Translations {

// Installs both translators on `app`, which owns them. Returns whether the tool's own
// translation was found (English needs none).
bool install(QCoreApplication *app);

// The language the tool's own texts are shown in: that of the translation install() put in
// place, English when there is none. The help page follows it, so that it speaks as the window
// does even where LANGUAGE and LANG name different languages.
QLocale language();

} // namespace Translations
