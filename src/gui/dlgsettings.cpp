// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dlgsettings.h"

#include "focusstyle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DlgSettings::DlgSettings(QWidget *parent)
    : QDialog(parent)
{
    chkSmooth = new QCheckBox;
    chkTooltip = new QCheckBox;
    btnOk = new QPushButton(tr("OK"));
    btnCancel = new QPushButton(tr("CANCEL"));
    chkSmooth->setText(tr("Smooth Transformation ? \n(The transformation is performed quickly, "
                          "with no smoothing.)"));
    chkTooltip->setText(tr("Show Tooltip on the main image ?"));

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(99);
    buttonRow->addWidget(btnOk, 1);
    buttonRow->addSpacing(18);
    buttonRow->addWidget(btnCancel, 1);

    auto *column = new QVBoxLayout;
    column->addWidget(chkSmooth);
    column->addWidget(chkTooltip);
    column->addLayout(buttonRow);
    setLayout(column);

    // Names for tests and for anyone looking at the widget tree.
    chkSmooth->setObjectName(QStringLiteral("chkSmooth"));
    chkTooltip->setObjectName(QStringLiteral("chkTooltip"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(0, 0, 0), Qt::SolidPattern));
    colours.setBrush(QPalette::All, QPalette::WindowText,
                     QBrush(QColor(QStringLiteral("YellowGreen")), Qt::SolidPattern));
    setPalette(colours);

    setWindowTitle(tr("Settings"));

    // Made last, so that it is the last child to go: the widgets use it until they are deleted.
    auto *focus = new FocusStyle(QColor(QStringLiteral("YellowGreen")), this);
    for (QWidget *widget :
         std::initializer_list<QWidget *> {chkSmooth, chkTooltip, btnOk, btnCancel})
        widget->setStyle(focus);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
