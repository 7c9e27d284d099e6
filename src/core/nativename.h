// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;
struct stat;

// File names as the system has them: bytes, which need not be valid UTF-8 (old cameras, archives
// and other systems write Latin-1 or worse). Qt leaves such names out of its folder listings and
// turns their odd bytes into U+FFFD, after which the file cannot be found again. Here a name
// becomes a QString that maps back to the very same bytes: valid UTF-8 as it is, and each byte
// that is not part of valid UTF-8 as the lone low surrogate U+DC00 + byte, which no valid UTF-8
// decodes to. Every place that opens, looks at or writes a file by name goes through here.
namespace NativeName {

// The name for `bytes`, lossless.
QString decode(QByteArrayView bytes);
// The bytes `name` stands for: decode() undone. Characters other than the escapes go out as
// UTF-8, as QFile::encodeName() puts them.
QByteArray encode(const QString &name);
// Whether `name` holds bytes that only encode() can give back, so that Qt's own file classes
// cannot be handed it.
bool hasRawBytes(const QString &name);
// `name` for showing: each byte that is not UTF-8 as U+FFFD.
QString shown(const QString &name);

// The local file a file: URL names, its percent-encoded bytes taken as they are; empty for
// any other URL.
QString fromLocalUrl(const QUrl &url);
// The file: URL of `path`, its odd bytes percent-encoded as they are, where QUrl::fromLocalFile()
// would name another file.
QUrl toLocalUrl(const QString &path);

// stat() of the file `path` names, following links; false when there is none.
bool status(const QString &path, struct stat *status);
// lstat(): the entry itself, a link as a link.
bool linkStatus(const QString &path, struct stat *status);

// What QFileInfo tells, for every name.
bool exists(const QString &path);
bool isFile(const QString &path);
bool isDir(const QString &path);
bool isSymLink(const QString &path);
bool isReadable(const QString &path);
bool isWritable(const QString &path);

// QDir::mkpath() for every name: the folder `path` and those above it that are missing; true
// when it is a folder at the end.
bool makePath(const QString &path);

} // namespace NativeName
