/*
 * Reads PDF files back through the poppler tools pdftotext, pdffonts and pdftoppm, each run as a
 * child process by Run. Page text comes split at form feeds. Words come with their boxes converted
 * from points to millimetres and tagged with a zero-based page number. A single page is rendered
 * to a PNG in a temporary folder and loaded as an RGB32 image.
 */
#include "VyPdfProbe.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QByteArray Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Whatever standard output exists is returned even after a timeout or failure, and a tool that
    // never starts gives an empty array.
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

}  // namespace

QStringList PdfPagesText(const QString &pdf)
{
    QString text = QString::fromUtf8(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    QStringList pages = text.split(u'\f');
    // A trailing piece that is empty after trimming, left after the last form feed, is dropped.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

std::vector<TPdfWord> PdfWords(const QString &pdf)
{
    const QString html = QString::fromUtf8(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    std::vector<TPdfWord> words;
    // The pattern matches either a page opening tag or a whole word element. Each page tag
    // advances the counter, so the first page's words get page 0.
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = -1;
    // One point is 1/72 inch, about 0.3528 mm, so an xMin of 72 becomes 25.4 mm.
    constexpr double mmPerPoint = 25.4 / 72.0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        TPdfWord w;
        w.Page = page;
        w.X0 = m.captured(1).toDouble() * mmPerPoint;
        w.Y0 = m.captured(2).toDouble() * mmPerPoint;
        w.X1 = m.captured(3).toDouble() * mmPerPoint;
        w.Y1 = m.captured(4).toDouble() * mmPerPoint;
        // Decodes the three entities &amp;, &lt; and &gt; in the word text.
        w.Text = m.captured(5)
                     .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                     .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                     .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        words.push_back(w);
    }
    return words;
}

std::vector<TPdfWord> FindPdfWords(const std::vector<TPdfWord> &words, const QString &text)
{
    std::vector<TPdfWord> found;
    // Keeps words whose text equals text exactly, in their original order.
    for (const auto &w : words)
        if (w.Text == text) found.push_back(w);
    return found;
}

QString PdfFonts(const QString &pdf)
{
    return QString::fromUtf8(Run(QStringLiteral("pdffonts"), {pdf}));
}

QImage PdfPageImage(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/page");
    // pdftoppm numbers pages from 1, hence page + 1 for both -f and -l. With -singlefile it writes
    // base.png without a page suffix.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(page + 1), QStringLiteral("-l"), QString::number(page + 1),
         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    // The PNG is read before dir is destroyed on return, and an empty image results when no file
    // was written.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}
