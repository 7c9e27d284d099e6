// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// The maker's pages. The host is a build setting (ZAVRIX_WEB_HOST), so that a packager can
// point the tool at the real site.
namespace WebLinks {
QString host();
QUrl homePage();
QUrl productPage();
QUrl faqPage();
} // namespace WebLinks
