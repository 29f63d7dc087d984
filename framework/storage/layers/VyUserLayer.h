// TVyUserLayer: a layer whose content the application draws itself (the
// map's OnUserLayerPaint while a view paints). It keeps a layer header and
// no records; its settings object reads and writes every header field
// plainly, without events or modified marks. Closing writes the whole
// header, so style changes survive.
#pragma once

#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/storage/layers/VyHeaderLayer.h"
#include "framework/storage/layers/VyHeaderStyleTools.h"

struct TVyUserLayerTools;
using TVyUserLayerSymbolTool = TVyHeaderSymbolTool<TVyUserLayerTools>;
using TVyUserLayerPenTool = TVyHeaderPenTool<TVyUserLayerTools>;
using TVyUserLayerBrushTool = TVyHeaderBrushTool<TVyUserLayerTools>;
using TVyUserLayerFontTool = TVyHeaderFontTool<TVyUserLayerTools>;

class TVyUserLayer : public TVyHeaderLayer {
public:
    TVyUserLayer(TVyBaseLayers *layers, const QString &fileName);
    ~TVyUserLayer() override;

    void RecExtension(TVyRect &rect) override { rect = EmptyRect; }
    void ExtensionOfRecords(const TVyIntegerList *, TVyRect &rect) override { rect = EmptyRect; }
    // From another user layer: its whole header but LastEntityID.
    bool AssignHeader(TVyBaseLayer &source) override;
    // The whole header into ".VD2" when Modified (not in a read-only map).
    void WriteHeaders(bool flush) override;
    // The whole header into ".VD2", then ".VP2" (not in a read-only map).
    void DoClose() override;
};

class TVyUserLayerInfo : public TVyBaseLayerInfo {
public:
    TVyUserLayerInfo(TVyBaseLayer *layer, TVyLayerHeader &header);

    TVyCoordsUnits GetCoordsUnits() override;
    uint8_t GetCoordSystem() override;
    TVyBrushTool *GetBrushTool() override { return nullptr; }
    TVyFontTool *GetVectorFontTool() override { return nullptr; }
    TVyFontTool *GetFontTool() override { return nullptr; }
    TVyPenTool *GetPenTool() override { return nullptr; }
    TVySymbolTool *GetSymbolTool() override { return nullptr; }
    void GetExtension(TVyRect &rect) override;
    int32_t GetIDCounter() override;
    bool GetIsVariant() override;
    bool GetIsMemory() override;
    bool GetUseRTree() override;
    bool GetLocked() override;
    bool GetSelectable() override;
    uint8_t GetTextFixedSize() override;
    bool GetTextShadow() override;
    bool GetHasTable() override;
    bool GetVisible() override;
    uint8_t GetDisplayOption1() override { return header_.Byte(211); }
    uint8_t GetDisplayOption2() override { return header_.Byte(212); }
    uint8_t GetDisplayOption3() override { return header_.Byte(213); }
    uint8_t GetDisplayOption4() override { return header_.Byte(214); }
    uint8_t GetDisplayOption5() override { return header_.Byte(215); }
    uint8_t GetDisplayOption6() override { return header_.Byte(216); }

    void SetCoordsUnits(TVyCoordsUnits value) override;
    void SetCoordSystem(uint8_t value) override;
    void SetExtension(const TVyRect &rect) override;
    void SetIDCounter(int32_t value) override;
    void SetIsVariant(bool value) override;
    void SetIsMemory(bool value) override;
    void SetUseRTree(bool value) override;
    void SetLocked(bool value) override;
    void SetSelectable(bool value) override;
    void SetTextFixedSize(int32_t value) override;
    void SetTextShadow(bool value) override;
    void SetHasTable(bool value) override;
    void SetVisible(bool value) override;
    void SetDisplayOption1(uint8_t v) override { header_.SetByte(211, v); }
    void SetDisplayOption2(uint8_t v) override { header_.SetByte(212, v); }
    void SetDisplayOption3(uint8_t v) override { header_.SetByte(213, v); }
    void SetDisplayOption4(uint8_t v) override { header_.SetByte(214, v); }
    void SetDisplayOption5(uint8_t v) override { header_.SetByte(215, v); }
    void SetDisplayOption6(uint8_t v) override { header_.SetByte(216, v); }

    double GetFloatSetting() override;
    void SetFloatSetting(double value) override;

    TVyUserLayerSymbolTool &SymbolTool() { return symbol_; }
    TVyUserLayerPenTool &PenTool() { return pen_; }
    TVyUserLayerBrushTool &BrushTool() { return brush_; }
    TVyUserLayerFontTool &FontTool() { return font_; }
    TVyUserLayerFontTool &VectorFontTool() { return vectorFont_; }

private:
    TVyLayerHeader &header_;
    TVyUserLayerSymbolTool symbol_;
    TVyUserLayerPenTool pen_;
    TVyUserLayerBrushTool brush_;
    TVyUserLayerFontTool font_;
    TVyUserLayerFontTool vectorFont_;
};
