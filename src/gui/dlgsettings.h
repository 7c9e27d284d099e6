// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// The choices of the settings button: two boxes and the sizes that Save All Sizes writes. The
// dialog keeps nothing itself: the caller seeds it and reads it back only after OK, which a list
// of sizes that cannot be used does not pass.
class DlgSettings : public QDialog
{
    Q_OBJECT

public:
    explicit DlgSettings(QWidget *parent);

    bool isSmoothChecked() const { return chkSmooth->isChecked(); }
    void setSmoothChecked(bool on) { chkSmooth->setChecked(on); }
    bool isTooltipChecked() const { return chkTooltip->isChecked(); }
    void setTooltipChecked(bool on) { chkTooltip->setChecked(on); }
    // The sizes as entered; the seeded ones until the entry holds a valid list.
    QList<int> sizes() const;
    void setSizes(const QList<int> &sizes);

public slots:
    // Refuses, with the reason beside the entry, a list of sizes that cannot be used.
    void accept() override;

private:
    QCheckBox *chkSmooth = nullptr;
    QCheckBox *chkTooltip = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblSizes = nullptr;
    QLineEdit *txtSizes = nullptr;
    QLabel *lblSizesError = nullptr;
    QList<int> seededSizes;

    // Shows why the entered sizes cannot be used, or nothing; true when they can.
    bool checkSizes();
};
