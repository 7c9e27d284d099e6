// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dlgsettings.h"

#include "avatarsizes.h"
#include "focusstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the widgets and lays them out. The list of sizes is seeded with the defaults at the end,
// so the entry is never blank and sizes() always has a list to fall back on until the caller seeds
// its own.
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
    // The ampersand gives the label a mnemonic. The buddy set below makes that key move the focus
    // into the entry, since a label cannot take the focus itself.
    lblSizes = new QLabel(tr("&Sizes that Save All Sizes writes, in pixels (%1 to %2, at most %3):")
                                  .arg(AvatarSizes::smallest)
                                  .arg(AvatarSizes::largest)
                                  .arg(AvatarSizes::most));
    txtSizes = new QLineEdit;
    lblSizes->setBuddy(txtSizes);
    lblSizesError = new QLabel;
    lblSizesError->setWordWrap(true);
    // Stays hidden until checkSizes() finds a reason to refuse the entered sizes.
    lblSizesError->hide();

    auto *buttonRow = new QHBoxLayout;
    // The stretch of 99 against 1 for each button pushes both buttons to the right edge, and the
    // buttons share the rest equally.
    buttonRow->addStretch(99);
    buttonRow->addWidget(btnOk, 1);
    buttonRow->addSpacing(18);
    buttonRow->addWidget(btnCancel, 1);

    auto *column = new QVBoxLayout;
    column->addWidget(chkSmooth);
    column->addWidget(chkTooltip);
    column->addWidget(lblSizes);
    column->addWidget(txtSizes);
    column->addWidget(lblSizesError);
    column->addLayout(buttonRow);
    setLayout(column);

    // Names for tests and for anyone looking at the widget tree.
    chkSmooth->setObjectName(QStringLiteral("chkSmooth"));
    chkTooltip->setObjectName(QStringLiteral("chkTooltip"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    lblSizes->setObjectName(QStringLiteral("lblSizes"));
    txtSizes->setObjectName(QStringLiteral("txtSizes"));
    lblSizesError->setObjectName(QStringLiteral("lblSizesError"));

    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(0, 0, 0), Qt::SolidPattern));
    colours.setBrush(QPalette::All, QPalette::WindowText,
                     QBrush(QColor(QStringLiteral("YellowGreen")), Qt::SolidPattern));
    setPalette(colours);
    // Copied from the dialog's palette, so the black background stays and only the text turns red.
    QPalette warning = colours;
    warning.setBrush(QPalette::All, QPalette::WindowText,
                     QBrush(QColor(255, 127, 127), Qt::SolidPattern));
    lblSizesError->setPalette(warning);

    setWindowTitle(tr("Settings"));

    // Made last, so that it is the last child to go: the widgets use it until they are deleted.
    auto *focus = new FocusStyle(QColor(QStringLiteral("YellowGreen")), this);
    for (QWidget *widget :
         std::initializer_list<QWidget *> {chkSmooth, chkTooltip, txtSizes, btnOk, btnCancel})
        widget->setStyle(focus);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Said while typing, so that OK is not the first to tell.
    connect(txtSizes, &QLineEdit::textEdited, this, &DlgSettings::checkSizes);
    setSizes(AvatarSizes::defaults());
}

// A valid entry wins. Otherwise the seeded list is returned, so a caller that reads back a
// half-typed or bad entry still gets sizes that can be used.
QList<int> DlgSettings::sizes() const
{
    QList<int> entered;
    return AvatarSizes::parse(txtSizes->text(), &entered) ? entered : seededSizes;
}

// setText does not emit textEdited, so checkSizes() is called here. Without it, the error label
// could still show the reason for a list that was replaced.
void DlgSettings::setSizes(const QList<int> &sizes)
{
    seededSizes = sizes;
    txtSizes->setText(AvatarSizes::format(sizes));
    checkSizes();
}

// Parses the text again on every call, so the label always matches the entry as it is. The reason
// also goes into the accessible description, so a screen reader gives it on the entry itself.
bool DlgSettings::checkSizes()
{
    QList<int> entered;
    QString reason;
    const bool valid = AvatarSizes::parse(txtSizes->text(), &entered, &reason);
    lblSizesError->setText(valid ? QString() : reason);
    lblSizesError->setVisible(!valid);
    txtSizes->setAccessibleDescription(valid ? QString() : reason);
    return valid;
}

// An entry that cannot be used keeps the dialog open. The focus goes back to the entry with all of
// its text selected, so the next keys replace it.
void DlgSettings::accept()
{
    if (!checkSizes()) {
        txtSizes->setFocus(Qt::OtherFocusReason);
        txtSizes->selectAll();
        return;
    }
    QDialog::accept();
}
