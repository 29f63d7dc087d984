// Reads a DXF drawing (text DXF, AutoCAD R12 to 2018) into a TVyCadDrawing
// through dxflib. The file is read from its own path, never through a
// temporary copy. Before parsing, every count that makes the parser
// allocate (polyline vertices, spline knots, control and fit points,
// leader vertices) is checked against what remains of the file.
#pragma once

#include "framework/storage/cad/VyCadModel.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

class EVyCadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Called with the percentage read (0..100).
using TVyCadProgress = std::function<void(int)>;

// Raises EVyCadError when the file cannot be read or is not a DXF drawing.
TVyCadDrawing ReadDxfFile(const QString &fileName, const TVyCadProgress &progress = {});
TVyCadDrawing ReadDxfBytes(const QByteArray &bytes, const TVyCadProgress &progress = {});
