/*
 * Chooses the message font, falling back to a named sans-serif face when no GUI application is
 * running.
 */
#include "framework/model/drawing/VyMessageFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

QFont NewMessageFont()
{
    // The cast is null for a core-only application or when no application exists.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QString DefaultFontName()
{
    return NewMessageFont().family();
}
