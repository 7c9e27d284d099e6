// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dlghelp.h"

#include "focusstyle.h"
#include "translations.h"

#include <QBuffer>
#include <QResource>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

DlgHelp::DlgHelp(QWidget *parent)
    : QDialog(parent)
{
    txtHelp = new QTextEdit;
    txtHelp->setMinimumSize(680, 600);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    // The page is there to be read: keys scroll and select, they do not edit. A read-only
    // QTextEdit still shows the link and, unlike QTextBrowser, follows none.
    txtHelp->setReadOnly(true);
    txtHelp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtHelp->setAccessibleName(tr("Help page"));

    auto *column = new QVBoxLayout;
    column->addWidget(txtHelp);
    setLayout(column);
    // Made after the page became a child, so that it goes after the page, which uses it until
    // it is deleted.
    txtHelp->setStyle(new FocusStyle(QColor(QStringLiteral("YellowGreen")), this));

    // The page in the language of the window's texts; the resource collection holds one page
    // per language under the one name.
    const QResource resource(QStringLiteral(":/text/texthelp"), Translations::language());
    QBuffer source;
    source.setData(resource.uncompressedData());
    if (!resource.isValid() || !source.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Text mode drops every CR, so a line that ends in a lone CR runs into the next one; the
    // page's lines all end on a tag, which keeps that harmless.
    QTextStream stream(&source);
    QString page;
    while (!stream.atEnd())
        page += stream.readLine() + QLatin1Char('\n');
    // A QTextEdit only follows links when told to, so the page's link opens nothing.
    txtHelp->setHtml(page);

    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(0, 0, 0), Qt::SolidPattern));
    setPalette(colours);

    setWindowTitle(tr("Help"));
}
