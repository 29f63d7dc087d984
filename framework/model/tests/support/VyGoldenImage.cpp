#include "VyGoldenImage.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>

bool NearRgb(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString GoldenImagePath(const QString &name)
{
    return QStringLiteral(USTRAVI_SOURCE_DIR "/framework/model/tests/golden/") + name;
}

void ExpectMatchesGolden(const QImage &rendered, const QString &name)
{
    const QString path = GoldenImagePath(name);
    if (qEnvironmentVariableIsSet("USTRAVI_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(rendered.save(path, "PNG"));
        GTEST_SKIP() << "golden image written to " << path.toStdString();
    }
    const QImage image = rendered.convertToFormat(QImage::Format_RGB32);
    const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    ASSERT_EQ(golden.size(), image.size());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!NearRgb(image.pixel(x, y), golden.pixel(x, y), 24)) ++differing;
    EXPECT_LE(differing, image.width() * image.height() / 500)
        << "pixels off the golden image " << name.toStdString();
    if (differing > 0) {
        QString actual = QFileInfo(name).completeBaseName() + QStringLiteral("_actual.png");
        image.save(QStringLiteral(USTRAVI_BINARY_DIR "/") + actual);
    }
}
