// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FilePath.h"

#include <QDir>

#include <cstdlib>

#include <sys/stat.h>

namespace {

// Converts file names between the system's bytes and QString, and asks the system about paths.
// decode() writes a byte that sequenceAt() rejects as 0xDC00 plus its value, so 0xE9 alone becomes
// U+DCE9, and encode() subtracts the base again. canonical() and status() pass their path through
// encode() before the system call, so they look up the name by its bytes.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the UTF-8 sequence at `p` (of at most `left` bytes), or 0 where it is not one.
int sequenceAt(const unsigned char* p, qsizetype left) {
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int length = 0;
    char32_t value = 0;
    // C0 and C1 could only begin overlong forms, so two-byte sequences need no range test below.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC gives 2, then 130, then 8364, which is
        // U+20AC.
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and what lies past U+10FFFF are no UTF-8.
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool isEscape(char16_t c) {
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

}  // namespace

namespace FilePath {

QByteArray encode(const QString& path) {
    bool escaped = false;
    for (const QChar c : path)
        if (isEscape(c.unicode())) {
            escaped = true;
            break;
        }
    if (!escaped)
        return path.toUtf8();
    QByteArray out;
    // One UTF-16 unit takes at most three bytes in UTF-8, so the buffer need not grow.
    out.reserve(path.size() * 3);
    qsizetype run = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isEscape(path.at(i).unicode()))
            continue;
        out += QStringView(path).mid(run, i - run).toUtf8();
        if (i < path.size())
            out += static_cast<char>(path.at(i).unicode() - kEscapeBase);
        run = i + 1;
    }
    return out;
}

QString decode(const char* bytes, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype run = 0;
    QString out;
    bool escaped = false;
    for (qsizetype i = 0; i < size;) {
        const int length = sequenceAt(p + i, size - i);
        if (length > 0) {
            i += length;
            continue;
        }
        escaped = true;
        out += QString::fromUtf8(bytes + run, i - run);
        out += QChar(static_cast<char16_t>(kEscapeBase + p[i]));
        // Only the one bad byte is passed over, since the next may begin a valid sequence: E2 41
        // becomes U+DCE2 and "A".
        run = ++i;
    }
    if (!escaped)
        return QString::fromUtf8(bytes, size);
    out += QString::fromUtf8(bytes + run, size - run);
    return out;
}

QString decode(const QByteArray& bytes) {
    return decode(bytes.constData(), bytes.size());
}

QString shown(const QString& path) {
    QString out = QDir::toNativeSeparators(path);
    for (QChar& c : out)
        if (isEscape(c.unicode()))
            c = QChar::ReplacementCharacter;
    return out;
}

QString canonical(const QString& path) {
    if (path.isEmpty())
        return {};
    // With a null buffer realpath() allocates the result itself, so it is freed here once decode()
    // has copied it. It fails for a path that leads nowhere, which gives the empty result.
    char* resolved = ::realpath(encode(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString out = decode(QByteArray(resolved));
    std::free(resolved);
    return out;
}

// "/a/b" gives "/a", "/a" gives "/" and "a" gives ".".
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// Without a slash lastIndexOf() returns -1, so the whole path is the name; after a trailing slash
// the name is empty.
QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

Status status(const QString& path) {
    Status out;
    if (path.isEmpty())
        return out;
    const QByteArray native = encode(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return out;
    out.link = S_ISLNK(st.st_mode);
    // For a link, stat() replaces the link's own data with its target's. If that fails, the result
    // has `link` set but `exists` false, which is how a link to nothing is told from an empty
    // place.
    if (out.link && ::stat(native.constData(), &st) != 0)
        return out;
    out.exists = true;
    out.file = S_ISREG(st.st_mode);
    out.folder = S_ISDIR(st.st_mode);
    out.size = st.st_size;
    return out;
}

}  // namespace FilePath
