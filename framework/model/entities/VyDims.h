#pragma once
// Dimension entities: a measured length between two points, drawn as a
// dimension line with arrows, extension lines, a leader and a label.
// TVyDimHorizontal measures the difference in X, TVyDimVertical the
// difference in Y, TVyDimParallel the straight distance. Only the defining
// points and the style are stored; the drawn entities are generated from
// them by Layout whenever they change.

#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityList.h"

#include <QByteArray>

#include <memory>

class TVyFittedVectorText;

// What the three kinds share; each kind adds its line position and its
// own layout rules.
class TVyDimension : public TVyEntity {
public:
    // Point 2 holds this pair (compared bit for bit) until the first layout
    // places the label.
    static constexpr TVyPoint AutoLabelPoint{1e100, 1e100};
    // Indexes of the generated entities.
    enum { geLine, geLeader, geArrowA, geArrowB, geExtensionA, geExtensionB, geLabel, geCount };

    ~TVyDimension() override;

    TVyPenTool *PenTool() override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    int PointCode(const TVyPoint &point, double &distance, bool useDrawPoints, bool testInside,
                  double aperture, int &pickedIndex) const override;
    void SaveToStream(TVyStream &stream) override;
    // Only the font name can change the size of a stored record.
    int StorageSize() override;
    void UpdateExtension() override;
    QString AttribsAsString() override;
    QString AsString() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    TVyPoint GetFirstPoint() const;
    TVyPoint GetSecondPoint() const;
    TVyPoint GetLabelPoint() const;
    void SetFirstPoint(const TVyPoint &p);
    void SetSecondPoint(const TVyPoint &p);
    void SetLabelPoint(const TVyPoint &p);

    QString FontName() const;
    void SetFontName(const QString &name);
    const QByteArray &FontNameBytes() const { return FFontName; }
    double TextHeight() const { return FTextHeight; }
    void SetTextHeight(double h);
    int32_t NumDecimals() const { return FNumDecimals; }
    void SetDecimals(int32_t n);

    // The generated entities (seven after the first layout).
    const TVyEntityList &Entities() const { return FEntities; }
    // The label text of a length: NumDecimals decimals, thousands grouped,
    // "." and "," whatever the locale.
    static QString FormatLength(double value, int32_t decimals);

protected:
    TVyDimension(int nPoints, bool canGrow);
    // Create: both points, the automatic label marker and point 3.
    void CreatePoints(const TVyPoint &first, const TVyPoint &second, const TVyPoint &third);

    // The kind's part of the record in front of the font name (the
    // parallel kind's offset).
    virtual void SaveKindFields(TVyStream &) {}
    virtual void LoadKindFields(TVyStream &) {}
    virtual QString ScriptKeyword() const = 0;
    virtual double ScriptLastValue() const = 0;
    // The five editing handles of the kind.
    virtual void KindHandles(TVyVector &handles) const = 0;
    virtual void MoveKindHandle(int index, const TVyPoint &p) = 0;
    virtual void Layout() = 0;

    // Layout helpers.
    void EnsureEntities();
    TVyFittedVectorText &Label() const;
    void PutEntityPoints(int index, std::initializer_list<TVyPoint> points,
                         int secondPartStart = -1);
    // Sets the label's text and height for a length; answers its width.
    double SetLabel(double length);
    // Writes point 2 without laying out again.
    void WriteLabelPoint(const TVyPoint &p);
    // The leader end of a label off the line: where the segment from mid
    // to the label's centre leaves the label frame grown by 0.2 t.
    TVyPoint LeaderEndOffLine(const TVyPoint &mid) const;

private:
    std::unique_ptr<TVyPenTool> FPen;
    QByteArray FFontName;  // CP949, as stored
    double FTextHeight = 1;
    int32_t FNumDecimals = 0;
    TVyEntityList FEntities;
};

class TVyDimHorizontal : public TVyDimension {
public:
    TVyDimHorizontal(int nPoints = 4, bool canGrow = true);
    TVyDimHorizontal(const TVyPoint &first, const TVyPoint &second, double lineY);
    TVyEntityID EntityID() const override { return idDimHorizontal; }
    double GetLinePosition() const;
    void SetLinePosition(double y);

protected:
    QString ScriptKeyword() const override { return QStringLiteral("DimHorizontal"); }
    double ScriptLastValue() const override { return GetLinePosition(); }
    void KindHandles(TVyVector &handles) const override;
    void MoveKindHandle(int index, const TVyPoint &p) override;
    void Layout() override;
};

class TVyDimVertical : public TVyDimension {
public:
    TVyDimVertical(int nPoints = 4, bool canGrow = true);
    TVyDimVertical(const TVyPoint &first, const TVyPoint &second, double lineX);
    TVyEntityID EntityID() const override { return idDimVertical; }
    double GetLinePosition() const;
    void SetLinePosition(double x);

protected:
    QString ScriptKeyword() const override { return QStringLiteral("DimVertical"); }
    double ScriptLastValue() const override { return GetLinePosition(); }
    void KindHandles(TVyVector &handles) const override;
    void MoveKindHandle(int index, const TVyPoint &p) override;
    void Layout() override;
};

class TVyDimParallel : public TVyDimension {
public:
    TVyDimParallel(int nPoints = 4, bool canGrow = true);
    TVyDimParallel(const TVyPoint &first, const TVyPoint &second, double offset);
    TVyEntityID EntityID() const override { return idDimParallel; }
    // Signed distance of the dimension line from the measured segment, to
    // the left of the direction from the first to the second point.
    double TextLineDistanceApart() const { return FTextLineDistanceApart; }
    void SetOffset(double value);

protected:
    void SaveKindFields(TVyStream &stream) override;
    void LoadKindFields(TVyStream &stream) override;
    QString ScriptKeyword() const override { return QStringLiteral("DimParallel"); }
    double ScriptLastValue() const override { return FTextLineDistanceApart; }
    void KindHandles(TVyVector &handles) const override;
    void MoveKindHandle(int index, const TVyPoint &p) override;
    void Layout() override;

private:
    double FTextLineDistanceApart = 0;
};
