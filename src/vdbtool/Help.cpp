// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/Help.h"

#include "vdbtool/ExitStatus.h"
#include "vdbtool/Formats.h"
#include "vdbtool/Streams.h"

namespace Help {

QString overall() {
    return QStringLiteral(
        "Usage: vdbtool COMMAND [OPTION]... FILE...\n"
        "Moves vocabulary between Palabrix's VDB files and other trainers' files and spreadsheets, and\n"
        "checks VDB files.\n"
        "\n"
        "Commands:\n"
        "  export   writes the entries of a VDB file as CSV, TSV, Anki notes or KVTML\n"
        "  import   builds a new VDB file from CSV, TSV, Anki notes or KVTML\n"
        "  check    reports the shape of VDB files\n"
        "\n"
        "  --help      shows this help; 'vdbtool COMMAND --help' shows a command's own\n"
        "  --version   shows the version\n"
        "\n"
        "A FILE of '-' is standard input (or, for import's NEW.vdb, standard output). '--' ends the\n"
        "options. Only ordinary files are read: not folders, named pipes or devices.\n"
        "\n"
        "Exit status: 0 ok, 1 problems found, input refused or a write failed, 2 usage error.\n");
}

QString of(const QString& command) {
    if (command == QLatin1String("export"))
        return QStringLiteral(
                   "Usage: vdbtool export [OPTION]... FILE.vdb\n"
                   "Writes the entries of FILE.vdb (records 2 on) to standard output.\n"
                   "\n"
                   "  --format=FORMAT        csv (the default), tsv, anki or kvtml\n"
                   "  --header               csv, tsv: record 1, the header record, as the first line\n"
                   "  --column-names         csv, tsv: a first row naming the columns\n"
                   "  --separator=SEP        csv: comma, semicolon, tab or one character (comma)\n"
                   "  --key-lang=LOCALE      kvtml: the key word's language (%1)\n"
                   "  --meaning-lang=LOCALE  kvtml: the meanings' language (%2)\n"
                   "\n"
                   "csv: record number, key word, meaning 1, meaning 2, example 1, example 2, part-of-speech\n"
                   "code, in UTF-8 as RFC 4180 writes it; tsv the same with tabs. Each text is its field's\n"
                   "characters before the first NUL.\n"
                   "anki: notes for Anki's Import File, key word as the front, the meanings as the back, then\n"
                   "the two examples and the part of speech, named on a \"#columns:\" line.\n"
                   "kvtml: a KVTML 2.0 file for KWordQuiz and Parley with both languages, the examples and the\n"
                   "word types; meaning 2 follows meaning 1 after \"; \"; the title and second title line are\n"
                   "its title and author.\n")
            .arg(Formats::kDefaultKeyLanguage, Formats::kDefaultMeaningLanguage);
    if (command == QLatin1String("import"))
        return QStringLiteral(
                   "Usage: vdbtool import [OPTION]... INPUT NEW.vdb\n"
                   "Builds NEW.vdb from INPUT, a CSV or TSV file, Anki notes or a KVTML file.\n"
                   "\n"
                   "  --format=FORMAT        csv, tsv, anki or kvtml; found from the file when not given\n"
                   "  --columns=LIST         csv, tsv, anki: the columns in order, named as a header row names\n"
                   "                         them: key word, meaning 1, meaning 2, example 1, example 2, part\n"
                   "                         of speech, record; '-' skips a column\n"
                   "  --separator=SEP        csv: comma, semicolon, tab or one character; found when not given\n"
                   "  --key-lang=LANG        kvtml: the key word's language: locale, name or column (%1)\n"
                   "  --meaning-lang=LANG    kvtml: the meanings' language: locale, name or column (%2)\n"
                   "  --title=T              the header record's title line\n"
                   "  --subtitle=S           its second line\n"
                   "  --truncate             cuts a text too long for its field, and lists each cut, instead of\n"
                   "                         refusing the file\n"
                   "  --report=FILE          writes every case of what was not carried to FILE, one a line\n"
                   "  --strict               refuses the file when anything in it is not carried\n"
                   "  --force                replaces an existing NEW.vdb\n"
                   "\n"
                   "A CSV or TSV file may begin with a header row (Key word, English, Meaning, Spanish,\n"
                   "Example, Part of speech, ...); without one its columns are key word, meaning 1, meaning 2,\n"
                   "example 1, example 2, part of speech, and seven columns are vdbtool's own (record number\n"
                   "first, a 1 marking the header record). The CSV that KWordQuiz and Parley export gives the\n"
                   "title and author on its \"Title:\" and \"Author:\" lines and a column a language, the first\n"
                   "two taken. Anki's fields are key word, meaning and the meaning's example, or as a\n"
                   "\"#columns:\" line or --columns names them; cloze notes are refused. Text is UTF-8, with or\n"
                   "without a byte order mark, or Windows-1252 where it is not UTF-8. A text too long for its\n"
                   "field or a character outside Windows-1252 is refused with the line, and nothing is\n"
                   "written; a title line too long is cut to its field, with a note.\n"
                   "\n"
                   "KVTML: a language is the one of that locale (\"es\", or \"es_MX\" for \"es\"), else of\n"
                   "that name, in English or in the language itself (\"Spanish\", \"Español\", \"Castellano\"\n"
                   "for \"es\"), else the column of that number, from 1. Two languages of one locale, as\n"
                   "KWordQuiz's \"Column 1\" and \"Column 2\", are chosen by column: --key-lang=1\n"
                   "--meaning-lang=2.\n"
                   "\n"
                   "Not carried: an entry holds a key word, two meanings, two examples and a part of speech.\n"
                   "What else the file holds (a third meaning, comments, pronunciations, paraphrases,\n"
                   "antonyms, verb forms, other languages, lessons, tags, sounds and pictures, a column no\n"
                   "field takes) is counted on standard error by kind, with its first cases by line, and the\n"
                   "import goes on; --report lists every case, --strict refuses instead. Entries without a\n"
                   "word on either side are skipped and counted, except in vdbtool's own CSV and KVTML.\n")
            .arg(Formats::kDefaultKeyLanguage, Formats::kDefaultMeaningLanguage);
    if (command == QLatin1String("check"))
        return QStringLiteral(
            "Usage: vdbtool check FILE.vdb...\n"
            "Reports each file's record count, a length that is not a whole number of 126-byte records,\n"
            "and text fields with bytes after their NUL fill. It changes nothing.\n");
    return {};
}

QString version() {
    return QStringLiteral("vdbtool (Palabrix) %1\n").arg(QStringLiteral(PALABRIX_VERSION));
}

int show(const QString& text) {
    Streams::out(text);
    if (const QString why = Streams::finish(); !why.isEmpty()) {
        Streams::err(QStringLiteral("vdbtool: cannot write to standard output: %1\n").arg(why));
        return ExitStatus::Problems;
    }
    return ExitStatus::Ok;
}

int usageError(const QString& problem, const QString& command) {
    Streams::err(QStringLiteral("vdbtool: %1\nTry 'vdbtool %2--help' for more information.\n")
                     .arg(problem, command.isEmpty() ? QString() : command + QLatin1Char(' ')));
    return ExitStatus::Usage;
}

}  // namespace Help
