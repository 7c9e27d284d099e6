// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The program's own command line: help, version and the picture to open at start-up.
namespace CommandLine {

// Adds the description, --help, --version, the IMAGE argument and the export's options to
// `parser`: every option the program understands.
void addOptions(QCommandLineParser &parser);

// Whether `arguments` ask for the window. Help, the version, a mistyped option and an export
// are answered on the terminal, where there may be no display to open a window on.
bool needsWindow(QCommandLineParser &parser, const QStringList &arguments);

// Parses `arguments`. Help and the version go to standard output, a bad option and the usage to
// standard error, as do the export's options without --export; the result is then the exit
// status. -1 means: go on, to the window or the export.
int answer(QCommandLineParser &parser, const QStringList &arguments);

// What the positional arguments ask to open: the path for openImage (empty for none) and the
// lines to write on standard error about what cannot be opened or is ignored.
struct StartImage
{
    QString path;
    QStringList notes;
};
StartImage startImage(const QStringList &positional);

} // namespace CommandLine
