// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace Translations {

namespace {
// The application owns the translator; the pointer forgets it when the application goes.
QPointer<QTranslator> &ownTranslator()
{
    static QPointer<QTranslator> translator;
    return translator;
}
} // namespace

bool install(QCoreApplication *app)
{
    const QLocale locale;
    // Debian's qt6-translations-l10n puts Qt's catalogues here; "qt_" gathers those of every
    // module and exists for fewer languages than "qtbase_", which the dialogs need.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *qt = new QTranslator(app);
    if (qt->load(locale, QStringLiteral("qt"), QStringLiteral("_"), qtFolder)
        || qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder))
        QCoreApplication::installTranslator(qt);

    auto *own = new QTranslator(app);
    if (!own->load(locale, QStringLiteral("zavrix"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return false;
    if (!QCoreApplication::installTranslator(own))
        return false;
    ownTranslator() = own;
    return true;
}

QLocale language()
{
    const QPointer<QTranslator> &own = ownTranslator();
    return own ? QLocale(own->language()) : QLocale(QLocale::English);
}

} // namespace Translations
