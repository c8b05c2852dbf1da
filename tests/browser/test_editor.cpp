#include "Fixtures.h"

#include <QTest>

class EditorTest : public QObject {
    Q_OBJECT
};

QTEST_MAIN(EditorTest)
#include "test_editor.moc"
