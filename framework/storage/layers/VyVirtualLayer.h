// TVyVirtualLayer: an entry of a map's layer list with a header and a
// projection text of its own and no records. Its settings object answers
// zeros for the coordinate, extent and storage settings and ignores their
// setters; the display settings and the style tools work on the header
// without marking anything modified.
#pragma once

#include <memory>

#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/storage/layers/VyHeaderLayer.h"
#include "framework/storage/layers/VyHeaderStyleTools.h"

struct TVyVirtualLayerTools;
using TVyVirtualLayerSymbolTool = TVyHeaderSymbolTool<TVyVirtualLayerTools>;
using TVyVirtualLayerPenTool = TVyHeaderPenTool<TVyVirtualLayerTools>;
using TVyVirtualLayerBrushTool = TVyHeaderBrushTool<TVyVirtualLayerTools>;
using TVyVirtualLayerFontTool = TVyHeaderFontTool<TVyVirtualLayerTools>;

class TVyVirtualLayer : public TVyHeaderLayer {
public:
    TVyVirtualLayer(TVyBaseLayers *layers, const QString &fileName);
    ~TVyVirtualLayer() override;

    void RecExtension(TVyRect &rect) override { rect = NullRect; }
    void ExtensionOfRecords(const TVyIntegerList *, TVyRect &rect) override { rect = NullRect; }
    bool AssignHeader(TVyBaseLayer &) override { return false; }
    void WriteHeaders(bool) override {}
    // When Modified (and the map is not read-only): record count, extent
    // and last entity identifier into ".VD2"; then ".VP2".
    void DoClose() override;
};

class TVyVirtualLayerInfo : public TVyBaseLayerInfo {
public:
    TVyVirtualLayerInfo(TVyBaseLayer *layer, TVyLayerHeader &header);

    TVyCoordsUnits GetCoordsUnits() override { return TVyCoordsUnits(0); }
    uint8_t GetCoordSystem() override { return 0; }
    TVyBrushTool *GetBrushTool() override { return nullptr; }
    TVyFontTool *GetVectorFontTool() override { return nullptr; }
    TVyFontTool *GetFontTool() override { return nullptr; }
    TVyPenTool *GetPenTool() override { return nullptr; }
    TVySymbolTool *GetSymbolTool() override { return nullptr; }
    void GetExtension(TVyRect &rect) override { rect = NullRect; }
    int32_t GetIDCounter() override { return 0; }
    bool GetIsVariant() override { return false; }
    bool GetIsMemory() override { return false; }
    bool GetUseRTree() override { return false; }
    bool GetLocked() override { return false; }
    bool GetSelectable() override;
    uint8_t GetTextFixedSize() override;
    bool GetTextShadow() override;
    bool GetHasTable() override { return false; }
    bool GetVisible() override;
    uint8_t GetDisplayOption1() override { return 0; }
    uint8_t GetDisplayOption2() override { return Byte(212); }
    uint8_t GetDisplayOption3() override { return Byte(213); }
    uint8_t GetDisplayOption4() override { return Byte(214); }
    uint8_t GetDisplayOption5() override { return Byte(215); }
    uint8_t GetDisplayOption6() override { return Byte(216); }

    void SetCoordsUnits(TVyCoordsUnits) override {}
    void SetCoordSystem(uint8_t) override {}
    void SetExtension(const TVyRect &) override {}
    void SetIDCounter(int32_t) override {}
    void SetIsVariant(bool) override {}
    void SetIsMemory(bool) override {}
    void SetUseRTree(bool) override {}
    void SetLocked(bool) override {}
    void SetSelectable(bool value) override;
    void SetTextFixedSize(int32_t value) override;
    void SetTextShadow(bool value) override;
    void SetHasTable(bool) override {}
    void SetVisible(bool value) override;
    void SetDisplayOption1(uint8_t) override {}
    void SetDisplayOption2(uint8_t v) override { SetByte(212, v); }
    void SetDisplayOption3(uint8_t v) override { SetByte(213, v); }
    void SetDisplayOption4(uint8_t v) override { SetByte(214, v); }
    void SetDisplayOption5(uint8_t v) override { SetByte(215, v); }
    void SetDisplayOption6(uint8_t v) override { SetByte(216, v); }

    double GetFloatSetting() override;
    void SetFloatSetting(double value) override;

    // The header's style tools (the second font tool is the vector font).
    TVyVirtualLayerSymbolTool &SymbolTool() { return symbol_; }
    TVyVirtualLayerPenTool &PenTool() { return pen_; }
    TVyVirtualLayerBrushTool &BrushTool() { return brush_; }
    TVyVirtualLayerFontTool &FontTool() { return font_; }
    TVyVirtualLayerFontTool &VectorFontTool() { return vectorFont_; }

private:
    uint8_t Byte(int offset) const { return header_.Byte(offset); }
    void SetByte(int offset, uint8_t v) { header_.SetByte(offset, v); }

    TVyLayerHeader &header_;
    TVyVirtualLayerSymbolTool symbol_;
    TVyVirtualLayerPenTool pen_;
    TVyVirtualLayerBrushTool brush_;
    TVyVirtualLayerFontTool font_;
    TVyVirtualLayerFontTool vectorFont_;
};
