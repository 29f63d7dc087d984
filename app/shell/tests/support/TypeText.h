// Types text into a widget key by key. QTest::keyClicks takes ASCII only,
// so every character (Korean too) goes as a key event carrying its text.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

inline void TypeText(QWidget *Target, const QString &Text)
{
    for (const QChar c : Text) {
        QTest::sendKeyEvent(QTest::Press, Target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, Target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
