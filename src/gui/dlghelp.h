// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QTextEdit;

// The illustrated FAQ page carried inside the tool, read afresh for every showing.
class DlgHelp : public QDialog
{
    Q_OBJECT

public:
    explicit DlgHelp(QWidget *parent);

private:
    QTextEdit *txtHelp = nullptr;
};
