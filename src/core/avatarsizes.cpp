// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarsizes.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace AvatarSizes {

namespace {
// The text stored under this key is what format() writes and parse() reads back.
const QString sizesKey = QStringLiteral("saveAll/sizes");

// Returning false lets each check end with `return fail(...)`. The `error` pointer may be null.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

QList<int> defaults()
{
    return {48, 56, 73, 128};
}

bool parse(const QString &text, QList<int> *sizes, QString *error)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    // Runs of separators count as one, and SkipEmptyParts drops empty pieces at either end, so ",
    // 48;;56 " reads as "48" and "56".
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return fail(error, QCoreApplication::translate("AvatarSizes", "Give at least one size."));
    QList<int> read;
    for (const QString &part : parts) {
        bool ok = false;
        // toInt() refuses "48px" and "4.5", and it also refuses any value that does not fit an
        // int.
        const int side = part.toInt(&ok);
        if (!ok)
            return fail(error,
                        QCoreApplication::translate("AvatarSizes",
                                                    "\"%1\" is not a whole number of pixels.")
                                .arg(part));
        if (side < smallest || side > largest)
            return fail(error,
                        QCoreApplication::translate("AvatarSizes",
                                                    "A size must be from %1 to %2 pixels, not %3.")
                                .arg(smallest)
                                .arg(largest)
                                .arg(side));
        // A repeat keeps its first place. The `most` check counts only distinct sizes, so "48, 48,
        // 56" passes as two.
        if (!read.contains(side))
            read << side;
    }
    if (read.size() > most)
        return fail(error,
                    QCoreApplication::translate("AvatarSizes", "At most %1 sizes, not %2.")
                            .arg(most)
                            .arg(read.size()));
    // `sizes` is written only here, so on any failure the caller's list is left untouched.
    std::sort(read.begin(), read.end());
    *sizes = read;
    return true;
}

QString format(const QList<int> &sizes)
{
    QStringList numbers;
    for (int side : sizes)
        numbers << QString::number(side);
    return numbers.join(QStringLiteral(", "));
}

QList<int> remembered()
{
    const QString stored = QSettings().value(sizesKey).toString();
    QList<int> sizes;
    // The stored text is parsed again, so a hand-edited or out-of-range entry gives the defaults
    // rather than part of a list.
    if (stored.isEmpty() || !parse(stored, &sizes))
        return defaults();
    return sizes;
}

void remember(const QList<int> &sizes)
{
    QSettings().setValue(sizesKey, format(sizes));
}

} // namespace AvatarSizes
