// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a small seed corpus into the folder given, in the input form of FuzzInput.h: VDB files as they
// are, and short inputs that repeat one record to the lengths around the limits.
#include "core/FieldText.h"
#include "core/VdbFile.h"
#include "core/VocabRecord.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {

VocabRecord entry(const char* l1, const char* l21, const char* l22, char fill) {
    VocabRecord r;
    r.L1 = FieldText::filled<20>(CodePage::encode(QString::fromUtf8(l1)), fill);
    r.L21 = FieldText::filled<20>(CodePage::encode(QString::fromUtf8(l21)), fill);
    r.L22 = FieldText::filled<20>(CodePage::encode(QString::fromUtf8(l22)), fill);
    r.L1Example = FieldText::blankFilled<30>(QStringLiteral("un ejemplo"));
    r.L2Example = FieldText::nulFilled<30>(QStringLiteral("otro ejemplo"));
    r.R1 = 2;
    r.R2 = 1;
    r.PartOfSpeech = 31;
    return r;
}

bool writeInput(const QDir& dir, const QString& name, const QByteArray& input) {
    QFile f(dir.filePath(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(input) == input.size();
}

// A file as it is.
bool write(const QDir& dir, const QString& name, const QByteArray& bytes) {
    return writeInput(dir, name, QByteArray(1, '\0') + bytes);
}

// `fill` repeated to the records around kAround[around], `offset` from it (-8 to 7), and `part` bytes more.
bool repeated(const QDir& dir, const QString& name, int around, int offset, int part, const QByteArray& fill) {
    QByteArray input(4, '\0');
    input[0] = 1;
    input[1] = static_cast<char>(around);
    input[2] = static_cast<char>(offset + 8);
    input[3] = static_cast<char>(part);
    return writeInput(dir, name, input + fill);
}

QByteArray bytesOf(std::initializer_list<VocabRecord> records) {
    return VdbFile::imageOf(std::span(records.begin(), records.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_corpus FOLDER\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(QStringLiteral("."));
    const VocabRecord head = entry("Seed file", "Type the Spanish", "", '\0');
    const QByteArray three = bytesOf({head, entry("house", "casa", "hogar", '\0'), entry("tree", "árbol", "", ' ')});
    bool ok = write(dir, QStringLiteral("empty.vdb"), {});
    ok &= write(dir, QStringLiteral("header.vdb"), bytesOf({head}));
    ok &= write(dir, QStringLiteral("three.vdb"), three);
    ok &= write(dir, QStringLiteral("half.vdb"), three.left(189));
    ok &= write(dir, QStringLiteral("odd.vdb"), three.left(200));
    ok &= write(dir, QStringLiteral("ff.vdb"), QByteArray(252, '\xFF'));
    const QByteArray one = bytesOf({entry("house", "casa", "hogar", '\0')});
    ok &= repeated(dir, QStringLiteral("500.in"), 4, 0, 0, one);
    ok &= repeated(dir, QStringLiteral("501.in"), 5, 0, 0, one);
    ok &= repeated(dir, QStringLiteral("10000.in"), 6, 0, 0, one);
    ok &= repeated(dir, QStringLiteral("10000-and-a-half.in"), 6, 0, 63, one);  // rounds to 10,000
    ok &= repeated(dir, QStringLiteral("10001.in"), 7, 0, 0, one);
    ok &= repeated(dir, QStringLiteral("10000-and-more.in"), 6, 0, 64, three);
    return ok ? 0 : 1;
}
