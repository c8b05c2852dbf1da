// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Part-of-speech codes beside the names other programs give word types.
namespace WordTypes {

// The code of a name as a spreadsheet or a person writes it ("Noun", "masculine noun", "verb",
// "prep."), by the program's own names first; none for a name it does not know.
std::optional<std::int16_t> codeOfName(const QString& name);

// The code of a KVTML word-type container: its special word type ("noun/male") when it has one, else
// its name, read as a refinement of the container it sits in (a "Transitive" inside "Verb").
std::int16_t codeOfContainer(const QString& special, const QString& name, std::int16_t outer);

// The word-type tree that is written into a KVTML file: each class with its special word type and
// the refinements inside it.
struct Container {
    QString name;
    QString special;  // its class's where the format names none for it; empty where it names none at all
    std::int16_t code;
    std::vector<Container> inner;
};
const std::vector<Container>& kvtmlTree();
// Whether a container of that tree stands for the code.
bool inKvtmlTree(std::int16_t code);

}  // namespace WordTypes
