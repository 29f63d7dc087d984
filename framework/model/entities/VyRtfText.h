#pragma once
// TVyRtfText (kind idRtfText): a block of formatted text on a page layout,
// a rectangle given by two corners and a list of lines that together hold
// a rich-text (RTF) document. In normal drawing the document is laid out
// for the printable page of the layout's paper (framework/model/richtext
// reads it into a QTextDocument) and that page is stretched into the
// rectangle; rubber-band and selection drawing show only the frame.
//
// The model does not know the page view: the view area installs a
// TVyRtfPageHost that answers the printable page of the page view that the
// painter (the entity's owner reference) draws. Without one, or without a
// page view, normal drawing draws nothing.

#include "framework/model/entities/VyClosedEntity.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QRectF>

#include <memory>

class QTextDocument;

class TVyRtfPageHost {
public:
    virtual ~TVyRtfPageHost() = default;
    // The printable width and height (inches) of the first page view of
    // the map that owner (the painter drawing the entity) draws; false when
    // there is none.
    virtual bool PrintablePage(void *owner, double &width, double &height) = 0;
};

// The installed host (not owned); none removes it.
void SetRtfPageHost(TVyRtfPageHost *host);
TVyRtfPageHost *RtfPageHost();

class TVyRtfText : public TVyClosedEntity {
public:
    TVyRtfText(int nPoints = 2, bool canGrow = false);
    // The two corners and a copy of lines.
    TVyRtfText(const TVyPoint &corner1, const TVyPoint &corner2, const QByteArrayList &lines);
    ~TVyRtfText() override;

    TVyEntityID EntityID() const override { return idRtfText; }
    const TVyVector &DrawPoints() const override;
    bool IsValid() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    void UpdateExtension() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    // The RTF document, one item per line, kept as its stored bytes.
    const QByteArrayList &Lines() const { return FLines; }
    void SetLines(const QByteArrayList &lines) { FLines = lines; }
    // The lines joined by CR LF, as the document is read.
    QByteArray Document() const;
    // Reads the document into doc (EVyError when it is corrupted).
    void ReadInto(QTextDocument &doc) const;
    // Replaces the lines with doc written as RTF.
    void WriteFrom(const QTextDocument &doc);

    // Draws the document laid out on a page of pageWidth x pageHeight
    // inches into the device rectangle target.
    void DrawDocument(QPainter &canvas, const QRectF &target, double pageWidth,
                      double pageHeight) const;

private:
    QByteArrayList FLines;
    std::unique_ptr<TVyVector> FFrame;
};
