/*
 * Measures river lengths from per-interval pieces of the centre-line layer STV027 and the
 * bank-line layer STV030. WalkPieces reads one river's records and hands each piece's interval,
 * code and perimeter to a collector; ReadCentre and ReadBanks fill the matching maps of a
 * TStationPieces and set its read flags. The summing helpers and CalcBankLength work only on those
 * maps, so pieces are read once and reused for many objects.
 */
#include "app/registers/analyses/BankLength.h"

#include <algorithm>
#include <memory>

#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"

namespace {

double SumOver(const std::map<int, double> &Lengths, int From, int To)
{
    double sum = 0;
    // With Centre {1:10, 2:20, 3:5}, From 2 and To 3 give 25.
    for (auto it = Lengths.lower_bound(From); it != Lengths.end() && it->first <= To; ++it)
        sum += it->second;
    return sum;
}

double At(const std::map<int, double> &Lengths, int K)
{
    const auto it = Lengths.find(K);
    return it == Lengths.end() ? 0.0 : it->second;
}

QString Trimmed(TVyBaseTable &Table, const QString &Field)
{
    return Table.FieldGet(Field).trimmed();
}

TVyBaseLayer *OpenLayer(TVyGIS &Map, const char *Name)
{
    if (!Map.Layers()) return nullptr;
    TVyBaseLayer *layer = Map.Layers()->LayerByName(QString::fromLatin1(Name));
    return layer && layer->GetActive() && layer->GetDBTable() ? layer : nullptr;
}

// Walks the river's records of a layer: Take(interval, F_CODE, perimeter);
// false when a record of the river does not read.
template <class TTake>
bool WalkPieces(TVyBaseLayer &Layer, const QString &River, bool WithCode, TTake Take)
{
    TVyBaseTable &table = *Layer.GetDBTable();
    const int32_t count = Layer.GetRecordCount();
    for (int32_t n = 1; n <= count; ++n) {
        table.SetRecNo(n);
        // Deleted records, other rivers and non-numeric or negative ST_BON values are passed over;
        // only a failed geometry load stops the walk.
        if (table.Deleted()) continue;
        if (Trimmed(table, QStringLiteral("R_STREAM")) != River) continue;
        const int k = StationInterval(table.FieldGet(QStringLiteral("ST_BON")));
        if (k < 0) continue;
        const QString code =
            WithCode ? Trimmed(table, QStringLiteral("F_CODE")).toUpper() : QString();
        // The code is upper-cased first, so e02 also counts.
        if (WithCode && code != QLatin1String("E02") && code != QLatin1String("E03")) continue;
        const std::unique_ptr<TVyEntity> e = Layer.LoadEntityWithRecno(n);
        if (!e) return false;
        Take(k, code, e->Perimeter());
    }
    return true;
}

bool ReadCentre(TVyGIS &Map, const QString &River, TStationPieces &Pieces, QString &Message)
{
    TVyBaseLayer *layer = OpenLayer(Map, "STV027");
    if (!layer) {
        Message = QString::fromUtf8(SNoMapOpen);
        return false;
    }
    // A centre layer without ST_BON fails with no message.
    if (layer->GetDBTable()->FieldNo(QStringLiteral("ST_BON")) <= 0) return false;
    Pieces.Centre.clear();
    const bool ok = WalkPieces(*layer, River, false, [&](int k, const QString &, double length) {
        // Several records of one interval add up into one entry.
        Pieces.Centre[k] += length;
    });
    if (!ok) {
        Pieces.Centre.clear();
        Message = QString::fromUtf8(SNoEntity);
        return false;
    }
    Pieces.CentreRead = true;
    return true;
}

bool ReadBanks(TVyGIS &Map, const QString &River, TStationPieces &Pieces)
{
    TVyBaseLayer *layer = OpenLayer(Map, "STV030");
    if (!layer) return false;
    TVyBaseTable *table = layer->GetDBTable();
    if (table->FieldNo(QStringLiteral("ST_BON")) <= 0 ||
        table->FieldNo(QStringLiteral("F_CODE")) <= 0)
        return false;
    Pieces.Left.clear();
    Pieces.Right.clear();
    // After the filter, every non-E02 piece is E03 and goes right; unlike the centre, pieces read
    // before a failure stay.
    const bool ok = WalkPieces(*layer, River, true, [&](int k, const QString &code, double length) {
        (code == QLatin1String("E02") ? Pieces.Left : Pieces.Right)[k] += length;
    });
    Pieces.BanksRead = ok;
    return ok;
}

}  // namespace

double TStationPieces::CentreLength(int From, int To) const
{
    return SumOver(Centre, From, To);
}

double TStationPieces::LeftLength(int From, int To) const
{
    return SumOver(Left, From, To);
}

double TStationPieces::RightLength(int From, int To) const
{
    return SumOver(Right, From, To);
}

int StationInterval(const QString &Text)
{
    bool ok = false;
    const int k = Text.trimmed().toInt(&ok);
    // " 12 " gives 12; "12a" or an empty text gives -1.
    return ok ? k : -1;
}

bool ReadStationPieces(TVyGIS &Map, const QString &River, TStationPieces &Pieces, QString &Message)
{
    Message.clear();
    const bool centre = ReadCentre(Map, River, Pieces, Message);
    // Both layers are read even when the centre fails, so the bank pieces are still filled.
    const bool banks = ReadBanks(Map, River, Pieces);
    return centre && banks;
}

double SumCenterLength(TVyGIS &Map, int From, int To, const QString &River, QString &Message)
{
    Message.clear();
    TStationPieces pieces;
    if (!ReadCentre(Map, River, pieces, Message)) return 0;
    return pieces.CentreLength(From, To);
}

bool SumBoundaryLength(TVyGIS &Map, int From, int To, const QString &River, double &Left,
                       double &Right)
{
    TStationPieces pieces;
    if (!ReadBanks(Map, River, pieces)) return false;
    // Adds onto the caller's values, so repeated calls accumulate.
    Left += pieces.LeftLength(From, To);
    Right += pieces.RightLength(From, To);
    return true;
}

bool CalcBankLength(const TStationPieces &Pieces, int StartMain, double StartSub, int EndMain,
                    double EndSub, int RangeFrom, int RangeTo, const QString &SideCode,
                    const QString &Name, double &Left, double &Right, QString &SideMessage)
{
    Left = Right = 0;
    SideMessage.clear();
    if (!Pieces.BanksRead) return false;
    // The lower end first (main number, then sub number).
    int lo = StartMain, hi = EndMain;
    double ls = std::max(0.0, StartSub), hs = std::max(0.0, EndSub);
    // Ends given as 5+0 and 3+40 are swapped to 3+40 .. 5+0; negative sub numbers count as 0.
    if (lo > hi || (lo == hi && ls > hs)) {
        std::swap(lo, hi);
        std::swap(ls, hs);
    }
    // Interval k runs from station k - 1 to k; the range covers the
    // intervals RangeFrom + 1 .. RangeTo, the object lo + 1 .. hi + 1.
    const int first = std::max(RangeFrom + 1, lo + 1);
    const int last = std::min(RangeTo, hi + 1);
    double left = 0, right = 0;
    for (int k = first; k <= last; ++k) {
        const double d = At(Pieces.Centre, k);
        const bool headHere = k == lo + 1 && ls > 0;
        const bool tailHere = k == hi + 1;
        // An end cutting inside an interval needs that interval's centre length; without one the
        // interval is left out.
        if ((headHere || (tailHere && hs > 0)) && d <= 0) continue;  // no proportion to take
        const double from = headHere ? std::min(1.0, ls / d) : 0.0;
        const double to = tailHere ? (hs > 0 ? std::min(1.0, hs / d) : 0.0) : 1.0;
        // When both ends fall in one interval the share runs from ls/d to hs/d; an empty or
        // reversed share adds nothing.
        if (to <= from) continue;
        left += At(Pieces.Left, k) * (to - from);
        right += At(Pieces.Right, k) * (to - from);
    }
    const QString side = SideCode.trimmed().toUpper();
    // Only the side code's bank is returned, the other stays 0; an unclear side still returns
    // true, with both 0.
    if (side == QLatin1String("D01"))
        Left = left;
    else if (side == QLatin1String("D02"))
        Right = right;
    else
        SideMessage = Name + QString::fromUtf8(SSideUnclear);
    return true;
}
