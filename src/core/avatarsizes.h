// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The sizes that Save All Sizes writes and the export makes when no --sizes is given: chosen in
// the settings dialog and remembered, 48, 56, 73 and 128 pixels until then.
namespace AvatarSizes {
constexpr int smallest = 16;
constexpr int largest = 1024;
constexpr int most = 12;

QList<int> defaults();
// Reads a list such as "48, 56, 128" (commas, blanks or semicolons between the numbers) into
// ascending sizes without repeats. False, with the reason in `error`, when a number is not
// whole, lies outside smallest..largest, or there are none or more than `most`.
bool parse(const QString &text, QList<int> *sizes, QString *error = nullptr);
// The sizes as parse() reads them back: "48, 56, 73, 128".
QString format(const QList<int> &sizes);
// The remembered sizes; the defaults when none are remembered or what is stored is not valid.
QList<int> remembered();
void remember(const QList<int> &sizes);
} // namespace AvatarSizes
