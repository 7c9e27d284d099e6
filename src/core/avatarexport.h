// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "phototurn.h"

class QCommandLineParser;

// Avatars from the command line: for each photo, the avatars that saving the window's previews
// would write for one rectangle, at any number of sizes, with no window and no display.
class AvatarExport
{
public:
    struct Settings
    {
        QString folder;
        QList<int> sizes {48, 56, 73, 128};
        // In the pixels of the photo once it is upright and turned; empty: the largest centred
        // square.
        QRect rect;
        // Applied after the photo's own orientation, before the rectangle is taken.
        PhotoTurn turn;
        QByteArray format = "png";
        // Decode at full size, for exactly the window's pixels.
        bool exact = false;
        bool overwrite = false;
        QStringList photos;
    };

    // Exit codes of run().
    enum Result { AllWritten = 0, SomeFailed = 1, UsageError = 2 };

    explicit AvatarExport(const Settings &settings);

    // Whether the parsed command line asks for an export.
    static bool requested(const QCommandLineParser &parser);
    static void addOptions(QCommandLineParser &parser);
    // Reads the parsed options into `settings`; false, with `error` set, on a usage error.
    static bool settingsFrom(const QCommandLineParser &parser, Settings *settings, QString *error);
    // The export's own options given without --export, which would otherwise go unnoticed.
    static QStringList strayOptions(const QCommandLineParser &parser);
    // Exports as the parsed options say, reporting on stderr; returns a Result.
    static int run(const QCommandLineParser &parser);

    // Writes every photo, as many at a time as there are cores; returns a Result.
    int exec() const;
    // Writes the avatars of one photo; an empty string, or why they could not be written.
    // `decoded` gets the size the part of the photo around the cut was decoded at, which is
    // smaller than the cut where the photo was reduced while it was decoded.
    QString exportPhoto(const QString &photo, QSize *decoded = nullptr) const;

    // The part of a picture of `upright` size that `requested` (empty: the largest centred
    // square) cuts out, as the window's cut is clipped to the picture.
    static QRect cutRect(const QSize &upright, const QRect &requested);
    // The size a save from an avatar preview of `side` pixels writes for a cut of `cut` size.
    static QSize avatarSize(const QSize &cut, int side);
    // By how much a JPEG photo may be reduced while it is decoded (1, 2, 4 or 8), so that what
    // is scaled down to every avatar stays within the tolerance of the full-size cut's result.
    static int reduction(const QSize &upright, const QRect &cut, const QSize &largestAvatar);

private:
    QString targetPath(const QString &photo, int side) const;

    Settings settings;
};
