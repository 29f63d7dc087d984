// The head every picture record starts with: int32 ID, the point vector,
// the 14-byte pen. Reading suspends the points' change notification and
// binds it again afterwards (the caller's LoadFromStream ends with
// UpdateExtension).
#pragma once

class TVyRectangle;
class TVyStream;

void WritePictureHead(TVyRectangle &entity, TVyStream &stream);
void ReadPictureHead(TVyRectangle &entity, TVyStream &stream);
