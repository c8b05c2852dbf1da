// SPDX-License-Identifier: GPL-3.0-or-later
#include "vdbtool/KvtmlWriter.h"

#include "vdbtool/WordTypes.h"

#include <QLocale>
#include <QXmlStreamWriter>

namespace KvtmlWriter {

namespace {

QString languageName(const QString& locale) {
    const QLocale l(locale);
    return l.language() == QLocale::C ? locale : QLocale::languageToString(l.language());
}

void writeTranslation(QXmlStreamWriter& xml, int id, const QString& text, const QString& example) {
    xml.writeStartElement(QStringLiteral("translation"));
    xml.writeAttribute(QStringLiteral("id"), QString::number(id));
    xml.writeTextElement(QStringLiteral("text"), text);
    if (!example.isEmpty())
        xml.writeTextElement(QStringLiteral("example"), example);
    xml.writeEndElement();
}

void writeContainer(QXmlStreamWriter& xml, const WordTypes::Container& c, const Vocabulary& vocabulary) {
    xml.writeStartElement(QStringLiteral("container"));
    xml.writeTextElement(QStringLiteral("name"), c.name);
    if (!c.special.isEmpty())
        xml.writeTextElement(QStringLiteral("specialwordtype"), c.special);
    for (std::size_t i = 0; i < vocabulary.entries.size(); ++i) {
        if (vocabulary.entries[i].partOfSpeech != c.code)
            continue;
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        for (int t : {0, 1}) {
            xml.writeEmptyElement(QStringLiteral("translation"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(t));
        }
        xml.writeEndElement();
    }
    for (const WordTypes::Container& inner : c.inner) writeContainer(xml, inner, vocabulary);
    xml.writeEndElement();
}

}  // namespace

QByteArray write(const Vocabulary& vocabulary, const QString& keyLocale, const QString& meaningLocale,
                 const QString& generator) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"));
    xml.writeStartElement(QStringLiteral("kvtml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));

    xml.writeStartElement(QStringLiteral("information"));
    xml.writeTextElement(QStringLiteral("generator"), generator);
    const QString title = vocabulary.header ? vocabulary.header->key : QString();
    xml.writeTextElement(QStringLiteral("title"), title);
    if (vocabulary.header && !vocabulary.header->meaning1.isEmpty())
        xml.writeTextElement(QStringLiteral("author"), vocabulary.header->meaning1);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("identifiers"));
    const QString locales[] = {keyLocale, meaningLocale};
    for (int id : {0, 1}) {
        xml.writeStartElement(QStringLiteral("identifier"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(id));
        xml.writeTextElement(QStringLiteral("name"), languageName(locales[id]));
        xml.writeTextElement(QStringLiteral("locale"), locales[id]);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("entries"));
    for (std::size_t i = 0; i < vocabulary.entries.size(); ++i) {
        const Entry& e = vocabulary.entries[i];
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        // Example 1 is in the meaning's language, example 2 in the key word's.
        writeTranslation(xml, 0, e.key, e.example2);
        writeTranslation(xml, 1, e.meaning2.isEmpty() ? e.meaning1 : e.meaning1 + QStringLiteral("; ") + e.meaning2,
                         e.example1);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("lessons"));
    xml.writeStartElement(QStringLiteral("container"));
    xml.writeTextElement(QStringLiteral("name"), title.isEmpty() ? QStringLiteral("Lesson 1") : title);
    xml.writeTextElement(QStringLiteral("inpractice"), QStringLiteral("true"));
    for (std::size_t i = 0; i < vocabulary.entries.size(); ++i) {
        xml.writeEmptyElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
    }
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("wordtypes"));
    for (const WordTypes::Container& c : WordTypes::kvtmlTree()) writeContainer(xml, c, vocabulary);
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

}  // namespace KvtmlWriter
