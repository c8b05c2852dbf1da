// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodePage.h"
#include "core/FieldText.h"
#include "core/Listing.h"
#include "core/PartOfSpeech.h"
#include "core/VdbFile.h"
#include "core/VocabRecord.h"
#include "ui/CodePageValidator.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

template <class Field>
bool onlyNulAfterValue(const Field& field) {
    const auto nul = std::find(field.begin(), field.end(), '\0');
    return std::all_of(nul, field.end(), [](char c) { return c == '\0'; });
}

// What practice compares: the typed text without surrounding blanks, at most 20 characters, NUL-filled.
VocabRecord::Word typedAnswer(const QString& typed) {
    return FieldText::nulFilled<VocabRecord::WordWidth>(FieldText::trimBlanks(typed).left(20));
}

}  // namespace

class StarterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fitsTheListing();
    void headerTellsWhatToType();
    void everyEntryFitsAndIsJudgedRight();
    void keyWordsAreUnique();
    void meaningsSurviveTheAnswerBox();
    void refusesWhatTheProgramCannotHold_data();
    void refusesWhatTheProgramCannotHold();
    void acceptsAWellFormedSource();

private:
    QByteArray bytes_;
    qint64 records_ = 0;
};

void StarterTest::initTestCase() {
    QVERIFY2(QFile::exists(QStringLiteral(PALABRIX_STARTER_VDB)), PALABRIX_STARTER_VDB);
    QFile f(QStringLiteral(PALABRIX_STARTER_VDB));
    QVERIFY(f.open(QIODevice::ReadOnly));
    bytes_ = f.readAll();
    QCOMPARE(bytes_.size() % static_cast<qsizetype>(VocabRecord::Size), 0);
    records_ = VdbFile::recordCount(bytes_.size());
    QVERIFY2(records_ - 1 >= 300, qPrintable(QStringLiteral("%1 entries").arg(records_ - 1)));
    QVERIFY(records_ <= 10000);
}

// Print File refuses a file of more than Listing::MaxRecords records, the header included. The starter
// file must always print, so it holds at most 499 entries: a new user who picks it and presses Print File
// gets a listing, not "File too large".
void StarterTest::fitsTheListing() {
    static_assert(Listing::MaxRecords - 1 == 499);
    const qint64 entries = records_ - 1;
    QVERIFY2(entries <= 499, qPrintable(QStringLiteral("%1 entries, more than 499").arg(entries)));
}

void StarterTest::headerTellsWhatToType() {
    const VocabRecord h = VdbFile::recordAt(bytes_, 1);
    QCOMPARE(CodePage::decodeField(h.L1), QStringLiteral("Starter Spanish"));
    QCOMPARE(CodePage::decodeField(h.L21), QStringLiteral("Type the Spanish"));
    QVERIFY(onlyNulAfterValue(h.L1));
    QVERIFY(onlyNulAfterValue(h.L21));
}

void StarterTest::everyEntryFitsAndIsJudgedRight() {
    for (qint64 n = 2; n <= records_; ++n) {
        const VocabRecord r = VdbFile::recordAt(bytes_, n);
        const QString where = QStringLiteral("record %1").arg(n);
        const QString key = CodePage::decodeField(r.L1);
        const QString m1 = CodePage::decodeField(r.L21);
        const QString m2 = CodePage::decodeField(r.L22);
        QVERIFY2(!key.isEmpty(), qPrintable(where));
        QVERIFY2(!m1.isEmpty(), qPrintable(where + " has no meaning"));

        for (const auto* field : {&r.L1, &r.L21, &r.L22}) {
            QVERIFY2(onlyNulAfterValue(*field), qPrintable(where + ": bytes after the NUL fill"));
            const QString value = CodePage::decodeField(*field);
            QCOMPARE(CodePage::encode(value), QByteArray(field->data(), static_cast<qsizetype>(value.size())));
            QVERIFY2(FieldText::trimBlanks(value) == value, qPrintable(where + ": blank around " + value));
        }
        // The learner types the meaning exactly as listed and practice must call it right.
        QVERIFY2(typedAnswer(m1) == r.L21, qPrintable(where + ": " + m1));
        QVERIFY2(typedAnswer(QLatin1Char(' ') + m1 + QLatin1Char(' ')) == r.L21, qPrintable(where + ": " + m1));
        if (!m2.isEmpty())
            QVERIFY2(typedAnswer(m2) == r.L22, qPrintable(where + ": " + m2));

        for (const auto* example : {&r.L1Example, &r.L2Example}) {
            // Stored as Finish Add stores examples: the text, then blanks to 30.
            QVERIFY2(std::memchr(example->data(), 0, example->size()) == nullptr, qPrintable(where));
            const QString text = CodePage::decode(example->data(), example->size());
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(where + " lacks an example"));
            QCOMPARE(CodePage::encode(text), QByteArray(example->data(), static_cast<qsizetype>(example->size())));
        }
        QVERIFY2(!PartOfSpeechName(r.PartOfSpeech).isEmpty(),
                 qPrintable(where + QStringLiteral(": code %1").arg(r.PartOfSpeech)));
        QCOMPARE(r.R1, static_cast<std::int16_t>(n));
        QCOMPARE(r.R2, std::int16_t{1});
    }
}

void StarterTest::keyWordsAreUnique() {
    QSet<QByteArray> seen;
    for (qint64 n = 2; n <= records_; ++n) {
        const VocabRecord r = VdbFile::recordAt(bytes_, n);
        const QByteArray key(r.L1.data(), static_cast<qsizetype>(r.L1.size()));
        QVERIFY2(!seen.contains(key), qPrintable(CodePage::decodeField(r.L1)));
        seen.insert(key);
    }
}

// Typed key by key into a box like the answer box (20 characters, code-page validator), every meaning
// arrives whole and is judged right.
void StarterTest::meaningsSurviveTheAnswerBox() {
    QLineEdit box;
    box.setMaxLength(20);
    box.setValidator(new CodePageValidator(&box));
    box.show();
    for (qint64 n = 2; n <= records_; ++n) {
        const VocabRecord r = VdbFile::recordAt(bytes_, n);
        for (const auto* meaning : {&r.L21, &r.L22}) {
            const QString text = CodePage::decodeField(*meaning);
            if (text.isEmpty())
                continue;
            box.clear();
            for (QChar ch : text)  // keyClicks takes ASCII only; a key with its text is what a keyboard sends
                QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QVERIFY2(box.text() == text,
                     qPrintable(QStringLiteral("record %1: %2 became %3").arg(n).arg(text, box.text())));
            QVERIFY(typedAnswer(box.text()) == *meaning);
        }
    }
}

void StarterTest::refusesWhatTheProgramCannotHold_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("reason");
    QTest::newRow("meaning of 21") << "word\tabcdefghijklmnopqrstu\t\tex\tex\t3"
                                   << "more than 20";
    QTest::newRow("example of 31") << "word\tpalabra\t\t" + QString(31, QLatin1Char('x')) + "\tex\t3"
                                   << "more than 30";
    QTest::newRow("outside the code page") << "word\tpalabra\tслово\tex\tex\t3"
                                           << "Windows-1252";
    QTest::newRow("code outside the table") << "word\tpalabra\t\tex\tex\t13"
                                            << "not a part-of-speech code";
    QTest::newRow("code missing") << "word\tpalabra\t\tex\tex\t"
                                  << "not a part-of-speech code";
    QTest::newRow("blank after meaning") << "word\tpalabra \t\tex\tex\t3"
                                         << "blank";
    QTest::newRow("empty meaning") << "word\t\tvoz\tex\tex\t3"
                                   << "meaning 1 is empty";
    QTest::newRow("five fields") << "word\tpalabra\tex\tex\t3"
                                 << "6 tab-separated fields";
    QTest::newRow("key word twice") << "dog\tperro\t\tex\tex\t32"
                                    << "listed twice";
}

void StarterTest::refusesWhatTheProgramCannotHold() {
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("Out.vdb"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("# comment\nTitle\tType it\ndog\tperro\t\tex\tex\t32\n\n%1\ncat\tgato\t\tex\tex\t32\n")
                .arg(entry)
                .toUtf8());
    f.close();

    QProcess p;
    p.start(QStringLiteral(PALABRIX_MAKE_STARTER), {source, target});
    QVERIFY(p.waitForFinished());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("words.tsv:5:")), qPrintable(err));
    QVERIFY2(err.contains(reason), qPrintable(err));
    QVERIFY(!QFile::exists(target));
}

void StarterTest::acceptsAWellFormedSource() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("Out.vdb"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("Title\tType it\r\nyear\taño\t\tFeliz año \tHappy year\t32\r\n").toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral(PALABRIX_MAKE_STARTER), {source, target});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);

    QFile out(target);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    QCOMPARE(bytes.size(), qsizetype{252});
    const VocabRecord r = VdbFile::recordAt(bytes, 2);
    QCOMPARE(QByteArray(r.L21.data(), 20), QByteArray("a\xF1o", 3) + QByteArray(17, '\0'));
    QCOMPARE(QByteArray(r.L1Example.data(), 30), QByteArray("Feliz a\xF1o ", 10) + QByteArray(20, ' '));
    QCOMPARE(r.PartOfSpeech, std::int16_t{32});
    QCOMPARE(r.R1, std::int16_t{2});
}

QTEST_MAIN(StarterTest)
#include "test_starter.moc"
