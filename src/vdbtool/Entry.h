// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// An entry as the readers find it and the writers take it: text, before it becomes a record.
struct Entry {
    int line = 0;  // the line of its file it begins on, for messages; 0 when not known
    QString key;
    QString meaning1;
    QString meaning2;
    QString example1;
    QString example2;
    std::int16_t partOfSpeech = 0;
};

// Something a file held that no field of a record can: what kind of thing, where, and its text.
struct Loss {
    enum class Kind {
        ThirdMeaning,
        FurtherSynonym,
        FurtherExample,
        FurtherField,
        Comment,
        Pronunciation,
        Paraphrase,
        Antonym,
        FalseFriend,
        VerbForms,
        NounForms,
        ComparisonForms,
        MultipleChoice,
        Picture,
        Sound,
        Grades,
        Tags,
        Language,  // a language or column of the file taken by neither side: one loss for the file
        Column,
        Lessons,
        TitleEnd,
        SecondTitleLineEnd,
        EntryWithoutWords,  // an entry with no text on either side that held something else
    };
    Kind kind;
    int line = 0;  // 0 for the whole file
    QString text;
};

// What a file holds: the header record (its key word and meaning 1 are the two title lines) and the
// entries in order, with what the records cannot carry.
struct Vocabulary {
    std::optional<Entry> header;
    std::vector<Entry> entries;
    std::vector<Loss> losses;
    int skippedEmpty = 0;  // entries without text on either side, which are no vocabulary
    QString whyNoEntry;    // for a file whose lines gave no entry: why
};

// Why a file was refused, at which line (0 when the whole file is meant).
struct Refusal {
    int line = 0;
    QString reason;
};
