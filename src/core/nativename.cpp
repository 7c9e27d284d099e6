// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "nativename.h"

#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// A byte b that is not part of valid UTF-8 becomes the unit U+DC00 + b, so 0xE9 becomes U+DCE9;
// encode() subtracts the base again to get the byte back.
constexpr char16_t escapeBase = 0xDC00;
// Bytes below 0x80 are always valid UTF-8, so only these are ever escaped.
constexpr char16_t firstEscape = escapeBase + 0x80;
constexpr char16_t lastEscape = escapeBase + 0xFF;

// The length of the valid UTF-8 sequence that starts at `at`, 0 when the byte there starts
// none: no overlong forms, no surrogates, nothing past U+10FFFF, as Qt's decoder takes it.
qsizetype sequenceAt(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype i) {
        return uchar(bytes.at(i));
    };
    const uchar lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and 0x80 to 0xBF are
    // continuation bytes, so none of them starts a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 the second byte must be at least 0xA0, which refuses overlong three-byte
        // forms; after 0xED it must be at most 0x9F, which refuses the surrogates U+D800 to
        // U+DFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is not valid, so its lead byte is escaped and
    // each following continuation byte, which starts no sequence, is escaped alone.
    if (at + length > bytes.size())
        return 0;
    const uchar second = byte(at + 1);
    if (second < low || second > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// Whether the unit at `i` is an escape: a low surrogate of the escaped range that does not end
// a surrogate pair.
bool isEscape(QStringView name, qsizetype i)
{
    const char16_t unit = name.at(i).unicode();
    // A real character above U+FFFF whose low surrogate falls in U+DC80 to U+DCFF follows its high
    // surrogate, so it is not mistaken for an escape.
    return unit >= firstEscape && unit <= lastEscape
            && (i == 0 || !QChar::isHighSurrogate(name.at(i - 1).unicode()));
}
} // namespace

namespace NativeName {

QString decode(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString name;
    name.reserve(bytes.size());
    // `run` is where the pending valid bytes start; they are flushed before each escaped byte, so
    // "a\xE9b" gives "a", U+DCE9, "b".
    qsizetype run = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = sequenceAt(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(run, at - run));
        name += QChar(char16_t(escapeBase + uchar(bytes.at(at))));
        run = ++at;
    }
    name += QString::fromUtf8(bytes.sliced(run));
    return name;
}

QByteArray encode(const QString &name)
{
    // Without escapes the name is plain Unicode, so plain UTF-8 gives the same bytes.
    if (!hasRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    const QStringView view(name);
    qsizetype run = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (!isEscape(view, i))
            continue;
        bytes += view.sliced(run, i - run).toUtf8();
        bytes += char(view.at(i).unicode() - escapeBase);
        run = i + 1;
    }
    bytes += view.sliced(run).toUtf8();
    return bytes;
}

bool hasRawBytes(const QString &name)
{
    const QStringView view(name);
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (isEscape(view, i))
            return true;
    }
    return false;
}

QString shown(const QString &name)
{
    QString readable = name;
    const QStringView view(name);
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (isEscape(view, i))
            readable[i] = QChar::ReplacementCharacter;
    }
    return readable;
}

QString fromLocalUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    // Qt decodes the path as UTF-8 and makes every other byte U+FFFD; a name that decodes
    // cleanly is taken as Qt gives it, host and all.
    const QString local = url.toLocalFile();
    if (!local.contains(QChar::ReplacementCharacter))
        return local;
    const QString path
            = decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return url.host().isEmpty() ? path : QStringLiteral("//") + url.host() + path;
}

QUrl toLocalUrl(const QString &path)
{
    if (!hasRawBytes(path))
        return QUrl::fromLocalFile(path);
    // Starting from the root path gives a URL that already has the file scheme; only its path is
    // replaced.
    QUrl url = QUrl::fromLocalFile(QStringLiteral("/"));
    // '/' is left unencoded so the separators stay, while every other odd byte goes in as a %XX
    // escape of its own value.
    url.setPath(QString::fromLatin1(encode(path).toPercentEncoding("/")), QUrl::StrictMode);
    return url;
}

bool status(const QString &path, struct stat *status)
{
    return !path.isEmpty() && ::stat(encode(path).constData(), status) == 0;
}

bool linkStatus(const QString &path, struct stat *status)
{
    return !path.isEmpty() && ::lstat(encode(path).constData(), status) == 0;
}

bool exists(const QString &path)
{
    struct stat entry;
    return status(path, &entry);
}

bool isFile(const QString &path)
{
    struct stat entry;
    return status(path, &entry) && S_ISREG(entry.st_mode);
}

bool isDir(const QString &path)
{
    struct stat entry;
    return status(path, &entry) && S_ISDIR(entry.st_mode);
}

bool isSymLink(const QString &path)
{
    struct stat entry;
    return linkStatus(path, &entry) && S_ISLNK(entry.st_mode);
}

bool isReadable(const QString &path)
{
    return !path.isEmpty() && ::access(encode(path).constData(), R_OK) == 0;
}

bool isWritable(const QString &path)
{
    return !path.isEmpty() && ::access(encode(path).constData(), W_OK) == 0;
}

bool makePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (isDir(path))
        return true;
    const QByteArray bytes = encode(path);
    // The search starts past index 0 so that a leading '/' never yields an empty name; each
    // partial path is created in turn, and a failure because it already exists is ignored.
    for (qsizetype slash = bytes.indexOf('/', 1); slash >= 0; slash = bytes.indexOf('/', slash + 1))
        ::mkdir(bytes.left(slash).constData(), 0777);
    ::mkdir(bytes.constData(), 0777);
    // Whether the folder exists in the end decides the result, not what each mkdir() returned.
    return isDir(path);
}

} // namespace NativeName
