// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a small seed corpus for fuzz_import into the folder given, in the input form of ImportInput.h:
// the KVTML files of the tests' data folder, and short Anki notes and spreadsheet files of the kinds the
// tests import.
#include "ImportInput.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringEncoder>

#include <cstdio>

namespace {

bool write(const QDir& dir, const QString& name, std::uint8_t first, const QByteArray& file) {
    QFile f(dir.filePath(name));
    const QByteArray input = QByteArray(1, static_cast<char>(first)) + file;
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(input) == input.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_import_corpus FIXTURE-FOLDER FOLDER\n");
        return 2;
    }
    const QDir fixtures(QString::fromLocal8Bit(argv[1]));
    QDir dir(QString::fromLocal8Bit(argv[2]));
    dir.mkpath(QStringLiteral("."));
    using namespace ImportInput;
    bool ok = true;
    for (const QString& name : fixtures.entryList({QStringLiteral("*.kvtml")}, QDir::Files)) {
        const QByteArray kvtml = readFile(fixtures.filePath(name));
        ok &= !kvtml.isEmpty();
        ok &= write(dir, name, kvtmlByte(0), kvtml);
        ok &= write(dir, name + QStringLiteral(".es-en"), kvtmlByte(1), kvtml);
        ok &= write(dir, name + QStringLiteral(".columns"), kvtmlByte(5), kvtml);
    }
    ok &= write(dir, QStringLiteral("kvtml1.kvtml"), kvtmlByte(),
                "<?xml version=\"1.0\"?>\n<kvtml encoding=\"UTF-8\">\n<e><o>a</o><t>b</t></e>\n</kvtml>\n");

    ok &= write(dir, QStringLiteral("anki-export.txt"), ankiByte(),
                "#separator:tab\n#html:true\n#notetype column:1\n#deck column:2\n#tags column:5\n"
                "Basic\tSpanish::Food\tbread\tel pan<br>la barra\tfood\n"
                "Basic\tSpanish::Food\t<b>to eat</b>\t<div>comer</div><div>tomar</div>\t\n"
                "Basic\tSpanish::Food\t\"a \"\"cold\"\" drink [sound:drink.mp3]\"\tuna bebida&nbsp;fr&iacute;a\t\n");
    ok &= write(dir, QStringLiteral("anki-guid.txt"), ankiByte(),
                "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:6\n"
                "Dx4%l[k7Aq\tBasic (and reversed card)\tDefault\tthe bridge\tel puente\tleech\n");
    ok &= write(dir, QStringLiteral("anki-comma.txt"), ankiByte(),
                "#separator:Comma\n#html:true\nyes &amp; no,s&#237; y no\n\"a, b\",&lt;c&gt;&#x20AC;\n");
    ok &= write(dir, QStringLiteral("anki-plain.txt"), ankiByte(), "#separator:tab\n#html:false\na<b>\tc&amp;\n");

    ok &= write(
        dir, QStringLiteral("anki-fields.txt"), ankiByte(),
        "#separator:tab\n#html:true\n#tags column:5\n#columns:Back\tFront\tEnglish example\tPart of speech\tTags\n"
        "perro\tdog\tThe dog\tMasculine Noun\tanimals\ncoche<br>carro<br>auto\tcar\t<img src=\"car.png\">\t\t\n");
    ok &= write(dir, QStringLiteral("anki-columns.txt"), ankiByte(2),
                "#separator:tab\n#html:true\nperro\tdog\tEl perro ladra.\tmore\n{{c1::gato}}\tcat\n");
    ok &= write(dir, QStringLiteral("library.csv"), sheetByte(),
                "Title:\tCasa\nAuthor:\tAna\ndog\tperro; can; chucho\tchien\n\t\t\ncat\tgato\tchat\n");
    ok &= write(dir, QStringLiteral("kwordquiz-saved.csv"), sheetByte(),
                readFile(fixtures.filePath(QStringLiteral("kwordquiz-saved.csv"))));
    ok &= write(dir, QStringLiteral("excel-cr.csv"), sheetByte(), "sep=;\rcasa;house\rperro;dog\r");
    ok &= write(dir, QStringLiteral("header.csv"), sheetByte(),
                "English,Spanish,Example\r\nhouse,casa,My house\r\ncat,gato,\r\n");
    ok &= write(dir, QStringLiteral("names.tsv"), sheetByte(1),
                "English\tSpanish\tEnglish example\tSpanish example\nhouse\tcasa\tMy house.\tMi casa.\n");
    ok &=
        write(dir, QStringLiteral("pos.csv"), sheetByte(),
              "Key word;Meaning;Meaning;Part of speech\nyear;a\xC3\xB1o;curso;Masculine Noun\nto be;ser;estar;verb\n");
    ok &= write(dir, QStringLiteral("excel.csv"), sheetByte(),
                "sep=;\r\n\"English\";\"Spanish\"\r\n\"house, home\";\"casa\"\r\n");
    ok &= write(dir, QStringLiteral("six.csv"), sheetByte(), "dog;perro;can;The dog;El perro;32\r\n");
    ok &= write(
        dir, QStringLiteral("own.csv"), sheetByte(),
        "1,Title,Second line,,,,0\r\n2,year,a\xC3\xB1o,curso,Happy new year,\"Feliz a\xC3\xB1o, \"\"amigo\"\"\",32\r\n"
        "3,what,\xC2\xBFqu\xC3\xA9?,,\"line\nbreak\",,-7\r\n");
    ok &= write(dir, QStringLiteral("cp1252.csv"), sheetByte(), "boy;ni\xF1o\n\x80 sign;el \x80\n");
    ok &= write(dir, QStringLiteral("bom.csv"), sheetByte(),
                "\xEF\xBB\xBF"
                "boy,ni\xC3\xB1o\n");
    {
        QStringEncoder encode(QStringConverter::Utf16LE);
        ok &= write(
            dir, QStringLiteral("utf16.txt"), sheetByte(),
            QByteArray("\xFF\xFE") + QByteArray(encode(QStringLiteral("English\tSpanish\r\nboy\tni\u00F1o\r\n"))));
    }
    ok &= write(dir, QStringLiteral("pipe.txt"), sheetByte(4, 2), "1|casa|house\n2|gato|cat\n");
    ok &= write(dir, QStringLiteral("quoted.csv"), sheetByte(3, 4),
                "what,\"\xC2\xBFqu\xC3\xA9?\",,\"line\nbreak, too\",,noun\nyes,s\xC3\xAD,,,,\n");
    return ok ? 0 : 1;
}
