// The system's message font: the default face of the font tools and the
// preferences, and the font of message texts drawn by the framework.
#pragma once

#include <QFont>
#include <QString>

// The message font (the GUI application's general font; a sans-serif
// font when no GUI application exists).
QFont NewMessageFont();
QString DefaultFontName();
