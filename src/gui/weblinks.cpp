// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "weblinks.h"

namespace WebLinks {

namespace {
// Builds an http address on the build-set host with the given path; an empty path leaves just the
// host, which is what the home page uses.
QUrl onHost(const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host());
    url.setPath(path);
    return url;
}
} // namespace

QString host()
{
    // The host is fixed when the program is built, so every page follows that one setting.
    return QStringLiteral(ZAVRIX_WEB_HOST);
}

QUrl homePage()
{
    return onHost(QString());
}

QUrl productPage()
{
    return onHost(QStringLiteral("/products/51-zavrix"));
}

QUrl faqPage()
{
    return onHost(QStringLiteral("/faq/47-zavrix-help"));
}

} // namespace WebLinks
